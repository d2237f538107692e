#pragma once
// The pieces of an ESRI shapefile that the polygon import reads: the main
// file's polyline and polygon records, read in large blocks and parsed from
// memory, the raw attribute record of each shape in the ".dbf", the code page
// the ".cpg" names and the UTM zone a ".prj" names.
//
// Every count is checked against the record's content length and the file's
// length before a point is read, so a damaged or hostile file is refused
// without reading beyond what it holds.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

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
    // Bytes read at a time; a record longer than this is read whole.
    static constexpr std::int64_t BlockSize = 256 * 1024;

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

    ShapefileReader() = default;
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
    // The count bytes at offset, read into the block when not held there
    // already; null when the file ends before them.
    const unsigned char* Bytes(std::int64_t offset, std::int64_t count);

    QFile file_;
    QByteArray block_;
    std::int64_t blockStart_ = 0;
    std::int64_t fileSize_ = 0;
    std::int64_t nextRecord_ = 0;
    const unsigned char* point_ = nullptr;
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

// How the text of a ".dbf" is written.
enum class DbfCodePage { Utf8, Windows1252, Latin1, Other };

// Attribute records of a ".dbf", read one at a time.
class DbfRecords {
public:
    // The longest start of a record read.
    static constexpr int MaxRead = 256;

    // False when the file cannot be opened or its header cannot be read.
    // The field table is read too: a table that is cut or runs past the
    // header leaves the file without a name field.
    bool Open(const QString& path);
    // The first min(record length, MaxRead) bytes of record r (from 0), the
    // deletion flag first; false (bytes empty) for a record beyond the table
    // or a failed read.
    bool Record(int r, QByteArray& bytes);
    // The name of record r: the field the navigator would take for a name
    // (one called NAME, else the first whose name holds NAME or NOME, else
    // the first text field), decoded in the file's code page (its ".cpg",
    // else its language byte, else Latin-1), blanks trimmed. False (text
    // empty) when the record cannot be read; true with an empty text when
    // the file has no text field.
    bool Name(int r, QString& text);

    // Index of the name field among the fields, -1 when none.
    int NameField() const { return nameField_; }
    QString CodePageName() const { return codePageName_; }

private:
    struct Field {
        QByteArray name;
        char type = 0;
        int offset = 0; // in the record, after the deletion flag
        int length = 0;
    };
    QString Decode(const QByteArray& bytes) const;

    // kept open: a name is read for every shape
    QFile file_;
    std::int64_t fileSize_ = 0;
    std::uint32_t recordCount_ = 0;
    int headerLength_ = 0;
    int recordLength_ = 0;
    bool open_ = false;
    std::vector<Field> fields_;
    int nameField_ = -1;
    DbfCodePage codePage_ = DbfCodePage::Latin1;
    QString codePageName_;
};

// The code page of a ".dbf": the name its ".cpg" gives, else the one its
// language byte (header byte 29) stands for; empty when neither says.
QString DbfCodePageName(const QString& dbfPath, unsigned char languageByte);

// The UTM zone (1..60) and hemisphere that a ".prj" names ("UTM zone 15N",
// "UTM_Zone_23S"); false when the file is absent or names none.
bool PrjUtmZone(const QString& prjPath, int& zone, bool& north);
