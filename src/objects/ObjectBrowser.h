#pragma once
// The rules of the object browser without its window: the categories, what
// is listed from disk, the summaries of objects and files, and which context
// commands a node offers. The window (TSuperBrowserDlg) shows what these give.
#include <QString>

#include <functional>
#include <vector>

class Anota;
class Atlas;
class GeoObject;
class Icone;
class Route;
class Track;
class WayPoint;
class Zone;

enum class BrowserCategory { Waypoints, Routes, Zones, Icons, Texts, Tracks, WorkAreas };
inline constexpr int kBrowserCategoryCount = 7;
// The six object categories, in the order of the memory branch.
inline constexpr BrowserCategory kObjectCategories[] = {BrowserCategory::Waypoints, BrowserCategory::Routes,
                                                        BrowserCategory::Zones,     BrowserCategory::Icons,
                                                        BrowserCategory::Texts,     BrowserCategory::Tracks};

struct BrowserCategoryInfo {
    BrowserCategory category;
    int textId;         // node text
    int image;          // index of the node picture
    const char* folder; // under the data folder; empty: the data folder itself
    const char* extension;
    int filterId;       // save filter; 0: not saved from the browser
};
const BrowserCategoryInfo& CategoryInfo(BrowserCategory category);

// The kind of a file by its extension, any case; false for any other file.
bool CategoryOfFile(const QString& path, BrowserCategory& category);

struct BrowserDiskEntry {
    QString name;
    QString path; // folder '/' name
    bool folder = false;
    std::vector<BrowserDiskEntry> children;
};
// Subfolders (recursive only; names starting with '.' and symbolic links left
// out, so no link leads back up the tree) before the files of the category's
// extension, any case; each group sorted by name. A missing folder gives none.
std::vector<BrowserDiskEntry> ListObjectFolder(const QString& folder, BrowserCategory category, bool recursive);
// The folder of a category under the data folder.
QString CategoryFolder(const QString& dataFolder, BrowserCategory category);

enum class SummaryStyle { Normal, Heading, ListLine };
struct SummaryLine {
    QString text;
    SummaryStyle style = SummaryStyle::Normal;
};
using BrowserSummary = std::vector<SummaryLine>;

// Record lines listed at most in a track's summary; its count line gives all.
inline constexpr int kMaxTrackSummaryLines = 2000;
// Track files above this size are not previewed.
inline constexpr qint64 kMaxTrackPreviewBytes = 32000;

// Count line of a category node: "12 Waypoints".
BrowserSummary CategoryCountSummary(int count, const QString& categoryText);
// atlas may be null (no best-chart line).
BrowserSummary SummariseObject(const GeoObject& object, BrowserCategory category, Atlas* atlas);
// The file loaded once into an object of its kind; a work area shows its
// path. Anything but a regular file, and a route or track that does not
// load, gives the load-error line. seen, when given, gets the loaded object
// before it goes (the window shows an icon's pictures from it).
BrowserSummary SummariseFile(const QString& path, Atlas* atlas,
                             const std::function<void(const GeoObject&, BrowserCategory)>& seen = {});

// The global list of a category: its length and an entry (null when empty
// or out of range). Work areas have no list.
int MemoryCount(BrowserCategory category);
GeoObject* MemoryObject(BrowserCategory category, int index);

// The text of an object's node in the memory branch.
QString MemoryNodeText(const GeoObject& object, BrowserCategory category);

enum class BrowserNodeRole { Root, DiskRoot, DiskCategory, Folder, MemoryRoot, MemoryCategory, File, Object };
struct BrowserMenu {
    bool remove = false;
    bool load = false;
    bool save = false;
    bool show = false;
};
// anyObjects: one of the six lists has an entry; categoryObjects: the
// node's own category list has one.
BrowserMenu MenuFor(BrowserNodeRole role, bool anyObjects, bool categoryObjects);
