#pragma once
// The paths of work areas and of the object files they name. A work area
// names one file per object; the files lie in kind subfolders beside it, so
// that a work area moved with its subfolders still finds them. Every path
// goes through the file layer: stored paths may use either separator, and a
// subfolder or file of any letter case is the one meant.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/Files.h" // PathKey

// Longest path a work area or an object keeps (its file name field holds
// 254 characters); a longer one is refused, never cut.
constexpr int MaxWorkAreaPathLength = 254;

// The data folder: key Data of [Directories] in the working settings file of
// the program folder, else the program folder itself; read afresh each time,
// without a trailing separator.
QString WorkAreaDataFolder();
// The data folder's auto-load folder as it exists on disk (any case).
QString AutoloadFolder();
// The per-chart work area of a chart id in the data folder ("H_<id>.wka").
QString ChartWorkAreaPath(const QString& chartId);
// Every per-chart work area of the data folder, in one listing: the path
// by the lower-case file name ("h_<id>.wka").
QHash<QString, QString> ChartWorkAreaFiles();
// The lower-case file name of a chart id's per-chart work area.
QString ChartWorkAreaKey(const QString& chartId);
// The work-area file extension ("wka").
QString WorkAreaExtension();

// A subfolder of a folder as it exists on disk (any case), else as named.
QString KindFolder(const QString& folder, const QString& subfolder);

// Where the value of an object key of a work area is read from. A work area
// of the data folder's auto-load folder: the value as stored when it lies in
// the data folder or the program folder, else the file of that name in the
// data folder's kind subfolder. Any other: the work area's own kind
// subfolder and the value's file name (whatever its path holds).
QString WorkAreaObjectPath(const QString& workAreaPath, const QString& subfolder, const QString& value);
// path lies somewhere below folder (not folder itself).
bool IsInsideFolder(const QString& path, const QString& folder);

// "dir/nameR.ext" ("dir/nameR" without an extension).
QString InsertFileNameR(const QString& path);

// The file an object is saved to: the wanted path, or with one more R before
// its extension while that path is taken. A path is taken when this save
// already wrote it; without overwrite also when a file is there that is not
// the object's own file (the object's own file ends the search, so saving
// again reuses it). Empty when the path grows beyond MaxWorkAreaPathLength.
QString ChooseObjectFile(const QString& wanted, const QString& ownFile, bool overwrite,
                         const QSet<QString>& writtenKeys);
// The choice of a save into a folder read once: an object whose own file
// lies in folder keeps it, whatever name it now has (unless this save wrote
// that file already); else the same choice from folder.Folder() and
// wantedName, each candidate looked up in folder's names instead of on disk.
QString ChooseObjectFile(const FolderNames& folder, const QString& wantedName, const QString& ownFile,
                         bool overwrite, const QSet<QString>& writtenKeys);
// PathKey of a name in a folder read once.
QString PathKeyIn(const FolderNames& folder, const QString& name);
// FileExists of a name in a folder read once.
bool FileExistsIn(const FolderNames& folder, const QString& name);

// The name of an object's file: the name cleaned of the characters a file
// name cannot hold; when nothing is left and the kind has a stand-in,
// fallback followed by the index.
QString ObjectFileBaseName(const QString& name, const QString& fallback, int index);

// The first free "autoload<yyyymmddhhnnss>[_n].wka" of the auto-load folder.
QString AutoloadCopyPath(const QString& autoloadFolder, const QDateTime& now);

// The auto-load folder's work areas are replaced as one set: a start finds
// the whole old set or the whole new one, never both nor a part, wherever
// the program was killed. The new set is copied into "<folder>.tmp", which
// becomes "<folder>.new" once whole; then the old folder goes aside
// ("<folder>.old") and the new one takes its place.
// Makes the copies of workAreas (in order, named by AutoloadCopyPath) the
// auto-load set; an empty list empties it. Other files of the folder stay.
// Once the new set is copied whole, and before it takes the old one's place,
// beforeReplacing runs (the files the work areas name put in place). False,
// with the old set untouched, when a copy cannot be written (errno then
// tells why) or beforeReplacing fails.
bool PublishAutoloadSet(const QString& autoloadFolder, const QStringList& workAreas, const QDateTime& now,
                        const std::function<bool()>& beforeReplacing = {});
// Finishes or forgets a replacement a kill cut short: a whole new set takes
// the folder's place, a part of one goes. Run before the set is read.
void RecoverAutoloadSet(const QString& autoloadFolder);
// The work areas a start opens, each in a chart window of its own: the
// auto-load set (recovered first), in the order of their names.
QStringList AutoloadWorkAreasAtStart();
