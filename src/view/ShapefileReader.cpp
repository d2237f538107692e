#include "view/ShapefileReader.h"

#include "geo/Bufferedfile.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QFile>
#include <QRegularExpression>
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
    QFile file(ResolvePath(NormalizeSeparators(path)));
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    unsigned char header[12];
    if (file.read(reinterpret_cast<char*>(header), sizeof header) != sizeof header)
        return false;
    path_ = QFile::encodeName(file.fileName());
    fileSize_ = file.size();
    recordCount_ = qFromLittleEndian<quint32>(header + 4);
    headerLength_ = qFromLittleEndian<quint16>(header + 8);
    recordLength_ = qFromLittleEndian<quint16>(header + 10);
    open_ = true;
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

bool CodePageIsUtf8(const QString& path)
{
    const QByteArray name = CompanionText(path, QStringLiteral("cpg")).trimmed().toUpper();
    return name == "UTF-8" || name == "UTF8" || name == "65001";
}

QString DbfNameText(const QByteArray& bytes, bool utf8)
{
    constexpr qsizetype MaxNameBytes = 80;
    QByteArray text = bytes;
    const qsizetype nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    if (!utf8)
        return FromCp1252(text.left(MaxNameBytes));
    const std::string_view whole(text.constData(), static_cast<size_t>(text.size()));
    const std::string_view cut = TruncateUtf8(whole, MaxNameBytes);
    return QString::fromUtf8(cut.data(), static_cast<qsizetype>(cut.size()));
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
