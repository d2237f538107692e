// Files a user names, whatever they are: every loader of a file a work area,
// a package or a dialog names reads a regular file of a size that fits its
// kind, and refuses a FIFO, a link to a device, a folder and a file past its
// bound at once (a FIFO opened the ordinary way would hold the test here for
// good, /dev/zero would fill the memory).
#include "geo/Linkedlist.h"
#include "objects/Anota.h"
#include "objects/Kmlreader.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/UserFiles.h"
#include "shell/CsvWaypoints.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Loader {
    const char* kind;
    const char* extension;
    qint64 bound;
    QByteArray good;
    std::function<bool(const QString& path)> load;
};

bool LoadCsv(const QString& path)
{
    QFile file;
    if (OpenUserFile(path, FileBounds::kTextImport, file) != FileCheck::Ok)
        return false;
    LinkedList<WayPoint> list;
    const CsvImportResult read = ImportCsvWaypoints(file, list);
    const bool one = read.Read && read.Appended == 1;
    list.DeleteAll();
    return one;
}

bool LoadKml(const QString& path)
{
    KmlTables tables;
    int status = -1;
    QString error;
    return LoadKmlPolygons(path, tables, status, error) && tables.polygons.size() == 1;
}

enum class Made { Fifo, DeviceLink, Folder, Oversized, Normal };

// Makes the file of that kind at path; false when it could not.
bool Make(Made made, const QString& path, const Loader& loader)
{
    const QByteArray name = QFile::encodeName(path);
    switch (made) {
    case Made::Fifo:
        return ::mkfifo(name.constData(), 0600) == 0;
    case Made::DeviceLink:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case Made::Folder:
        return QDir().mkpath(path);
    case Made::Oversized: {
        // sparse: a byte past the bound takes no room on the disk
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(loader.good) == loader.good.size()
               && file.resize(loader.bound + 1);
    }
    case Made::Normal: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(loader.good) == loader.good.size();
    }
    }
    return false;
}

} // namespace

TEST(UserFiles, EveryLoaderReadsRegularFilesOfItsKindsSizeAndRefusesTheRest)
{
    const Loader loaders[] = {
        {"zone", "zon", FileBounds::kObjectFile,
         "[Area]\r\nName=a\r\nType=POLY\r\nP0=1 1\r\nP1=1 2\r\nP2=2 2\r\nColor=255|000|000\r\nClosed=S\r\n",
         [](const QString& path) { return Zone().LoadFromFile(path); }},
        {"text", "ant", FileBounds::kObjectFile,
         "[Anota]\r\nName=t\r\nLatitude=1\r\nLongitude=2\r\nHasMark=Y\r\nFontHeight=-14\r\nColor=000|000|255\r\n",
         [](const QString& path) { return Anota().LoadFromFile(path); }},
        {"waypoint", "wpt", FileBounds::kObjectFile, "[Waypoint]\r\nName=w\r\nLatitude=10\r\nLongitude=20\r\n",
         [](const QString& path) { return WayPoint().LoadFromFile(path); }},
        {"track", "trk", FileBounds::kTrack, "G,16112010,143005,2230500S,04310250W,6.30,045, ,12.40\r\n",
         [](const QString& path) {
             Track track;
             return track.LoadFromFile(path) && track.RecordCount() == 1;
         }},
        {"csv", "csv", FileBounds::kTextImport, "W,ponta,-23.5,-43.25\r\n", LoadCsv},
        {"kml", "kml", FileBounds::kTextImport,
         "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark><name>p</name>"
         "<Polygon><outerBoundaryIs><LinearRing><coordinates>-43,-23,0 -42,-23,0 -42,-22,0 -43,-23,0"
         "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark></Document></kml>",
         LoadKml},
    };
    struct Case {
        Made made;
        const char* name;
        FileCheck check;
    };
    const Case cases[] = {
        {Made::Fifo, "fifo", FileCheck::NotRegular},
        {Made::DeviceLink, "link to /dev/zero", FileCheck::NotRegular},
        {Made::Folder, "folder", FileCheck::NotRegular},
        {Made::Oversized, "sparse file past the bound", FileCheck::TooLarge},
        {Made::Normal, "normal file", FileCheck::Ok},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const Loader& loader : loaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << loader.kind << ", " << c.name);
            const QString path = dir.filePath(QStringLiteral("f%1.%2").arg(n++).arg(loader.extension));
            ASSERT_TRUE(Make(c.made, path, loader));
            QByteArray bytes;
            EXPECT_EQ(ReadUserFile(path, loader.bound, bytes), c.check);
            EXPECT_EQ(loader.load(path), c.check == FileCheck::Ok);
            if (c.check == FileCheck::Ok) {
                EXPECT_EQ(bytes, loader.good);
                EXPECT_TRUE(FileCheckText(c.check, path, loader.bound).isEmpty());
            } else {
                EXPECT_TRUE(bytes.isEmpty());
                EXPECT_TRUE(FileCheckText(c.check, path, loader.bound).contains(path));
            }
        }
    }
    QByteArray none;
    EXPECT_EQ(ReadUserFile(dir.filePath("absent"), FileBounds::kObjectFile, none), FileCheck::Missing);
}
