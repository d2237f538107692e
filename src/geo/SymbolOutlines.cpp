#include "geo/SymbolOutlines.h"

#include "geo/Geoobject.h"
#include "platform/FileSignature.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QHash>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

constexpr int kMaxFiles = 16;
// How long a file and folder found settled are taken as unchanged: a fleet
// of new targets asks for the same outline thousands of times a second, and
// looking at the disk for each cost a fifth of creating a target. The file
// is edited by hand outside the program, so a second's delay goes unseen.
constexpr qint64 kRecheckMs = 1000;

// A file's signature, or none for a file not found (its appearing changes its folder).
std::optional<FileSignature> StampOf(const QString& path)
{
    FileSignature signature;
    if (!SignatureOfPath(path, signature))
        return std::nullopt;
    return signature;
}

bool Settled(const std::optional<FileSignature>& stamp)
{
    return !stamp || SignatureSettled(*stamp);
}

SymbolOutline ReadSymbolOutline(const QString& section, const QString& file)
{
    SymbolOutline symbol;
    symbol.fill = GetPrivateProfileString(section, QStringLiteral("Fill"), QString(), 2, file)
                      .startsWith(QLatin1Char('T'));
    symbol.colour = GetPrivateProfileString(section, QStringLiteral("Color"), QString(), 19, file);
    if (symbol.colour.isEmpty())
        symbol.colour = QStringLiteral("255255255");
    // a count out of reason is taken as the most a symbol may have
    const int count = std::clamp(GetPrivateProfileInt(section, QStringLiteral("NumPoints"), 0, file), 0,
                                 GeoObject::MaxSymbolPoints);
    symbol.points.reserve(static_cast<size_t>(count));
    constexpr int far = GeoObject::MaxSymbolCoordinate;
    for (int i = 0; i < count; ++i) {
        const int x = std::clamp(GetPrivateProfileInt(section, QStringLiteral("p%1X").arg(i), 0, file), -far, far);
        const int y = std::clamp(GetPrivateProfileInt(section, QStringLiteral("p%1Y").arg(i), 0, file), -far, far);
        symbol.points.emplace_back(x, y);
    }
    if (symbol.points.empty())
        return symbol;
    const auto [minX, maxX] = std::minmax_element(symbol.points.begin(), symbol.points.end(),
                                                  [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
    const auto [minY, maxY] = std::minmax_element(symbol.points.begin(), symbol.points.end(),
                                                  [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    symbol.width = std::abs(maxX->x() - minX->x());
    symbol.height = std::abs(maxY->y() - minY->y());
    return symbol;
}

class OutlineCache
{
public:
    SymbolOutline Get(const QString& section, const QString& file)
    {
        std::lock_guard lock(mutex_);
        if (files_.size() >= kMaxFiles && !files_.contains(file))
            files_.clear();
        Entry& entry = files_[file];
        const qint64 now = MonotonicMs();
        if (entry.settled && now >= entry.checkedMs && now - entry.checkedMs < kRecheckMs) {
            if (const auto it = entry.sections.constFind(section); it != entry.sections.cend())
                return *it;
        }
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        const std::optional<FileSignature> folder = StampOf(slash < 0 ? QStringLiteral(".") : file.left(std::max<qsizetype>(slash, 1)));
        if (!(folder == entry.folder) || !Settled(folder)) {
            // a file added, removed or renamed: which one the name finds may differ
            entry.folder = folder;
            entry.resolved = ResolvePath(file);
            entry.sections.clear();
        }
        const std::optional<FileSignature> stamp = StampOf(entry.resolved);
        if (!(stamp == entry.file)) {
            entry.file = stamp;
            entry.sections.clear();
        }
        if (const auto it = entry.sections.constFind(section); it != entry.sections.cend()) {
            entry.settled = true;
            entry.checkedMs = now;
            return *it;
        }
        SymbolOutline symbol = ReadSymbolOutline(section, file);
        entry.settled = Settled(folder) && Settled(stamp);
        entry.checkedMs = now;
        if (entry.settled)
            entry.sections.insert(section, symbol);
        return symbol;
    }

private:
    struct Entry {
        std::optional<FileSignature> folder;
        QString resolved;
        std::optional<FileSignature> file;
        QHash<QString, SymbolOutline> sections;
        // The file and its folder were settled when last compared, at that time.
        bool settled = false;
        qint64 checkedMs = 0;
    };
    std::mutex mutex_;
    QHash<QString, Entry> files_;
};

} // namespace

SymbolOutline SymbolOutlineOf(const QString& section, const QString& file)
{
    static OutlineCache cache;
    return cache.Get(section, file);
}
