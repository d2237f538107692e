#pragma once
// The pieces of an ESRI shapefile that the polygon import reads: the main
// file's polyline and polygon records, one point at a time through a small
// buffer, the raw attribute record of each shape in the ".dbf", the code page
// the ".cpg" names and the UTM zone a ".prj" names.
//
// Every count is checked against the record's content length and the file's
// length before a point is read, so a damaged or hostile file is refused
// without reading beyond what it holds.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class BufferedFile;

// One polyline or polygon record: its bounding box, where each part (ring)
// starts among its points, and how many points follow.
struct ShapeRecord {
    // Counts every record of the file from 0, null shapes too: the number of
    // the shape's attribute record.
    int Number = 0;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
    std::vector<int> PartStarts;
    int PointCount = 0;
};

class ShapefileReader {
public:
    // Parts per shape accepted; more is refused.
    static constexpr int MaxParts = 499;
    static constexpr int BufferSize = 1024;

    enum class Fault {
        None,
        CannotOpen,
        ShortHeader,  // fewer than 100 bytes
        ShapeType,    // neither polyline (3), 4, nor polygon (5)
        FileLength,   // the header gives more bytes than the file holds
        RecordLength, // a record's content runs beyond the file or is too short
        RecordType,   // neither a null shape nor the file's shape type
        Parts,        // no part, or more than MaxParts
        Points,       // no point, or more than the record holds
        PartTable,    // a part start that is not 0 first, increasing and below the count
        Read,         // the file ended inside what its lengths promised
    };

    ShapefileReader();
    ~ShapefileReader();
    ShapefileReader(const ShapefileReader&) = delete;
    ShapefileReader& operator=(const ShapefileReader&) = delete;

    // Opens the file (a path as the program stores it) and checks its header.
    bool Open(const QString& path);
    int ShapeType() const { return shapeType_; }
    // The header's box: xmin, ymin, xmax, ymax.
    const double* Box() const { return box_; }

    // The next record that is not a null shape, with its part table; false at
    // the end of the file (LastFault None) or at a fault. Points of the record
    // before not read are skipped.
    bool NextRecord(ShapeRecord& record);
    // The next point of the current record; false when none is left or the
    // read fails.
    bool ReadPoint(double& x, double& y);

    Fault LastFault() const { return fault_; }

private:
    bool Fail(Fault fault);
    bool ReadBytes(void* out, int count);
    bool ReadInt32(std::int32_t& value, bool bigEndian);
    bool ReadDouble(double& value);
    bool SeekTo(std::int64_t offset);

    std::unique_ptr<BufferedFile> file_;
    std::int64_t fileSize_ = 0;
    std::int64_t position_ = 0;
    std::int64_t nextRecord_ = 0;
    int shapeType_ = 0;
    double box_[4] = {};
    int recordCount_ = 0;
    int pointsLeft_ = 0;
    Fault fault_ = Fault::None;
};

// A companion file of a shapefile: the path with its last three characters
// replaced by the given extension, found in any letter case and with either
// separator; empty when there is none.
QString ShapefileCompanion(const QString& shapefilePath, const QString& extension);

// Attribute records of a ".dbf", read one at a time.
class DbfRecords {
public:
    // The longest start of a record read.
    static constexpr int MaxRead = 256;

    // False when the file cannot be opened or its header cannot be read.
    bool Open(const QString& path);
    // The first min(record length, MaxRead) bytes of record r (from 0), the
    // deletion flag first; false (bytes empty) for a record beyond the table
    // or a failed read.
    bool Record(int r, QByteArray& bytes);

private:
    QByteArray path_;
    std::int64_t fileSize_ = 0;
    std::uint32_t recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    bool open_ = false;
};

// Whether the ".cpg" beside a shapefile or attribute file names UTF-8.
bool CodePageIsUtf8(const QString& path);

// A shape's name text: at most the first 80 bytes of its attribute record, up
// to a NUL byte, decoded as UTF-8 or Windows-1252 (a UTF-8 sequence is never
// cut).
QString DbfNameText(const QByteArray& bytes, bool utf8);

// The UTM zone (1..60) and hemisphere that a ".prj" names ("UTM zone 15N",
// "UTM_Zone_23S"); false when the file is absent or names none.
bool PrjUtmZone(const QString& prjPath, int& zone, bool& north);
