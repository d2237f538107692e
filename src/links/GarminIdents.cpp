/*
 * Makes a blank-padded identifier from a name, lets a number replace its end while it is taken,
 * and remembers the result by key.
 */
#include "links/GarminIdents.h"

#include "links/GarminRecords.h"

#include <vector>

namespace garmin {

QString GarminIdents::IdentFor(long long key, const QString& name)
{
    if (const auto found = byKey_.find(key); found != byKey_.end())
        return found->second;
    // The letters of the whole name first, then the cut: "Boia 10" is BOIA10.
    std::vector<std::uint8_t> field(static_cast<std::size_t>(name.size() + width_), ' ');
    CopyGarminText(field.data(), name, static_cast<int>(field.size()));
    QString base = QString::fromLatin1(reinterpret_cast<const char*>(field.data()), width_).trimmed();
    const auto padded = [this](const QString& s) { return s.leftJustified(width_, QChar(' '), true); };
    QString ident = padded(base);
    // Kept per base, so the next waypoint of that base goes on from the last number tried.
    long long& n = nextNumber_[base];
    while (used_.count(ident) != 0) {
        const QString number = QString::number(++n);
        // At width 6, a taken BOIA10 becomes BOIA1 + 1 = BOIA11, then BOIA12.
        ident = padded(base.left(width_ - number.size()).trimmed() + number);
    }
    used_.insert(ident);
    byKey_[key] = ident;
    return ident;
}

} // namespace garmin
