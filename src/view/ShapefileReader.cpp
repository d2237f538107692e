/*
 * Reads the shapes of a shapefile and the attribute text that belongs to them.
 * ShapefileReader::Open checks the header; NextRecord then validates one record and leaves point_
 * at its first point, from where ReadPoint steps on. Both work in a single block that Bytes
 * refills, so a pointer into it lasts only until the next refill. A fault stops NextRecord until
 * Open is called again. DbfRecords works on its own file: Open finds the name field and the code
 * page once, and Record and Name then seek by record number, which is ShapeRecord::Number for a
 * shape.
 */
#include "view/ShapefileReader.h"

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>


namespace {

constexpr int HeaderSize = 100;
constexpr int FileLengthOffset = 24;
constexpr int ShapeTypeOffset = 32;
constexpr int BoxOffset = 36;
// Shape type, box, part count and point count of a polyline or polygon.
constexpr std::int64_t PolyFixedSize = 4 + 32 + 4 + 4;
constexpr std::int64_t PointSize = 16;
constexpr qint64 MaxCompanionText = 65536;

double LittleEndianDouble(const unsigned char* bytes)
{
    // The bits are brought into host order as an integer and then copied, because the bytes in the
    // block need not be aligned for a double.
    const quint64 bits = qFromLittleEndian<quint64>(bytes);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A small companion text file whole (a ".cpg" or ".prj"); empty when absent.
QByteArray CompanionText(const QString& path, const QString& extension)
{
    const QString companion = ShapefileCompanion(path, extension);
    if (companion.isEmpty())
        return {};
    QFile file;
    if (OpenUserFile(companion, FileBounds::kChart, file) != FileCheck::Ok)
        return {};
    // The read is capped, so an oversized companion costs no more than its first 65536 bytes.
    return file.read(MaxCompanionText);
}

} // namespace

// Returns false so that a check can end with "return Fail(...)". Dropping the point position as
// well makes ReadPoint refuse after a fault instead of going on in a record that did not pass.
bool ShapefileReader::Fail(Fault fault)
{
    fault_ = fault;
    pointsLeft_ = 0;
    point_ = nullptr;
    return false;
}

bool ShapefileReader::Open(const QString& path)
{
    // The state of an earlier file goes first. The emptied block matters most: with bytes left in
    // it, the header request below could be answered from the old file.
    fault_ = Fault::None;
    file_.close();
    block_.clear();
    blockStart_ = 0;
    recordCount_ = 0;
    pointsLeft_ = 0;
    point_ = nullptr;
    // the reader keeps blocks of its own: Qt's buffer would copy each twice
    if (OpenUserFile(ResolvePath(NormalizeSeparators(path)), FileBounds::kChart, file_,
                     QIODevice::ReadOnly | QIODevice::Unbuffered)
        != FileCheck::Ok)
        return Fail(Fault::CannotOpen);
    // Must be set before the first call of Bytes, which measures its requests against it.
    fileSize_ = file_.size();

    const unsigned char* header = fileSize_ < HeaderSize ? nullptr : Bytes(0, HeaderSize);
    if (!header)
        return Fail(Fault::ShortHeader);
    shapeType_ = qFromLittleEndian<qint32>(header + ShapeTypeOffset);
    if (shapeType_ != 3 && shapeType_ != 4 && shapeType_ != 5)
        return Fail(Fault::ShapeType);
    for (int i = 0; i < 4; ++i)
        box_[i] = LittleEndianDouble(header + BoxOffset + 8 * i);
    // The length is counted in 16-bit words; one beyond the file's own says
    // that the file was cut short.
    const std::int64_t declared = 2 * static_cast<std::int64_t>(qFromBigEndian<quint32>(header + FileLengthOffset));
    // Only a file shorter than declared is refused. A header giving 150 words means 300 bytes; a
    // file of 400 bytes passes, and NextRecord goes by the real size.
    if (declared > fileSize_)
        return Fail(Fault::FileLength);
    nextRecord_ = HeaderSize;
    return true;
}

// Answers from the block when the whole range lies in it, else refills the block from offset on. A
// refill overwrites or moves the bytes, so pointers from earlier calls must not be used after it.
const unsigned char* ShapefileReader::Bytes(std::int64_t offset, std::int64_t count)
{
    if (offset < 0 || count < 0 || offset + count > fileSize_)
        return nullptr;
    // A range that only partly lies in the block is read anew: with 262144 bytes held from 0, a
    // request for 100 bytes at 262100 ends at 262200, and the new block starts at 262100.
    if (offset < blockStart_ || offset + count > blockStart_ + block_.size()) {
        // At least BlockSize bytes are asked for, but not more than the file still has; the check
        // above ensures that count itself fits in that.
        const std::int64_t length = std::min(std::max(count, BlockSize), fileSize_ - offset);
        block_.resize(static_cast<qsizetype>(length));
        blockStart_ = offset;
        if (!file_.seek(offset) || file_.read(block_.data(), length) != length) {
            // After a failed read the block holds unreliable bytes; emptied, it cannot answer a
            // later request.
            block_.clear();
            return nullptr;
        }
    }
    return reinterpret_cast<const unsigned char*>(block_.constData()) + (offset - blockStart_);
}

bool ShapefileReader::NextRecord(ShapeRecord& record)
{
    if (!file_.isOpen() || fault_ != Fault::None)
        return false;
    pointsLeft_ = 0;
    point_ = nullptr;
    for (;;) {
        // Fewer bytes than a record header: the end of the file.
        if (nextRecord_ + 8 > fileSize_)
            return false;
        const unsigned char* head = Bytes(nextRecord_, 8);
        if (!head)
            return Fail(Fault::Read);
        // The length counts 16-bit words and is big-endian, unlike the little-endian fields inside
        // the record: 64 words are 128 bytes. It is read as signed, so a negative length falls
        // under the minimum below and is refused.
        const std::int64_t content = 2 * static_cast<std::int64_t>(qFromBigEndian<qint32>(head + 4));
        const std::int64_t start = nextRecord_ + 8;
        if (content < 4 || start + content > fileSize_)
            return Fail(Fault::RecordLength);
        // Moved on before the body is examined, so the next call finds the following header
        // whether this record is a null shape or its points are left unread.
        nextRecord_ = start + content;
        // Counted before the null shape test: a null shape uses up a number too, which keeps later
        // shapes in step with their attribute records.
        const int number = recordCount_++;
        // the whole record in memory: every read below is within content
        const unsigned char* bytes = Bytes(start, content);
        // Fetching the content may have refilled the block, so head is not valid from here on.
        if (!bytes)
            return Fail(Fault::Read);
        const std::int32_t type = qFromLittleEndian<qint32>(bytes);
        if (type == 0)
            continue;
        if (type != shapeType_)
            return Fail(Fault::RecordType);
        // The fixed part is 4 + 32 + 4 + 4 = 44 bytes and must be there before the box and the two
        // counts are read.
        if (content < PolyFixedSize)
            return Fail(Fault::RecordLength);
        // The caller's record is filled while later checks can still fail, so its contents mean
        // nothing after a false return.
        record.Number = number;
        record.XMin = LittleEndianDouble(bytes + 4);
        record.YMin = LittleEndianDouble(bytes + 12);
        record.XMax = LittleEndianDouble(bytes + 20);
        record.YMax = LittleEndianDouble(bytes + 28);
        const std::int32_t parts = qFromLittleEndian<qint32>(bytes + 36);
        if (parts < 1 || parts > MaxParts)
            return Fail(Fault::Parts);
        const std::int32_t points = qFromLittleEndian<qint32>(bytes + 40);
        if (points < 1)
            return Fail(Fault::Points);
        // With 2 parts and 10 points the table ends at 44 + 4 * 2 = 52 and the points at 52 + 16 *
        // 10 = 212, so content must be at least 212. The sums are in 64 bits, where a huge point
        // count cannot overflow.
        const std::int64_t tableEnd = PolyFixedSize + 4 * static_cast<std::int64_t>(parts);
        if (tableEnd > content)
            return Fail(Fault::RecordLength);
        if (tableEnd + PointSize * points > content)
            return Fail(Fault::Points);
        record.PartStarts.resize(static_cast<size_t>(parts));
        for (int k = 0; k < parts; ++k) {
            const std::int32_t first = qFromLittleEndian<qint32>(bytes + PolyFixedSize + 4 * k);
            // Strictly rising starts below the point count give every part at least one point. For
            // 10 points, 0, 4, 7 passes, while 0, 4, 4 and 0, 10 are refused.
            const bool inOrder = k == 0 ? first == 0 : first > record.PartStarts[static_cast<size_t>(k) - 1];
            if (!inOrder || first >= points)
                return Fail(Fault::PartTable);
            record.PartStarts[static_cast<size_t>(k)] = first;
        }
        record.PointCount = points;
        // Set only after the last check, so ReadPoint has points to give only for a record that
        // passed them all.
        pointsLeft_ = points;
        point_ = bytes + tableEnd;
        return true;
    }
}

bool ShapefileReader::ReadPoint(double& x, double& y)
{
    // point_ stays valid: nothing reads into the block until the next record
    if (pointsLeft_ <= 0 || !point_)
        return false;
    // No bounds test is needed here: NextRecord has made sure that the content holds PointSize
    // bytes for each point counted in pointsLeft_.
    x = LittleEndianDouble(point_);
    y = LittleEndianDouble(point_ + 8);
    point_ += PointSize;
    --pointsLeft_;
    return true;
}

QString ShapefileCompanion(const QString& shapefilePath, const QString& extension)
{
    const QString resolved = ResolvePath(NormalizeSeparators(shapefilePath));
    if (resolved.size() < 3)
        return {};
    // The stem keeps its dot, so the extension is passed without one: "area.shp" gives "area." and
    // then "area.dbf".
    const QString stem = resolved.left(resolved.size() - 3);
    // The names companions are written with first, by name; the folder is
    // listed only for a companion in a letter case of its own.
    const bool upper = resolved.right(3) == resolved.right(3).toUpper();
    // The letter case of the shapefile's own extension is tried first: for "AREA.SHP" that is
    // "DBF", then "dbf".
    for (const QString& suffix : {upper ? extension.toUpper() : extension.toLower(),
                                  upper ? extension.toLower() : extension.toUpper()}) {
        QFileInfo info(stem + suffix);
        if (info.isFile())
            return info.filePath();
    }
    const QString companion = ResolvePath(stem + extension);
    return FileExists(companion) ? companion : QString();
}

bool DbfRecords::Open(const QString& path)
{
    // Stays false until the record count and lengths are known; Record and Name refuse as long as
    // it is.
    open_ = false;
    fields_.clear();
    nameField_ = -1;
    file_.close();
    QFile& file = file_;
    if (path.isEmpty() || OpenUserFile(ResolvePath(NormalizeSeparators(path)), FileBounds::kChart, file) != FileCheck::Ok)
        return false;
    constexpr int FixedHeader = 32;
    const QByteArray head = file.read(FixedHeader);
    // Twelve bytes reach to the end of the record length at offset 10. A header cut somewhere
    // after that still opens, but with an empty field table and so without a name field.
    if (head.size() < 12)
        return false;
    const auto* header = reinterpret_cast<const unsigned char*>(head.constData());
    fileSize_ = file.size();
    recordCount_ = qFromLittleEndian<quint32>(header + 4);
    headerLength_ = qFromLittleEndian<quint16>(header + 8);
    recordLength_ = qFromLittleEndian<quint16>(header + 10);
    open_ = true;

    // the field table: 32 bytes a field up to a carriage return, within the
    // header and the record
    constexpr int Descriptor = 32;
    const QByteArray table = head.size() == FixedHeader ? file.read(std::max(0, headerLength_ - FixedHeader))
                                                        : QByteArray();
    // Byte 0 of a record is the deletion flag, so the first field starts at 1. Fields of 10 and 20
    // bytes lie at 1 and 11, and the record must be at least 31 bytes long.
    int offset = 1;
    for (qsizetype at = 0; at + Descriptor <= table.size() && table[at] != '\r'; at += Descriptor) {
        Field f;
        // The name takes up to 11 bytes and ends at its first zero byte, if it has one. Upper case
        // lets the searches below ignore the letter case of the file.
        f.name = table.mid(at, 11);
        f.name.truncate(f.name.indexOf('\0') < 0 ? f.name.size() : f.name.indexOf('\0'));
        f.name = f.name.trimmed().toUpper();
        f.type = table[at + 11];
        f.length = static_cast<unsigned char>(table[at + 16]);
        // Text fields take a second length byte as the high half: 44 and 1 give 44 + 256 * 1 =
        // 300.
        if (f.type == 'C')
            f.length += 256 * static_cast<unsigned char>(table[at + 17]);  // long text fields
        f.offset = offset;
        offset += f.length;
        // A table that overruns the record is dropped whole, since the offsets found before the
        // overrun cannot be relied on either.
        if (offset > recordLength_) {
            fields_.clear();
            break;
        }
        fields_.push_back(f);
    }
    const auto find = [&](auto&& good) {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].type == 'C' && good(fields_[i].name))
                return static_cast<int>(i);
        return -1;
    };
    // Three searches go from strict to loose, and within each the first field in table order wins.
    // With ID_NAME before NAME, the exact search still picks NAME.
    nameField_ = find([](const QByteArray& n) { return n == "NAME" || n == "NOME"; });
    if (nameField_ < 0)
        nameField_ = find([](const QByteArray& n) { return n.contains("NAME") || n.contains("NOME"); });
    if (nameField_ < 0)
        nameField_ = find([](const QByteArray&) { return true; });

    // A header too short to hold byte 29 passes 0, which stands for no code page in
    // DbfCodePageName.
    codePageName_ = DbfCodePageName(path, head.size() > 29 ? header[29] : 0);
    // Compared in upper case because DbfCodePageName returns names such as "windows-1252" in lower
    // case.
    const QByteArray cp = codePageName_.toUpper().toLatin1();
    codePage_ = cp == "UTF-8"              ? DbfCodePage::Utf8
                : cp == "WINDOWS-1252"     ? DbfCodePage::Windows1252
                : cp.isEmpty() || cp == "ISO-8859-1" ? DbfCodePage::Latin1
                                                     : DbfCodePage::Other;
    return true;
}

bool DbfRecords::Record(int r, QByteArray& bytes)
{
    bytes.clear();
    if (!open_ || r < 0 || static_cast<std::uint32_t>(r) >= recordCount_)
        return false;
    // With a header of 161 bytes and records of 50, record 3 starts at 161 + 3 * 50 = 311. The
    // product is taken in 64 bits because a large table can pass the int range.
    const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(r) * recordLength_;
    if (offset >= fileSize_)
        return false;
    if (!file_.seek(offset))
        return false;
    bytes = file_.read(std::min(recordLength_, MaxRead));
    // A record cut by the end of the file still counts, with the bytes that are there. An empty
    // read is a failure unless the record length itself is zero.
    return !bytes.isEmpty() || recordLength_ == 0;
}

bool DbfRecords::Name(int r, QString& text)
{
    text.clear();
    if (!open_ || r < 0 || static_cast<std::uint32_t>(r) >= recordCount_)
        return false;
    if (nameField_ < 0)
        return true;
    const Field& f = fields_[static_cast<size_t>(nameField_)];
    const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(r) * recordLength_ + f.offset;
    if (offset >= fileSize_ || !file_.seek(offset))
        return false;
    // Only the field is read, not the record, so MaxRead does not apply and a name further into a
    // long record is still found.
    QByteArray bytes = file_.read(f.length);
    if (bytes.isEmpty() && f.length > 0)
        return false;
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    text = Decode(bytes).trimmed();
    return true;
}

QString DbfRecords::Decode(const QByteArray& bytes) const
{
    switch (codePage_) {
    case DbfCodePage::Utf8:
        return QString::fromUtf8(bytes);
    case DbfCodePage::Windows1252:
        return FromCp1252(bytes);
    case DbfCodePage::Latin1:
        break;
    case DbfCodePage::Other: {
        // Which names Qt knows depends on how it was built. An invalid decoder falls through to
        // Latin-1, which has a character for each byte and so cannot fail.
        QStringDecoder decoder(codePageName_.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        break;
    }
    }
    return QString::fromLatin1(bytes);
}

QString DbfCodePageName(const QString& dbfPath, unsigned char languageByte)
{
    const QString cpg = QString::fromLatin1(CompanionText(dbfPath, QStringLiteral("cpg"))).trimmed().toUpper();
    if (!cpg.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("^(?:CP|WINDOWS-?|ANSI ?|IBM ?)?(\\d+)$"));
        static const QRegularExpression latin(QStringLiteral("^(?:ISO[-_ ]?)?8859[-_]?(\\d+)$"));
        if (cpg == QLatin1String("UTF-8") || cpg == QLatin1String("UTF8") || cpg == QLatin1String("65001"))
            return QStringLiteral("UTF-8");
        if (cpg == QLatin1String("LATIN1") || cpg == QLatin1String("28591"))
            return QStringLiteral("ISO-8859-1");
        // Tried before the digits pattern because "88591" fits both: here it gives ISO-8859-1,
        // there it would become IBM88591.
        if (const auto m = latin.match(cpg); m.hasMatch())
            return QStringLiteral("ISO-8859-") + m.captured(1);
        if (const auto m = digits.match(cpg); m.hasMatch()) {
            const int number = m.captured(1).toInt();
            // "CP1252", "WINDOWS-1252", "ANSI 1252" and plain "1252" all give windows-1252; a
            // number outside 1250 to 1258, such as "850", gives IBM850.
            if (number >= 1250 && number <= 1258)
                return QStringLiteral("windows-%1").arg(number);
            return QStringLiteral("IBM%1").arg(number);
        }
        // Any other text is handed on as a name for Decode to try.
        return cpg;
    }
    // the language drivers in use
    switch (languageByte) {
    case 0x01: return QStringLiteral("IBM437");
    case 0x02: return QStringLiteral("IBM850");
    case 0x03:
    case 0x57:
    case 0x58: return QStringLiteral("windows-1252");
    case 0x64: return QStringLiteral("IBM852");
    case 0x65: return QStringLiteral("IBM866");
    case 0x66: return QStringLiteral("IBM865");
    case 0xC8: return QStringLiteral("windows-1250");
    case 0xC9: return QStringLiteral("windows-1251");
    case 0xCA: return QStringLiteral("windows-1254");
    case 0xCB: return QStringLiteral("windows-1253");
    default: return QString();
    }
}

bool PrjUtmZone(const QString& prjPath, int& zone, bool& north)
{
    const QByteArray text = CompanionText(prjPath, QStringLiteral("prj"));
    // The letter must not be followed by another letter or digit, so that the start of a word is
    // not taken for a hemisphere: "UTM_Zone_23S" gives 23 and S, but "UTM zone 15 North" does not
    // match.
    static const QRegularExpression utm(QStringLiteral("UTM[ _]*zone[ _]*(\\d{1,2})\\s*([NS])(?![A-Za-z0-9])"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = utm.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return false;
    const int number = match.captured(1).toInt();
    if (number < 1 || number > 60)
        return false;
    // Written only after the range check, so a false return leaves the caller's values as they
    // were.
    zone = number;
    north = match.captured(2).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    return true;
}
