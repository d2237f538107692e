#pragma once
// Files a user names (in a dialog, a work area, an export package) are read
// only when they are regular files of a size that fits their kind. A FIFO
// blocks an ordinary open for good, a device such as /dev/zero never ends,
// and a huge (even sparse) file would take every byte of memory or minutes
// of reading: each is refused at once, with a message. Links are followed,
// so a link to a device is refused as the device is.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;
struct stat;

// The largest file of each kind the program reads.
namespace FileBounds {
constexpr qint64 kMB = 1024 * 1024;
// Object files (waypoints, routes, zones, texts, ...), work areas, settings:
// a route of a hundred thousand points is some MB.
constexpr qint64 kObjectFile = 32 * kMB;
// A track of a point a second for years.
constexpr qint64 kTrack = 1024 * kMB;
// Charts and their images, shapefiles: the formats' own offsets stop at 2 GB.
constexpr qint64 kChart = 2048 * kMB;
// Text imports: CSV and KML.
constexpr qint64 kTextImport = 512 * kMB;
// Tide harmonics: the whole world's stations take a few MB.
constexpr qint64 kTide = 64 * kMB;
} // namespace FileBounds

enum class FileCheck { Ok, Missing, Unreadable, NotRegular, TooLarge };

// Opens path read-only and close-on-exec without ever blocking (a FIFO is
// refused, not waited on), and keeps it open only when it is a regular file
// of at most maxBytes. fd is -1 unless Ok; st, when given, is the open file's.
FileCheck OpenUserFile(const QString& path, qint64 maxBytes, int& fd, struct stat* st = nullptr);
// The same, the file opened in file (which closes it).
FileCheck OpenUserFile(const QString& path, qint64 maxBytes, QFile& file,
                       QIODevice::OpenMode mode = QIODevice::ReadOnly);
// The whole file, under the same rule.
FileCheck ReadUserFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// What the user reads about a refusal (empty for Ok); the refusals of a file
// that is there are also written to the program log by the calls above.
QString FileCheckText(FileCheck check, const QString& path, qint64 maxBytes);
