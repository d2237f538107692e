#include "view/ShapefileReader.h"

#include "geo/Bufferedfile.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include <sys/stat.h>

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
    QFile file(companion);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(MaxCompanionText);
}

} // namespace

ShapefileReader::ShapefileReader() : file_(std::make_unique<BufferedFile>(BufferSize)) {}

ShapefileReader::~ShapefileReader() = default;

bool ShapefileReader::Fail(Fault fault)
{
    fault_ = fault;
    pointsLeft_ = 0;
    return false;
}

bool ShapefileReader::Open(const QString& path)
{
    fault_ = Fault::None;
    const QByteArray name = QFile::encodeName(ResolvePath(NormalizeSeparators(path)));
    if (!file_->Open(name.constData(), true))
        return Fail(Fault::CannotOpen);
    struct stat st {};
    if (::fstat(file_->Handle(), &st) != 0)
        return Fail(Fault::CannotOpen);
    fileSize_ = st.st_size;
    position_ = 0;
    recordCount_ = 0;
    pointsLeft_ = 0;

    unsigned char header[HeaderSize];
    if (fileSize_ < HeaderSize || !ReadBytes(header, HeaderSize))
        return Fail(Fault::ShortHeader);
    shapeType_ = qFromLittleEndian<qint32>(header + ShapeTypeOffset);
    if (shapeType_ != 3 && shapeType_ != 4 && shapeType_ != 5)
        return Fail(Fault::ShapeType);
    for (int i = 0; i < 4; ++i)
        box_[i] = LittleEndianDouble(header + BoxOffset + 8 * i);
    // The length is counted in 16-bit words; one beyond the file's own says
    // that the file was cut short.
    const std::int64_t declared = 2 * static_cast<std::int64_t>(qFromBigEndian<quint32>(header + FileLengthOffset));
    if (declared > fileSize_)
        return Fail(Fault::FileLength);
    nextRecord_ = HeaderSize;
    return true;
}

bool ShapefileReader::ReadBytes(void* out, int count)
{
    if (file_->Read(out, count) != count)
        return false;
    position_ += count;
    return true;
}

bool ShapefileReader::ReadInt32(std::int32_t& value, bool bigEndian)
{
    unsigned char bytes[4];
    if (!ReadBytes(bytes, 4))
        return false;
    value = bigEndian ? qFromBigEndian<qint32>(bytes) : qFromLittleEndian<qint32>(bytes);
    return true;
}

bool ShapefileReader::ReadDouble(double& value)
{
    unsigned char bytes[8];
    if (!ReadBytes(bytes, 8))
        return false;
    value = LittleEndianDouble(bytes);
    return true;
}

bool ShapefileReader::SeekTo(std::int64_t offset)
{
    // Records follow each other: the buffer is kept while reading on.
    if (offset == position_)
        return true;
    if (!file_->Seek(offset))
        return false;
    position_ = offset;
    return true;
}

bool ShapefileReader::NextRecord(ShapeRecord& record)
{
    if (!file_->IsOpen() || fault_ != Fault::None)
        return false;
    pointsLeft_ = 0;
    for (;;) {
        // Fewer bytes than a record header: the end of the file.
        if (nextRecord_ + 8 > fileSize_)
            return false;
        if (!SeekTo(nextRecord_))
            return Fail(Fault::Read);
        std::int32_t recordNumber = 0;
        std::int32_t words = 0;
        if (!ReadInt32(recordNumber, true) || !ReadInt32(words, true))
            return Fail(Fault::Read);
        const std::int64_t content = 2 * static_cast<std::int64_t>(words);
        const std::int64_t start = nextRecord_ + 8;
        if (content < 4 || start + content > fileSize_)
            return Fail(Fault::RecordLength);
        nextRecord_ = start + content;
        const int number = recordCount_++;
        std::int32_t type = 0;
        if (!ReadInt32(type, false))
            return Fail(Fault::Read);
        if (type == 0)
            continue;
        if (type != shapeType_)
            return Fail(Fault::RecordType);
        if (content < PolyFixedSize)
            return Fail(Fault::RecordLength);
        record.Number = number;
        if (!ReadDouble(record.XMin) || !ReadDouble(record.YMin) || !ReadDouble(record.XMax) ||
            !ReadDouble(record.YMax))
            return Fail(Fault::Read);
        std::int32_t parts = 0;
        std::int32_t points = 0;
        if (!ReadInt32(parts, false))
            return Fail(Fault::Read);
        if (parts < 1 || parts > MaxParts)
            return Fail(Fault::Parts);
        if (!ReadInt32(points, false))
            return Fail(Fault::Read);
        if (points < 1)
            return Fail(Fault::Points);
        const std::int64_t tableEnd = PolyFixedSize + 4 * static_cast<std::int64_t>(parts);
        if (tableEnd > content)
            return Fail(Fault::RecordLength);
        if (tableEnd + PointSize * points > content)
            return Fail(Fault::Points);
        record.PartStarts.assign(static_cast<size_t>(parts), 0);
        for (int k = 0; k < parts; ++k) {
            std::int32_t first = 0;
            if (!ReadInt32(first, false))
                return Fail(Fault::Read);
            const bool inOrder = k == 0 ? first == 0 : first > record.PartStarts[static_cast<size_t>(k) - 1];
            if (!inOrder || first >= points)
                return Fail(Fault::PartTable);
            record.PartStarts[static_cast<size_t>(k)] = first;
        }
        record.PointCount = points;
        pointsLeft_ = points;
        return true;
    }
}

bool ShapefileReader::ReadPoint(double& x, double& y)
{
    if (pointsLeft_ <= 0)
        return false;
    if (!ReadDouble(x) || !ReadDouble(y))
        return Fail(Fault::Read);
    --pointsLeft_;
    return true;
}

QString ShapefileCompanion(const QString& shapefilePath, const QString& extension)
{
    const QString resolved = ResolvePath(NormalizeSeparators(shapefilePath));
    if (resolved.size() < 3)
        return {};
    const QString companion = ResolvePath(resolved.left(resolved.size() - 3) + extension);
    return FileExists(companion) ? companion : QString();
}

bool DbfRecords::Open(const QString& path)
{
    open_ = false;
    fields_.clear();
    nameField_ = -1;
    QFile file(ResolvePath(NormalizeSeparators(path)));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    constexpr int FixedHeader = 32;
    const QByteArray head = file.read(FixedHeader);
    if (head.size() < 12)
        return false;
    const auto* header = reinterpret_cast<const unsigned char*>(head.constData());
    path_ = QFile::encodeName(file.fileName());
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
    int offset = 1;
    for (qsizetype at = 0; at + Descriptor <= table.size() && table[at] != '\r'; at += Descriptor) {
        Field f;
        f.name = table.mid(at, 11);
        f.name.truncate(f.name.indexOf('\0') < 0 ? f.name.size() : f.name.indexOf('\0'));
        f.name = f.name.trimmed().toUpper();
        f.type = table[at + 11];
        f.length = static_cast<unsigned char>(table[at + 16]);
        if (f.type == 'C')
            f.length += 256 * static_cast<unsigned char>(table[at + 17]);  // long text fields
        f.offset = offset;
        offset += f.length;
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
    nameField_ = find([](const QByteArray& n) { return n == "NAME" || n == "NOME"; });
    if (nameField_ < 0)
        nameField_ = find([](const QByteArray& n) { return n.contains("NAME") || n.contains("NOME"); });
    if (nameField_ < 0)
        nameField_ = find([](const QByteArray&) { return true; });

    codePageName_ = DbfCodePageName(path, head.size() > 29 ? header[29] : 0);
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
    const std::int64_t offset = headerLength_ + static_cast<std::int64_t>(r) * recordLength_;
    if (offset >= fileSize_)
        return false;
    QFile file(QFile::decodeName(path_));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return false;
    bytes = file.read(std::min(recordLength_, MaxRead));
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
    QFile file(QFile::decodeName(path_));
    if (offset >= fileSize_ || !file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return false;
    QByteArray bytes = file.read(f.length);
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
        if (const auto m = latin.match(cpg); m.hasMatch())
            return QStringLiteral("ISO-8859-") + m.captured(1);
        if (const auto m = digits.match(cpg); m.hasMatch()) {
            const int number = m.captured(1).toInt();
            if (number >= 1250 && number <= 1258)
                return QStringLiteral("windows-%1").arg(number);
            return QStringLiteral("IBM%1").arg(number);
        }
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
    static const QRegularExpression utm(QStringLiteral("UTM[ _]*zone[ _]*(\\d{1,2})\\s*([NS])(?![A-Za-z0-9])"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = utm.match(QString::fromLatin1(text));
    if (!match.hasMatch())
        return false;
    const int number = match.captured(1).toInt();
    if (number < 1 || number > 60)
        return false;
    zone = number;
    north = match.captured(2).compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
    return true;
}
