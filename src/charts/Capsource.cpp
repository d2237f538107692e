/*
 * Reads what a CAP chart receives from companion files found by swapping the chart path's
 * extension, and converts the row index from and to its byte layout. Both readers go the same way:
 * a companion that does not exist gives None, one that cannot be opened within its size limit
 * gives Failed. Index bytes pass through ParseRowIndex, which takes them only when their length
 * matches the counts they announce; EncodeRowIndex writes the same layout.
 */
#include "charts/Capsource.h"

#include "charts/Kapformat.h"
#include "platform/Files.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <cstring>

namespace {

// Longest received header taken.
constexpr qint64 MaxHeaderText = 1 << 20;

QString Beside(const QString& capPath, const char* extension)
{
    const QString normal = NormalizeSeparators(capPath);
    const qsizetype slash = normal.lastIndexOf(QLatin1Char('/'));
    // A dot counts as the start of an extension only after the last slash: "/a.b/chart" keeps its
    // whole name and becomes "/a.b/chart.cah".
    const qsizetype dot = normal.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? normal.left(dot) : normal;
    return ResolvePath(stem + QLatin1String(extension));
}

std::uint32_t Le32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

CapProvider::Result CapFileProvider::ReceivedHeader(const QString& capPath, QByteArray& text)
{
    const QString path = Beside(capPath, ".cah");
    if (!FileExists(path))
        return Result::None;
    QFile f;
    if (OpenUserFile(path, MaxHeaderText, f) != FileCheck::Ok)
        return Result::Failed;
    text = f.readAll();
    // Added after the read, so even an empty file yields the terminated text the interface
    // promises.
    text.append('\x1A');
    text.append('\0');
    return Result::Ready;
}

CapProvider::Result CapFileProvider::ReceivedRowIndex(const QString& capPath, CapRowIndex& index)
{
    const QString path = Beside(capPath, ".cai");
    if (!FileExists(path))
        return Result::None;
    QFile f;
    // The size of the largest index allowed; computed in 64 bits because 4096 * 1048576 is 2^32.
    const qint64 limit = 12 + 4LL * (MaxRows + 1) + static_cast<qint64>(MaxHeadLength) * MaxRows;
    if (OpenUserFile(path, limit, f) != FileCheck::Ok)
        return Result::Failed;
    return ParseRowIndex(f.readAll(), index) ? Result::Ready : Result::Failed;
}

bool CapFileProvider::ParseRowIndex(const QByteArray& bytes, CapRowIndex& index)
{
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "CAPI", 4) != 0)
        return false;
    const std::uint32_t k = Le32(bytes.constData() + 4), n = Le32(bytes.constData() + 8);
    // At least two entries means one row and the end of the raster, so n - 1 below cannot wrap.
    if (k > static_cast<std::uint32_t>(MaxHeadLength) || n < 2 || n > MaxRows + 1)
        return false;
    // With k = 2 and n = 3 this is 12 + 12 + 4 = 28 bytes.
    const qint64 expected = 12 + 4LL * n + static_cast<qint64>(k) * (n - 1);
    if (bytes.size() != expected)
        return false;
    // The caller's index is first written here, after the checks, so refused bytes leave it as it
    // was.
    index.headLength = static_cast<int>(k);
    index.offsets.resize(n);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + 12;
    for (std::uint32_t i = 0; i < n; ++i)
        index.offsets[i] = KapBigEndian32(p + 4 * i);
    index.heads = bytes.mid(12 + 4LL * n);
    return true;
}

QByteArray CapFileProvider::EncodeRowIndex(const CapRowIndex& index)
{
    QByteArray b("CAPI");
    const std::uint32_t k = static_cast<std::uint32_t>(index.headLength);
    const std::uint32_t n = static_cast<std::uint32_t>(index.offsets.size());
    b.append(reinterpret_cast<const char*>(&k), 4);
    b.append(reinterpret_cast<const char*>(&n), 4);
    for (std::uint32_t v : index.offsets) {
        const char be[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        b.append(be, 4);
    }
    b.append(index.heads);
    return b;
}

CapProvider& DefaultCapProvider()
{
    static CapFileProvider provider;
    return provider;
}
