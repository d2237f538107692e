#pragma once
// Track: a recorded trail of positions, as point records kept in memory,
// appended to a track file (*.trk), or both. The single definition of the
// point record and of the track file for the whole program: every writer of
// records builds them with BuildRecordBody, every reader reads them here.
//
// A record is a kind letter and a body of comma-separated fields: date
// "ddmmyyyy", time "hhnnss", latitude and longitude in compact degrees and
// decimal minutes, speed "%.2f" knots, course "%03d", a text, then the depth
// "%.2f" m when the track has depth ("-" for a record taken without a
// sounding: BuildRecordBody given a depth that is not finite), and on the first record after a change
// of style the colour (nine digits), pen style and pen width. A field is the
// n-th non-empty run between commas. A file line is "<kind>,<body>" CR LF.
//
// A recording track holds its file open and exclusive; each record is written
// as one whole line at the end of the file, so every record AppendRecord has
// reported written stays on disk even if the program is killed.
#include "geo/Geoobject.h"

#include "platform/ExclusiveFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TrackMirror;

// One record: its text as on disk (the kind letter, then the body, Windows-
// 1252, at most MaxRecordText bytes) and its position, read once.
struct TrackRecord {
    std::string text;
    double latitude = 0.0;
    double longitude = 0.0;
    bool hasPosition = false;
};

class Track : public GeoObject
{
public:
    // The kind letter and the body of a record in memory.
    static constexpr int MaxRecordText = 255;

    // For display: no file, the settings' rules.
    Track();
    // For recording: an existing file is read and continued (on a line of its
    // own), a missing one created. A file that cannot be opened or made is
    // logged and HasOpenFile is false.
    explicit Track(const QString& fileName);
    ~Track() override;

    // ---- records
    // The body is cut to its 254 bytes (and the cut logged). False when the
    // line should have reached the file and did not (logged); later appends
    // try again, re-creating a file that was deleted.
    bool AppendRecord(char kind, const QString& body, bool writeToFile);
    int RecordCount() const { return static_cast<int>(records.size()); }
    // The record text; empty outside 0..count-1.
    QString RecordAt(int index) const;
    const TrackRecord* Record(int index) const;
    // Field n of a body, cut to size characters; false when the body has
    // fewer fields.
    static bool Field(int n, std::string_view body, std::string& out, int size);
    // The field of a body starting at or after from (runs of commas part
    // fields, an empty field is none); the position past it, or npos when no
    // field is left.
    static std::size_t NextField(std::string_view body, std::size_t from, std::string_view& field)
    {
        std::size_t i = from;
        while (i < body.size() && body[i] == ',')
            ++i;
        if (i >= body.size())
            return std::string_view::npos;
        const std::size_t start = i;
        while (i < body.size() && body[i] != ',')
            ++i;
        field = body.substr(start, i - start);
        return i;
    }
    // False when a field up to the text is missing, a coordinate does not read
    // or the speed or course reads as no finite number.
    bool ParseRecord(int index, char& kind, QString& date, QString& time, double& latitude, double& longitude,
                     double& speed, double& course, QString& text) const;
    // False when the record has no depth field or its field is no number.
    bool RecordDepth(int index, double& depth) const;
    // The hit-test description; false when the record does not parse or its
    // date or time does not read (RecordDateText, RecordTimeText).
    bool DescribeRecord(int index, QString& out) const;
    // A record's date field "ddmm<year>" shown "dd/mm/<year>", and its time
    // field "hhnnss" shown "hh:nn:ss"; false (out untouched) when the digits
    // are not all there, so no character past the field is ever read.
    static bool RecordDateText(const QString& date, QString& out);
    static bool RecordTimeText(const QString& time, QString& out);
    void ClearRecords();
    // The records of another track as they are, in place of these: no file,
    // no style or rules of it.
    void CopyRecords(const Track& from);

    // The body of a record as every writer builds it: date and time as given
    // (empty: now), coordinates in degrees and decimal minutes with at least 3
    // decimals whatever the display format, commas and line breaks of the
    // text made blanks and an empty text one blank.
    static QString BuildRecordBody(const QString& date, const QString& time, double latitude, double longitude,
                                   double speed, int course, const QString& text, bool withDepth, double depth);

    // ---- rules and appearance
    int TimeInterval() const { return timeInterval; }
    void SetTimeInterval(int seconds) { timeInterval = seconds; }
    int CourseDelta() const { return courseDelta; }
    void SetCourseDelta(int degrees) { courseDelta = degrees; }
    double DistanceDelta() const { return distanceDelta; }
    void SetDistanceDelta(double nm) { distanceDelta = nm; }
    bool IsAndLogic() const { return andLogic; }
    void SetAndLogic(bool on) { andLogic = on; }
    int MaxRecords() const { return maxRecords; }
    void SetMaxRecords(int count) { maxRecords = count; }
    int ShownCount() const { return shownCount; }
    void SetShownCount(int count) { shownCount = count; }
    void SetFileOnly(bool on) { fileOnly = on; }
    bool IsFileOnly() const { return fileOnly; }
    int HasDepth() const { return hasDepth; }
    void SetHasDepth(bool on) { hasDepth = on ? 1 : 0; }
    QString MirrorDir() const { return mirrorDir; }
    void SetMirrorDir(const QString& folder) { mirrorDir = folder.left(254); }
    // Each record synced to the disk before AppendRecord returns (the black
    // box); other tracks are synced at rotation and when the file closes.
    void SetSyncEveryRecord(bool on) { syncEveryRecord = on; }
    void SetColor(int16_t red, int16_t green, int16_t blue);
    int PenStyle() const { return penStyle; }
    void SetPenStyle(int style);
    int PenWidth() const { return penWidth; }
    void SetPenWidth(int width);

    // ---- file
    bool HasOpenFile() const { return file.IsOpen(); }
    // Synced and closed; nothing more is written to it.
    void CloseFile();
    // Renames the track file; refused (false) when a file of the new name
    // exists or the rename fails. Recording goes on in the renamed file.
    bool MoveFile(const QString& newName);
    void MirrorRecord(const QString& fileName, const QByteArray& line);
    // Waits until the mirror copies queued so far are written.
    void WaitForMirror();

    // ---- GeoObject
    int GetPointCount() const override;
    int GetFirstShownPoint() const override;
    int GetShownPointEnd() const override;
    // False when the record is missing or its position does not read.
    bool GetPoint(int index, double& latitude, double& longitude) const override;
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                   int bottom) override;
    bool EditProperties(int pointIndex) override;
    bool LoadFromFile(const QString& fileName) override;
    int GetKind() const override;

private:
    void TakeDefaults();
    bool AddRecord(std::string text);
    bool OpenForAppend(const QString& path, ExclusiveFile::Disposition disposition);
    bool WriteLine(const QByteArray& line);
    void Rotate();
    QString RotatedName(const QString& oldStamp, const QString& newStamp);
    void ReportMissedLine(const char* why);
    bool DrawRecords(DeviceContext& dc, const QPoint* points, int count, int firstRecord, int left, int top,
                     int right, int bottom);

    int32_t timeInterval = 0;
    int32_t courseDelta = 0;
    double distanceDelta = 0.0;
    int32_t penStyle = 0;
    int32_t penWidth = 1;
    bool stylePending = false;
    std::vector<TrackRecord> records;
    ExclusiveFile file;
    bool recording = false; // opened for recording and not closed: a lost file is opened again
    bool linesMissed = false; // the last line did not reach the file (and that was logged)
    bool andLogic = false;
    int32_t shownCount = 100;
    bool fileOnly = false;
    int32_t fileRecordCount = 0;
    double fileStartTime = -1.0;
    bool rotated = false;
    int32_t maxRecords = 1000;
    int32_t hasDepth = 1;
    QString mirrorDir;
    bool syncEveryRecord = false;
    std::unique_ptr<TrackMirror> mirror;
};
