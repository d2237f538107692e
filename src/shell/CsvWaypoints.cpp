#include "shell/CsvWaypoints.h"

#include <QIODevice>
#include <QStringList>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace {

QString Enclosed(const QString& field, QChar delimiter)
{
    const bool plain = !field.contains(delimiter) && !field.contains(u'"') && !field.contains(u'\r')
                       && !field.contains(u'\n');
    if (plain)
        return field;
    QString doubled = field;
    doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString Number(double value, int decimals, const QString& separator)
{
    QString text = FormatDecimalText(value, decimals);
    if (separator != QStringLiteral("."))
        text.replace(u'.', separator);
    return text;
}

// One record's fields, its delimiter and where the next record starts.
struct Record {
    QStringList Fields;
    bool Waypoint = false; // tagged "W"
    bool Sound = false;    // every quote closed, delimiter known
    bool Open = false;     // a quote still open where the text ends
    bool Unclosed = false; // a quote not closed within MaxCsvRecordLength
    qsizetype Length = 0;  // characters before the line end
};

enum class FieldEnd { Ok, Bad, Open, Unclosed };

bool LineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Skips the line end at pos (CR LF, CR or LF).
qsizetype PastLineEnd(const QString& text, qsizetype pos)
{
    if (pos < text.size() && text[pos] == u'\r')
        ++pos;
    if (pos < text.size() && text[pos] == u'\n')
        ++pos;
    return pos;
}

qsizetype ToLineEnd(const QString& text, qsizetype pos)
{
    while (pos < text.size() && !LineEnd(text[pos]))
        ++pos;
    return pos;
}

// A field from pos up to the delimiter or the line end (the quotes of an
// enclosed field taken off). Bad: an enclosed field followed by anything but
// the delimiter or the line end. An enclosed field may hold line breaks, but
// a record is at most MaxCsvRecordLength characters from recordStart: a quote
// still open there never closes in a record that could be used (Unclosed),
// and one open where the text ends is Open. Either way no more than that is
// scanned, so a stray quote costs one record, not the rest of the file.
FieldEnd ReadField(const QString& text, qsizetype& pos, qsizetype recordStart, QChar delimiter, QString& field)
{
    field.clear();
    if (pos < text.size() && text[pos] == u'"') {
        ++pos;
        for (;;) {
            if (pos - recordStart > MaxCsvRecordLength)
                return FieldEnd::Unclosed;
            if (pos >= text.size())
                return FieldEnd::Open;
            if (text[pos] == u'"') {
                if (pos + 1 < text.size() && text[pos + 1] == u'"') {
                    field += u'"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            field += text[pos++];
        }
        return pos >= text.size() || text[pos] == delimiter || LineEnd(text[pos]) ? FieldEnd::Ok : FieldEnd::Bad;
    }
    while (pos < text.size() && text[pos] != delimiter && !LineEnd(text[pos]))
        field += text[pos++];
    return FieldEnd::Ok;
}

Record ReadRecord(const QString& text, qsizetype& pos)
{
    Record record;
    const qsizetype start = pos;
    const bool quoted = text.mid(pos, 3) == QStringLiteral("\"W\"");
    const bool plain = pos < text.size() && text[pos] == u'W';
    if (!quoted && !plain) {
        pos = ToLineEnd(text, pos);
        record.Length = pos - start;
        pos = PastLineEnd(text, pos);
        return record;
    }
    record.Waypoint = true;
    const qsizetype after = pos + (quoted ? 3 : 1);
    const QChar delimiter = after < text.size() ? text[after] : QChar();
    if (delimiter != u',' && delimiter != u';') {
        pos = ToLineEnd(text, pos);
        record.Length = pos - start;
        pos = PastLineEnd(text, pos);
        return record;
    }
    record.Sound = true;
    for (;;) {
        QString field;
        const FieldEnd end = ReadField(text, pos, start, delimiter, field);
        if (end != FieldEnd::Ok) {
            record.Sound = false;
            record.Open = end == FieldEnd::Open;
            record.Unclosed = end == FieldEnd::Unclosed;
            // the reading goes on after the record's first line: a quote
            // that was never meant to cross lines takes no other line with it
            pos = ToLineEnd(text, end == FieldEnd::Bad ? pos : start);
            break;
        }
        record.Fields.push_back(field);
        if (pos < text.size() && text[pos] == delimiter) {
            ++pos;
            continue;
        }
        break;
    }
    record.Length = pos - start;
    pos = PastLineEnd(text, pos);
    if (delimiter == u';') {
        // the semicolon dialect writes the user's decimal separator
        for (qsizetype i = 2; i < record.Fields.size(); ++i)
            record.Fields[i].replace(u',', u'.');
    }
    return record;
}

bool ReadNumber(const QString& field, double& value)
{
    const std::string text = field.trimmed().toStdString();
    return ParseDecimal(text, value) && std::isfinite(value);
}

// An optional non-negative number; absent or empty keeps the default.
bool ReadDistance(const QStringList& fields, qsizetype index, double& value, bool& present)
{
    present = index < fields.size() && !fields[index].trimmed().isEmpty();
    if (!present)
        return true;
    return ReadNumber(fields[index], value) && value >= 0;
}

} // namespace

QString CsvWaypointLine(const CsvWaypoint& waypoint, const QString& separator)
{
    const bool point = separator == QStringLiteral(".");
    const QChar delimiter = point ? u',' : u';';
    const QString fields[] = {
        Enclosed(waypoint.Name, delimiter),
        Enclosed(Number(waypoint.Latitude, 6, separator), delimiter),
        Enclosed(Number(waypoint.Longitude, 6, separator), delimiter),
        Enclosed(Number(waypoint.ArrivalRadius, 2, separator), delimiter),
        Enclosed(Number(waypoint.MaxXte, 2, separator), delimiter),
    };
    QString line = QStringLiteral("W");
    for (const QString& field : fields)
        line += delimiter + field;
    return line;
}

QByteArray CsvWaypointFile(const std::vector<CsvWaypoint>& waypoints, const QString& separator)
{
    QString text;
    for (const CsvWaypoint& waypoint : waypoints)
        text += CsvWaypointLine(waypoint, separator) + QStringLiteral("\r\n");
    return ToCp1252(text);
}

namespace {

// Where the reading is: the line it is at (1 for the first) and what it
// counted of the lines it left out.
struct Progress {
    int Line = 1;
    int Skipped = 0;
    int UnclosedQuoteLine = 0;
};

// Reads the records of text from pos, handing every usable waypoint to take
// and counting the others. More: the text is a block with more to come, so
// a record left open at its end (a quoted field across lines) is not judged
// yet: pos stays at its start and the reading stops.
template <class Take>
void ReadRecords(const QString& text, qsizetype& pos, bool more, Progress& progress, Take take)
{
    while (pos < text.size()) {
        const qsizetype start = pos;
        Record record = ReadRecord(text, pos);
        if (more && record.Open) {
            pos = start;
            return;
        }
        const int line = progress.Line;
        for (qsizetype i = start; i < pos; ++i)
            progress.Line += text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'));
        if (!record.Waypoint)
            continue;
        if ((record.Open || record.Unclosed) && progress.UnclosedQuoteLine == 0)
            progress.UnclosedQuoteLine = line;
        CsvWaypoint waypoint;
        const QStringList& f = record.Fields;
        const bool usable = record.Sound && record.Length <= MaxCsvRecordLength && f.size() >= 4
                            && ReadNumber(f[2], waypoint.Latitude) && std::fabs(waypoint.Latitude) <= 90
                            && ReadNumber(f[3], waypoint.Longitude) && std::fabs(waypoint.Longitude) <= 180
                            && ReadDistance(f, 4, waypoint.ArrivalRadius, waypoint.HasArrivalRadius)
                            && ReadDistance(f, 5, waypoint.MaxXte, waypoint.HasMaxXte);
        if (!usable) {
            ++progress.Skipped;
            continue;
        }
        waypoint.Name = f[1];
        take(std::move(waypoint));
    }
}

bool AppendCsvWaypoint(const CsvWaypoint& entry, LinkedList<WayPoint>& list)
{
    auto w = std::make_unique<WayPoint>();
    w->SetName(entry.Name);
    w->SetPosition(entry.Latitude, entry.Longitude);
    if (entry.HasArrivalRadius)
        w->SetArrivalRadius(entry.ArrivalRadius);
    if (entry.HasMaxXte)
        w->SetMaxXte(entry.MaxXte);
    if (list.Append(w.get()) != 1)
        return false;
    w.release();
    return true;
}

} // namespace

QString CsvSkippedText(const CsvImportResult& result)
{
    QString text = LoadStr(18343).arg(result.Skipped);
    if (result.UnclosedQuoteLine > 0)
        text += QLatin1Char('\n') + LoadStr(18344).arg(result.UnclosedQuoteLine);
    return text;
}

CsvImportResult ImportCsvWaypoints(QIODevice& file, LinkedList<WayPoint>& list)
{
    // A block at a time, each waypoint made as its line is read: a file of a
    // million lines never sits whole in memory beside its waypoints.
    constexpr qint64 kBlock = 1 << 20;
    CsvImportResult result;
    Progress progress;
    const auto done = [&] {
        result.Skipped = progress.Skipped;
        result.UnclosedQuoteLine = progress.UnclosedQuoteLine;
        return result;
    };
    QByteArray pending;
    for (;;) {
        const QByteArray block = file.read(kBlock);
        if (block.isEmpty() && !file.atEnd()) {
            result.Read = false;
            return done();
        }
        const bool more = !block.isEmpty();
        pending += block;
        // whole lines only while more is to come, looked for in the new block
        // alone (a line of many blocks is not searched again for each); one
        // byte is one character
        const qsizetype lf = block.lastIndexOf('\n');
        const qsizetype cut = !more ? pending.size() : lf < 0 ? 0 : pending.size() - block.size() + lf + 1;
        if (cut > 0) {
            const QString text = FromCp1252(pending.constData(), cut);
            qsizetype pos = 0;
            ReadRecords(text, pos, more, progress, [&](CsvWaypoint&& waypoint) {
                if (AppendCsvWaypoint(waypoint, list))
                    ++result.Appended;
            });
            pending.remove(0, pos);
        }
        if (!more)
            return done();
    }
}

std::vector<CsvWaypoint> CsvWaypointsOf(LinkedList<WayPoint>& list)
{
    std::vector<CsvWaypoint> out;
    for (int i = 0; i < list.Count(); ++i) {
        const WayPoint* w = list.GetAt(i);
        CsvWaypoint entry;
        if (!w || !w->GetPositionDegrees(entry.Latitude, entry.Longitude))
            continue;
        entry.Name = w->GetName();
        entry.ArrivalRadius = w->ArrivalRadius();
        entry.MaxXte = w->MaxXte();
        out.push_back(entry);
    }
    return out;
}
