/*
 * Turns an icon into the texts of its properties dialog and back, and finds the pictures offered
 * there. IconeCfgFieldsOf gives the opened texts; IconeCfgRefusal and ApplyIconeCfg compare them
 * with the typed ones, so that untouched values are neither refused nor rewritten from rounded
 * text. ApplyIconeCfg reports no errors, so IconeCfgRefusal has to be asked first. Stored pictures
 * are matched to the library by folder and file name, not by full path.
 */
#include "objects/Iconecfg.h"

#include "config/Settings.h"
#include "objects/Icone.h"
#include "objects/Waypointcfg.h"
#include "platform/TypedEntry.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "objects/ObjectFiles.h"
#include "objects/WorkAreaFiles.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Narrower than the 0 to 10000 an icon file may hold, so an icon can open with a zoom that could
// not be typed here.
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 1000;

// The last two parts of a stored path, lower case, '/' between.
QString CategoryAndName(const QString& path)
{
    // "Lib\Buoys\Red.BMP" gives "buoys/red.bmp", and a bare "Red.BMP" gives "red.bmp".
    const QStringList parts = NormalizeSeparators(path).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    const QString name = parts.back().toLower();
    return parts.size() > 1 ? parts[parts.size() - 2].toLower() + u'/' + name : name;
}

} // namespace

QString SymbolLibraryFolder()
{
    return KindFolder(WorkAreaDataFolder(), QStringLiteral("SYMBOLS"));
}

QString IconContentFolder()
{
    return KindFolder(WorkAreaDataFolder(), QStringLiteral("Content"));
}

QString IconFilesFolder()
{
    return KindFolder(WorkAreaDataFolder(), QStringLiteral("Icones"));
}

QStringList SymbolCategories(const QString& library)
{
    QStringList categories;
    for (const FoundFile& found : FindFiles(library + QStringLiteral("/*"), FindWhat::Folders))
        categories << found.name;
    return categories;
}

QStringList SymbolPictures(const QString& library, const QString& category)
{
    QStringList pictures;
    // An empty category would otherwise search the library folder itself.
    if (category.isEmpty())
        return pictures;
    const QString folder = library + u'/' + category;
    for (const FoundFile& found : FindFiles(folder + QStringLiteral("/*.bmp")))
        pictures << folder + u'/' + found.name;
    return pictures;
}

QString PictureCategory(const QString& bitmapPath)
{
    // Unlike CategoryAndName, this keeps the letter case of the folder as stored.
    const QStringList parts = NormalizeSeparators(bitmapPath).split(u'/', Qt::SkipEmptyParts);
    return parts.size() > 1 ? parts[parts.size() - 2] : QString();
}

int PictureIndex(const QStringList& pictures, const QString& bitmapPath)
{
    // Leading folders are ignored, so a path from another installation still finds its entry. If
    // two entries agree in both parts, the first wins.
    const QString wanted = CategoryAndName(bitmapPath);
    if (wanted.isEmpty())
        return -1;
    for (int i = 0; i < pictures.size(); ++i)
        if (CategoryAndName(pictures[i]) == wanted)
            return i;
    return -1;
}

QString PictureLabel(const QString& path)
{
    QString name = NormalizeSeparators(path).section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last extension goes: "red.v2.bmp" becomes "red.v2". A name whose sole dot comes
    // first, such as ".bmp", is kept whole.
    return dot > 0 ? name.left(dot) : name;
}

bool PictureSuggestions(const QString& picturePath, QString& title, QString& contentPath)
{
    if (picturePath.size() < 3)
        return false;
    // "Red.bmp" leads to "Red.inf". Without that file both outputs keep their values; with it, a
    // missing key gives an empty text.
    const QString info = ResolvePath(picturePath.left(picturePath.size() - 3) + QStringLiteral("inf"));
    if (!FileExists(info))
        return false;
    const QString section = QStringLiteral("IconInfo");
    title = GetPrivateProfileString(section, QStringLiteral("Title"), QString(), 254, info);
    contentPath = GetPrivateProfileString(section, QStringLiteral("Path"), QString(), 255, info);
    return true;
}

QString IconZoomText(int percent)
{
    return QString::number(percent) + QStringLiteral(" %");
}

namespace {

const QString kZoomUnit = QStringLiteral("%");

} // namespace

bool TypedIconZoom(const QString& text, int& percent)
{
    long long read = 0;
    // The range is checked on the wide integer before it is narrowed to int, and percent is left
    // alone on failure.
    if (!ReadTypedWholeEntry(text, read, kZoomUnit) || read < kMinZoom || read > kMaxZoom)
        return false;
    percent = static_cast<int>(read);
    return true;
}

IconeCfgFields IconeCfgFieldsOf(const Icone& icon)
{
    IconeCfgFields f;
    f.title = icon.GetName();
    f.contentPath = icon.GetContentPath();
    f.zoom = IconZoomText(icon.GetZoomPercent());
    double lat = 0.0, lon = 0.0;
    // An icon without a point leaves both coordinate texts empty.
    if (icon.GetPoint(0, lat, lon)) {
        Latitude(lat).FormatCompact(f.latitude, Settings.CoordinatesDecPlaces);
        Longitude(lon).FormatCompact(f.longitude, Settings.CoordinatesDecPlaces);
    }
    f.bitmapPath = icon.GetBitmapPath();
    return f;
}

QString IconeCfgRefusal(const IconeCfgFields& opened, const IconeCfgFields& typed)
{
    if (!FitsCp1252(typed.title) || !FitsCp1252(typed.contentPath))
        return QStringLiteral("O título ou o conteúdo tem caracteres que não podem ser gravados.");
    // SetContentPath would otherwise cut the path at 254 characters without notice.
    if (typed.contentPath.size() > Icone::MaxPath)
        return QStringLiteral("O caminho do conteúdo é longo demais.");
    long long zoom = 0;
    // An unedited zoom is not checked, so an icon opened at "5000 %" can still be confirmed.
    if (typed.zoom != opened.zoom) {
        if (!ReadTypedWholeEntry(typed.zoom, zoom, kZoomUnit))
            return TypedEntryProblem(QStringLiteral("Zoom"), typed.zoom);
        if (zoom < kMinZoom || zoom > kMaxZoom)
            return TypedRangeProblem(QStringLiteral("Zoom"), typed.zoom, kMinZoom, kMaxZoom);
    }
    if (typed.latitude != opened.latitude)
        if (QString why = CompactLatitudeProblem(typed.latitude); !why.isEmpty())
            return why;
    return typed.longitude != opened.longitude ? CompactLongitudeProblem(typed.longitude) : QString();
}

QString ChosenPicture(const QString& ownPicture, bool listsTouched, const QString& selectedPicture)
{
    return listsTouched ? selectedPicture : ownPicture;
}

void ApplyIconeCfg(Icone& icon, const IconeCfgFields& opened, const IconeCfgFields& typed)
{
    icon.SetName(typed.title);
    icon.SetContentPath(typed.contentPath);
    // The same "5000 %" fails to read here, so the icon keeps its 5000 and the setting for new
    // icons is unchanged.
    if (int zoom = 0; TypedIconZoom(typed.zoom, zoom)) {
        icon.SetZoomPercent(zoom);
        // Stored as a factor: 150 becomes 1.5, which the Icone constructor turns back into 150.
        Settings.IcnSymbolZoom = zoom / 100.0;
    }
    icon.SetBitmapPath(typed.bitmapPath);
    double lat = 0.0, lon = 0.0;
    // GetPoint loads the current position before the edited texts are read, and SetPosition runs
    // only if that reading succeeds.
    if (icon.GetPoint(0, lat, lon)
        && ReadEditedPosition(opened.latitude, opened.longitude, typed.latitude, typed.longitude, lat, lon))
        icon.SetPosition(lat, lon);
}
