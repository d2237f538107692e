/*
 * Keeps a trail of point records in memory, in a track file, or both, and draws the shown part of
 * it on a device context. AppendRecord is the write path: it reopens a lost file, rotates a full
 * one, adds pending style fields, stores the record through AddRecord and sends the line through
 * WriteLine to disk and then to the mirror. LoadFromFile feeds the same AddRecord, so positions
 * are parsed once and later read from the record. The recording flag, the open file and FileName
 * belong together: while recording is set, AppendRecord opens FileName again whenever the file is
 * closed.
 */
#include "objects/Track.h"

#include "config/DegreesMinutes.h"
#include "config/Settings.h"
#include "geo/Bufferedfile.h"
#include "geo/Utilities.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "objects/TrackMirror.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/FdWrite.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "platform/Log.h"
#include "platform/ViewFont.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kind letter takes one of the MaxRecordText bytes, which leaves 254 for the body.
constexpr int kMaxBody = Track::MaxRecordText - 1;
constexpr int kReadBuffer = 64 * 1024;
// A pen width read from a file is kept within what a track is ever drawn with.
constexpr int kMaxPenWidth = 32;

// The view points into text, so the string must outlive it and stay unchanged while it is in use.
// A text holding just the kind letter gives an empty body.
std::string_view BodyOf(const std::string& text)
{
    return text.empty() ? std::string_view() : std::string_view(text).substr(1);
}

QString Latin(const std::string& bytes)
{
    return FromCp1252(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Reads fields 2 and 3 of the body. Both must parse before either output is written, so a failure
// leaves latitude and longitude as they were.
bool ParsePosition(std::string_view body, double& latitude, double& longitude)
{
    std::string lat;
    std::string lon;
    if (!Track::Field(2, body, lat, 49) || !Track::Field(3, body, lon, 49))
        return false;
    const DegreesMinutes dm;
    Latitude la;
    Longitude lo;
    if (!la.Parse(QString::fromLatin1(lat.data(), static_cast<qsizetype>(lat.size())))
        || !lo.Parse(QString::fromLatin1(lon.data(), static_cast<qsizetype>(lon.size()))))
        return false;
    latitude = la.Degrees();
    longitude = lo.Degrees();
    return true;
}

// The leading decimal digits of a text, as atoi reads them (0 when none).
int LeadingInt(std::string_view text)
{
    int v = 0;
    for (char c : text) {
        // The bound is tested before multiplying: the largest value let through is 100000000,
        // which becomes at most 1000000009 and still fits an int. A sign is no digit, so "-5"
        // reads as 0.
        if (c < '0' || c > '9' || v > 100000000)
            break;
        v = v * 10 + (c - '0');
    }
    return v;
}

QString Stamp(double days)
{
    return DaysToDateTime(days).toString(QStringLiteral("yyMMddHHmmss"));
}

// Style numbers can come from a file, so 0 and any number outside 1 to 5 draw as a solid line.
PenStyle PenStyleOf(int style)
{
    switch (style) {
    case 1: return PenStyle::Dash;
    case 2: return PenStyle::Dot;
    case 3: return PenStyle::DashDot;
    case 4: return PenStyle::DashDotDot;
    case 5: return PenStyle::Null;
    default: return PenStyle::Solid;
    }
}

} // namespace

// ---- construction

Track::Track()
{
    TakeDefaults();
    stylePending = false;
}

// An existing file is read first and then opened for appending, so its records are in memory
// before new ones follow them. Setting stylePending makes the first record appended in this
// session carry colour, pen style and width.
Track::Track(const QString& fileName)
{
    TakeDefaults();
    if (FileExists(fileName)) {
        LoadFromFile(fileName);
        OpenForAppend(fileName, ExclusiveFile::Disposition::OpenAlways);
    } else {
        OpenForAppend(fileName, ExclusiveFile::Disposition::CreateAlways);
    }
    // the caller learns it from HasOpenFile; the log keeps why the records went nowhere
    if (!file.IsOpen())
        WriteLog("Rastro %s: o arquivo não pôde ser criado", fileName.toUtf8().constData());
    recording = true;
    FileName = fileName;
    stylePending = true;
    QString folder;
    // From here the local name hides the file member, so the IsOpen check has to stay above this
    // declaration.
    QString file;
    Utilities().SplitPath(NormalizeSeparators(fileName), folder, file);
    // Drops four characters, the length of ".trk", so "viagem.trk" gives "viagem". The max matters
    // for shorter names: QString::left with a negative length would return the whole name.
    Name = file.left(std::max<qsizetype>(0, file.size() - 4));
    andLogic = Settings.TrackANDLogic;
    shownCount = 100;
    hasDepth = 1;
    fileOnly = false;
    fileRecordCount = 0;
    rotated = false;
    // A value of -1 means that no record has been appended yet; AppendRecord puts the real start
    // time in, and Rotate later makes the old stamp from it.
    fileStartTime = -1.0;
    maxRecords = 1000;
    mirrorDir.clear();
}

Track::~Track()
{
    ClearRecords();
    CloseFile();
}

// The colour setting holds red in its low byte, then green, then blue: 0x0080FF gives red 255,
// green 128, blue 0. The base class SetColor is called directly so that taking defaults does not
// mark a style change as pending.
void Track::TakeDefaults()
{
    timeInterval = Settings.TrackSaveInterval;
    courseDelta = Settings.TrackDeltaCOG;
    distanceDelta = Settings.TrackDeltaDistance;
    andLogic = Settings.TrackANDLogic;
    const int colour = Settings.TrackColor;
    GeoObject::SetColor(static_cast<int16_t>(colour & 0xFF), static_cast<int16_t>((colour >> 8) & 0xFF),
                        static_cast<int16_t>((colour >> 16) & 0xFF));
    records.reserve(1);
}

// ---- records

bool Track::Field(int n, std::string_view body, std::string& out, int size)
{
    // Index counts non-empty runs, so in "a,,b" field 1 is "b". Writers must therefore never leave
    // a field empty, or the later ones move down by one. When field n is missing, out is left
    // untouched.
    int index = 0;
    std::size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && body[i] == ',')
            ++i;
        if (i == body.size())
            break;
        const std::size_t start = i;
        while (i < body.size() && body[i] != ',')
            ++i;
        if (index == n) {
            out.assign(body.substr(start, std::min<std::size_t>(i - start, static_cast<std::size_t>(std::max(size, 0)))));
            return true;
        }
        ++index;
    }
    return false;
}

// The position is parsed here, once, and kept beside the text for drawing and GetPoint. A record
// whose coordinates do not read is stored all the same, with hasPosition false, so record indexes
// still match the lines appended.
bool Track::AddRecord(std::string text)
{
    TrackRecord record;
    record.text = std::move(text);
    record.hasPosition = ParsePosition(BodyOf(record.text), record.latitude, record.longitude);
    records.push_back(std::move(record));
    // Points receives the position of the first record alone; the others are reached through
    // GetPoint.
    if (records.size() == 1 && records[0].hasPosition)
        Points.AddPoint(records[0].latitude, records[0].longitude);
    return true;
}

QString Track::RecordAt(int index) const
{
    const TrackRecord* r = Record(index);
    return r ? Latin(r->text) : QString();
}

// The pointer leads into the records vector, so it is good only until the next record is added or
// the records are cleared or replaced. An index out of range gives null, which callers here test
// for.
const TrackRecord* Track::Record(int index) const
{
    return index >= 0 && index < RecordCount() ? &records[static_cast<std::size_t>(index)] : nullptr;
}

void Track::ClearRecords()
{
    records.clear();
    Points.Clear();
}

void Track::CopyRecords(const Track& from)
{
    // Without this test, ClearRecords would empty the source before it is copied.
    if (&from == this)
        return;
    ClearRecords();
    // the texts and their positions read once already: no parse again
    records = from.records;
    if (!records.empty() && records[0].hasPosition)
        Points.AddPoint(records[0].latitude, records[0].longitude);
}

// Needs the seven fields from date to text; depth and style may be absent. Coordinates come from
// the stored position, not from a second parse. After a false return the kind, date, time and
// position outputs may already have been written, while speed, course and text have not.
bool Track::ParseRecord(int index, char& kind, QString& date, QString& time, double& latitude, double& longitude,
                        double& speed, double& course, QString& text) const
{
    const TrackRecord* r = Record(index);
    if (!r)
        return false;
    const std::string_view body = BodyOf(r->text);
    std::string f[7];
    const int sizes[7] = {20, 20, 20, 20, 20, 20, 100};
    for (int n = 0; n < 7; ++n)
        if (!Field(n, body, f[n], sizes[n]))
            return false;
    if (!r->hasPosition)
        return false;
    kind = r->text.empty() ? '\0' : r->text[0];
    date = Latin(f[0]);
    time = Latin(f[1]);
    latitude = r->latitude;
    longitude = r->longitude;
    double readSpeed = 0.0;
    double readCourse = 0.0;
    if (!ObjectFileFiniteNumber(Latin(f[4]), readSpeed) || !ObjectFileFiniteNumber(Latin(f[5]), readCourse))
        return false;
    speed = readSpeed;
    course = readCourse;
    text = Latin(f[6]);
    return true;
}

// Field 7 is the depth when there is one, but in a record without depth it can be the nine-digit
// colour. The limit of 8 characters tells them apart: "12.50" is read as a depth, "255000000" is
// refused. On failure depth is 0.
bool Track::RecordDepth(int index, double& depth) const
{
    depth = 0.0;
    const TrackRecord* r = Record(index);
    std::string field;
    if (!r || !Field(7, BodyOf(r->text), field, 20) || field.size() > 8)
        return false;
    // "-" is a record taken without a sounding
    double read = 0.0;
    if (!ParseDecimal(field, read) || !std::isfinite(read))
        return false;
    depth = read;
    return true;
}

// Goes through locals and assigns out last, so a record that does not parse leaves out unchanged.
bool Track::DescribeRecord(int index, QString& out) const
{
    char kind = 0;
    QString date;
    QString time;
    double latitude = 0;
    double longitude = 0;
    double speed = 0;
    double course = 0;
    QString text;
    QString day;
    QString clock;
    if (!ParseRecord(index, kind, date, time, latitude, longitude, speed, course, text) || !RecordDateText(date, day)
        || !RecordTimeText(time, clock))
        return false;
    out = QStringLiteral("%1 - %2 - %3 nós - %4 °T -  \"%5\"")
              .arg(day, clock, DisplayDecimalText(speed, 1), DisplayDecimalText(course, 0), text);
    return true;
}

namespace {
bool AllDigits(const QString& text, qsizetype from, qsizetype count)
{
    // A negative count is refused here, so callers may pass a computed length. A count of zero
    // within the text passes as true.
    if (from < 0 || count < 0 || from + count > text.size())
        return false;
    for (qsizetype i = from; i < from + count; ++i)
        if (!text[i].isDigit() || text[i].unicode() > 127)
            return false;
    return true;
}
} // namespace

bool Track::RecordDateText(const QString& date, QString& out)
{
    // The first check proves at least four characters, which keeps the length in the second from
    // going negative. "31122024" becomes "31/12/2024"; a year of any length is accepted as long as
    // it is all digits.
    if (!AllDigits(date, 0, 4) || !AllDigits(date, 4, date.size() - 4))
        return false;
    out = date.left(2) + QLatin1Char('/') + date.mid(2, 2) + QLatin1Char('/') + date.mid(4);
    return true;
}

bool Track::RecordTimeText(const QString& time, QString& out)
{
    // Just the first six characters are checked and shown, so "1234567" gives "12:34:56".
    if (!AllDigits(time, 0, 6))
        return false;
    out = time.left(2) + QLatin1Char(':') + time.mid(2, 2) + QLatin1Char(':') + time.mid(4, 2);
    return true;
}

QString Track::BuildRecordBody(const QString& date, const QString& time, double latitude, double longitude,
                               double speed, int course, const QString& text, bool withDepth, double depth)
{
    // The clock is read once for both date and time; two readings could fall on either side of
    // midnight and give a record a day off.
    const QDateTime now = LocalNow();
    const QString day = date.isEmpty() ? now.toString(QStringLiteral("ddMMyyyy")) : date;
    const QString clock = time.isEmpty() ? now.toString(QStringLiteral("HHmmss")) : time;
    QString lat;
    QString lon;
    {
        const DegreesMinutes dm;
        // A display set to fewer decimals must not coarsen what is stored: with 1 decimal on
        // screen the record still gets 3, and with 4 it gets 4.
        const int decimals = std::max(CoordinateDecimals(Settings), 3);
        Latitude(latitude).FormatCompact(lat, decimals);
        Longitude(longitude).FormatCompact(lon, decimals);
    }
    QString field = text;
    // A comma in the text would split it into two fields, and a line break would end the file line
    // early.
    for (QChar& c : field)
        if (c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            c = QLatin1Char(' ');
    // A blank still counts as a field, whereas an empty text would vanish between its commas and
    // the depth would be read as the text.
    if (field.isEmpty())
        field = QStringLiteral(" ");
    QString body = day + QLatin1Char(',') + clock + QLatin1Char(',') + lat + QLatin1Char(',') + lon
                   + QLatin1Char(',') + FormatDecimalText(speed, 2) + QLatin1Char(',')
                   + QString::asprintf("%03d", course) + QLatin1Char(',') + field;
    // The "-" holds the depth's place for the same reason, so the colour that may follow stays at
    // field 8.
    if (withDepth)
        body += QLatin1Char(',') + (std::isfinite(depth) ? FormatDecimalText(depth, 2) : QStringLiteral("-"));
    return body;
}

// Changes the colour in memory and leaves the file alone; the next AppendRecord writes it with the
// pen style and width, which is how a reader learns of the change.
void Track::SetColor(int16_t red, int16_t green, int16_t blue)
{
    GeoObject::SetColor(red, green, blue);
    stylePending = true;
}

void Track::SetPenStyle(int style)
{
    penStyle = style;
    stylePending = true;
}

void Track::SetPenWidth(int width)
{
    penWidth = width;
    stylePending = true;
}

// Takes these steps in order: reopen, rotate, clean and cut the body, add the style, store in
// memory, write to the file. Returns true when no write was asked for or the track is not
// recording; a failed write still leaves the record in memory unless fileOnly is set.
bool Track::AppendRecord(char kind, const QString& body, bool writeToFile)
{
    if (fileStartTime == -1.0)
        fileStartTime = DateTimeToDays(LocalNow());
    // The file is closed by WriteLine after a failure or by an unsuccessful reopening in Rotate.
    // OpenAlways takes up the file if it exists and creates it if it was deleted.
    if (recording && !file.IsOpen())
        OpenForAppend(GetFileName(), ExclusiveFile::Disposition::OpenAlways);
    if (file.IsOpen()) {
        // With fileOnly nothing is kept in memory, so the separate counter has to stand in for the
        // size of records.
        const int count = fileOnly ? fileRecordCount : RecordCount();
        // The count is taken before this record is added. With maxRecords 1000 the 1001st record
        // still goes into the current file, and the one after it sees 1001 and rotates. Rotation
        // must precede the style step below, because it sets stylePending for the new file.
        if (count > maxRecords)
            Rotate();
    }
    QByteArray stored = ToCp1252(body);
    stored.replace('\r', ' ').replace('\n', ' ').replace('\0', ' ');
    QByteArray style;
    if (stylePending) {
        int16_t r = 0, g = 0, b = 0;
        GetColor(r, g, b);
        // Red, solid, width 1 gives ",255000000,0,1". The three-digit padding keeps the colour
        // nine characters long, which is how DrawRecords and RecordDepth recognise it.
        style = QString::asprintf(",%03d%03d%03d,%d,%d", r, g, b, penStyle, penWidth).toLatin1();
        stylePending = false;
    }
    if (stored.size() + style.size() > kMaxBody) {
        WriteLog("Rastro %s: registro de %d caracteres cortado em %d", GetFileName().toUtf8().constData(),
                 static_cast<int>(stored.size() + style.size()), kMaxBody);
        // The cut falls on the body and spares the style: with the 14 characters of
        // ",255000000,0,1" the body keeps 240 of its 254 bytes.
        stored.truncate(std::max<qsizetype>(0, kMaxBody - style.size()));
    }
    stored += style;
    stored.truncate(kMaxBody);
    if (!fileOnly) {
        std::string text(1, kind);
        text.append(stored.constData(), static_cast<std::size_t>(stored.size()));
        AddRecord(std::move(text));
    }
    bool written = true;
    if (writeToFile && recording) {
        QByteArray line;
        line.reserve(stored.size() + 4);
        line.append(kind).append(',').append(stored).append("\r\n");
        written = WriteLine(line);
        // The mirror gets a line only after the track file has taken it.
        if (written && !mirrorDir.isEmpty())
            MirrorRecord(GetFileName(), line);
    }
    ++fileRecordCount;
    return written;
}

// ---- file

bool Track::OpenForAppend(const QString& path, ExclusiveFile::Disposition disposition)
{
    // Read access is needed besides write, because the last byte is looked at below.
    if (!file.Open(path, ExclusiveFile::Access::ReadWrite, disposition))
        return false;
    // a file whose last line was left without its end gets one, so the next
    // record starts a line of its own
    const qint64 size = file.Seek(0, SEEK_END);
    // Starts as a line end so that an empty file gets no blank line. After the read the file
    // position is at the end again, which is where the missing CR LF then goes.
    char last = '\n';
    if (size > 0 && (file.Seek(size - 1, SEEK_SET) < 0 || file.Read(&last, 1) != 1)) {
        file.Close();
        return false;
    }
    if (last != '\n' && WriteFully(file.Handle(), "\r\n", 2) != 2) {
        file.Close();
        return false;
    }
    return true;
}

void Track::ReportMissedLine(const char* why)
{
    // once until the file takes lines again, not once a second
    if (!linesMissed)
        WriteLog("Rastro %s: registro não gravado no arquivo (%s)", GetFileName().toUtf8().constData(), why);
    linesMissed = true;
}

// Puts the whole line at the end of the file or reports the loss and closes the file, which makes
// the next AppendRecord open it again. Rotation is not its concern; it writes to whatever file is
// open.
bool Track::WriteLine(const QByteArray& line)
{
    if (!file.IsOpen()) {
        ReportMissedLine("arquivo não pode ser aberto");
        return false;
    }
    const int fd = file.Handle();
    const qint64 end = file.Seek(0, SEEK_END);
    const qint64 n = end < 0 ? -1 : WriteFully(fd, line.constData(), line.size());
    const char* why = nullptr;
    if (n != line.size()) {
        // The reason is fetched before ftruncate, which could change errno.
        why = std::strerror(errno);
        if (end >= 0)
            (void)::ftruncate(fd, static_cast<off_t>(end)); // no piece of a line is left to glue on
    } else if (syncEveryRecord && ::fdatasync(fd) != 0) {
        why = std::strerror(errno);
    } else {
        struct stat st {};
        // On Linux a deleted file can still be written through an open descriptor, so the write
        // succeeds and the data is lost on close. A link count of 0 reveals this, and closing lets
        // the next record create the file anew.
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0)
            why = "arquivo apagado";
    }
    if (!why) {
        if (linesMissed)
            WriteLog("Rastro %s: gravação no arquivo retomada", GetFileName().toUtf8().constData());
        linesMissed = false;
        return true;
    }
    ReportMissedLine(why);
    file.Close(); // the next record opens the file again, or creates it anew
    return false;
}

// Clearing recording is what makes the closing final; with the flag still set, AppendRecord would
// open the file again.
void Track::CloseFile()
{
    if (file.IsOpen())
        ::fdatasync(file.Handle());
    file.Close();
    recording = false;
}

// Names the next file and marks the track as rotated, so it is to be called once for each
// rotation. The first time, "viagem.trk" becomes "viagem_<new stamp>.trk"; later the old stamp is
// replaced in place, so stamps do not pile up.
QString Track::RotatedName(const QString& oldStamp, const QString& newStamp)
{
    QString folder;
    QString name;
    const QString path = NormalizeSeparators(GetFileName());
    if (Utilities().SplitPath(path, folder, name) != 0) {
        folder.clear();
        name = path;
    }
    // The stem ends at the first dot, so for "a.b.trk" the stamp goes after "a" and "b.trk" is
    // kept as the extension.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    QString stem = dot < 0 ? name : name.left(dot);
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1);
    const qsizetype at = rotated ? stem.indexOf(oldStamp) : -1;
    if (at >= 0)
        stem.replace(at, oldStamp.size(), newStamp);
    else
        stem += QLatin1Char('_') + newStamp;
    rotated = true;
    const auto build = [&](const QString& s) {
        const QString file = extension.isEmpty() ? s : s + QLatin1Char('.') + extension;
        return folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
    };
    QString candidate = build(stem);
    // If the name is taken, "_1", "_2" and so on are tried until one is free.
    for (int n = 1; FileExists(candidate); ++n)
        candidate = build(stem + QLatin1Char('_') + QString::number(n));
    return candidate;
}

void Track::Rotate()
{
    // The old stamp must be made before fileStartTime is overwritten, since RotatedName searches
    // the current name for it.
    const QString oldStamp = Stamp(fileStartTime);
    fileStartTime = DateTimeToDays(LocalNow());
    const QString newStamp = Stamp(fileStartTime);
    const QString next = RotatedName(oldStamp, newStamp);
    stylePending = true;
    fileRecordCount = 0;
    ::fdatasync(file.Handle());
    file.Close();
    // The new name is set even if the opening below fails, because AppendRecord uses it to try
    // again.
    FileName = next;
    // never over an existing file: a name taken meanwhile is left, and the
    // next record tries again
    OpenForAppend(next, ExclusiveFile::Disposition::CreateNew);
    ClearRecords();
}

// A track that is not recording is simply renamed. A recording one is synced and closed, renamed
// and opened under the new name; FileName changes only after that has worked. If the opening
// fails, the rename is undone and the old file is taken up again.
bool Track::MoveFile(const QString& newName)
{
    const QString old = GetFileName();
    if (!recording) {
        // The scope operator picks the free function; a plain MoveFile would mean this member.
        if (!::MoveFile(old, newName))
            return false;
        FileName = newName;
        return true;
    }
    if (!FileExists(old) || FileExists(newName))
        return false;
    const bool wasOpen = file.IsOpen();
    if (wasOpen)
        ::fdatasync(file.Handle());
    file.Close();
    if (!::MoveFile(old, newName)) {
        if (wasOpen)
            OpenForAppend(old, ExclusiveFile::Disposition::OpenExisting);
        return false;
    }
    // OpenExisting rather than OpenAlways, so that a file gone missing counts as a failure and is
    // not replaced by an empty one.
    if (!OpenForAppend(newName, ExclusiveFile::Disposition::OpenExisting)) {
        if (::MoveFile(newName, old))
            OpenForAppend(old, ExclusiveFile::Disposition::OpenExisting);
        return false;
    }
    FileName = newName;
    return true;
}

void Track::MirrorRecord(const QString& fileName, const QByteArray& line)
{
    if (mirrorDir.isEmpty())
        return;
    QString folder;
    QString name;
    if (Utilities().SplitPath(NormalizeSeparators(fileName), folder, name) != 0)
        name = fileName;
    // Created on first use, so a track without a mirror folder has no TrackMirror at all.
    if (!mirror)
        mirror = std::make_unique<TrackMirror>();
    mirror->Append(NormalizeSeparators(mirrorDir) + QLatin1Char('/') + name, line);
}

void Track::WaitForMirror()
{
    if (mirror)
        mirror->WaitIdle();
}

// Each line that does not begin with "#" becomes a record, added after those already in memory.
// Returns false, with nothing changed, when the file cannot be opened.
bool Track::LoadFromFile(const QString& fileName)
{
    BufferedFile in(kReadBuffer);
    in.SetMaxBytes(FileBounds::kTrack);
    const QByteArray encoded = QFile::encodeName(ResolvePath(fileName));
    if (!in.Open(encoded.constData(), true))
        return false;
    // Room for the kind letter, the comma after it, 254 bytes of body and the closing zero: 257 in
    // all.
    char line[MaxRecordText + 2];
    int counter = 0;
    while (in.ReadLine(line, sizeof line) > 0) {
        const std::size_t length = std::strlen(line);
        const bool first = counter++ == 0;
        if (length > 0 && line[0] == '#')
            continue;
        std::string text;
        if (length > 0) {
            text.assign(1, line[0]);
            // Copies from the third character on, leaving out the comma: "P,01022024" is kept as
            // "P01022024", the form BodyOf expects.
            if (length > 2)
                text.append(line + 2, length - 2);
        }
        if (first) {
            std::string depthField;
            // Field 7 of nine characters is a colour, so the track has no depth column; a shorter
            // one such as "12.50" is a depth. If there is no field 7, hasDepth keeps its value.
            if (Field(7, BodyOf(text), depthField, MaxRecordText))
                hasDepth = depthField.size() < 9 ? 1 : 0;
        }
        AddRecord(std::move(text));
    }
    in.Close();
    SetFileName(fileName);
    QString folder;
    QString file;
    if (Utilities().SplitPath(NormalizeSeparators(fileName), folder, file) != 0)
        file = fileName;
    Name = file.left(std::max<qsizetype>(0, file.size() - 4));
    shownCount = RecordCount();
    return true;
}

// ---- GeoObject

int Track::GetPointCount() const
{
    return RecordCount();
}

// One past the last shown index; with GetFirstShownPoint it bounds the half-open range of shown
// records.
int Track::GetShownPointEnd() const
{
    return RecordCount();
}

int Track::GetFirstShownPoint() const
{
    const int count = RecordCount();
    int s = shownCount;
    // Zero, a negative number or one beyond the count means all records. With 250 records, a
    // shownCount of 100 gives index 150, and 0 gives index 0.
    if (s <= 0 || s >= count)
        s = count;
    return count - s;
}

bool Track::GetPoint(int index, double& latitude, double& longitude) const
{
    const TrackRecord* r = Record(index);
    if (!r || !r->hasPosition)
        return false;
    latitude = r->latitude;
    longitude = r->longitude;
    return true;
}

// Without an installed dialog provider nothing is edited and the result is false.
bool Track::EditProperties(int pointIndex)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    return dialogs && dialogs->EditTrack(*this, pointIndex);
}

int Track::GetKind() const
{
    return 16;
}

// Point k is taken as record GetFirstShownPoint() + k, so the caller's array must start at the
// first shown record. True is returned also when the track is hidden or out of view.
bool Track::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right, int bottom)
{
    if (!IsVisible() || IsPolylineOutside(points, count, left, top, right, bottom, false))
        return true;
    return DrawRecords(dc, points, count, GetFirstShownPoint(), left, top, right, bottom);
}

bool Track::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int, double)
{
    if (!IsVisible() || RecordCount() == 0)
        return true;
    const QPoint point(x, y);
    return DrawRecords(dc, &point, 1, GetFirstShownPoint(), left, top, right, bottom);
}

bool Track::DrawRecords(DeviceContext& dc, const QPoint* points, int count, int firstRecord, int left, int top,
                        int right, int bottom)
{
    const Utilities u;
    SelectedBrush brush(dc, Brush::Hollow());
    SelectedFont font(dc, ViewFont(12, 0, 700));
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
    const QColor oldText = dc.SetTextColor(QColor(0, 0, 0));
    const QColor oldBk = dc.SetBkColor(QColor(255, 255, 0));
    const Pen oldPen = dc.CurrentPen();
    // The pen used until one of the drawn records carries a style of its own.
    QColor colour(0, 0, 255);
    int style = 0;
    int width = 1;
    bool havePen = false;
    std::string field;
    for (int k = 0; k < count; ++k) {
        const TrackRecord* r = Record(firstRecord + k);
        const std::string_view body = r ? BodyOf(r->text) : std::string_view();
        bool styled = false;
        // The style follows the depth, so the colour is field 8 with depth and field 7 without.
        // Anything shorter than nine characters is not a colour, and the current style goes on.
        if (Field(hasDepth + 7, body, field, 9) && field.size() > 8) {
            colour = QColor(std::min(LeadingInt(std::string_view(field).substr(0, 3)), 255),
                            std::min(LeadingInt(std::string_view(field).substr(3, 3)), 255),
                            std::min(LeadingInt(std::string_view(field).substr(6, 3)), 255));
            if (Field(hasDepth + 8, body, field, 20))
                style = LeadingInt(field);
            if (Field(hasDepth + 9, body, field, 20))
                width = std::min(LeadingInt(field), kMaxPenWidth);
            styled = true;
        }
        if (styled || !havePen) {
            dc.SelectPen(Pen::Make(PenStyleOf(style), width, colour));
            havePen = true;
        }
        const int o = width == 1 ? 3 : 5;
        const int x = points[k].x();
        const int y = points[k].y();
        // Comes after the style step on purpose: a record at the same pixel as the one before is
        // not drawn, but a style it carries must still apply to those that follow.
        if (k > 0 && points[k] == points[k - 1])
            continue;
        double x1 = x, y1 = y, x2 = x, y2 = y;
        // A line of no length serves as the test for whether the marker's centre lies in view.
        if (u.ClipLine(x1, y1, x2, y2, left, top, right, bottom)) {
            const char kind = r && !r->text.empty() ? r->text[0] : '\0';
            switch (kind) {
            case 'E':
            case 'F': {
                // The first corner is repeated to close the triangle, since a polyline does not do
                // so itself.
                const QPoint triangle[] = {{x, y - o}, {x - o, y + o}, {x + o, y + o}, {x, y - o}};
                dc.Polyline(triangle, 4);
                break;
            }
            case 'P':
            case 'W':
            case 'X':
            case 'Z':
            case 'U': {
                dc.Ellipse(x - o, y - o, x + o, y + o);
                const int c = kind == 'U' ? o + 2 : o;
                dc.MoveTo(x - c, y - c);
                dc.LineTo(x + c, y + c);
                dc.MoveTo(x + c, y - c);
                dc.LineTo(x - c, y + c);
                dc.TextOut(x + 2, y, QString(QLatin1Char(kind)));
                break;
            }
            default:
                dc.Rectangle(x - o, y - o, x + o, y + o);
                break;
            }
        }
        if (k > 0) {
            // The segment back to the previous point is clipped on its own, so it is drawn even
            // when this point lies outside the view. It takes the pen of the later record.
            double sx = x, sy = y, px = points[k - 1].x(), py = points[k - 1].y();
            if (u.ClipLine(sx, sy, px, py, left, top, right, bottom)) {
                dc.MoveTo(static_cast<int>(sx), static_cast<int>(sy));
                dc.LineTo(static_cast<int>(px), static_cast<int>(py));
            }
        }
    }
    dc.SelectPen(oldPen);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    return true;
}
