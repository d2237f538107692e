/*
 * Turns names into the short byte strings a unit stores and gives each waypoint of a transfer one
 * that differs from the rest. The constructor gathers the waypoints, then reserves all their cut
 * names, and only then hands out idents, numbering those that clash. Ident afterwards looks a
 * waypoint up by its address, so callers must ask with the same objects they passed in.
 */
#include "links/UploadIdents.h"

#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Text.h"

#include <set>
#include <vector>

namespace {

bool SentenceBreaking(QChar c)
{
    const char16_t u = c.unicode();
    // The test is on Unicode, before conversion: U+0080 to U+009F are controls there, while the
    // euro sign, U+20AC, passes although its Windows-1252 byte is 0x80.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
        return true;
    switch (u) {
    case u',': case u'*': case u'$': case u'!': case u'\\': case u'^': case u'~':
        return true;
    default:
        return false;
    }
}

QByteArray WithoutTrailingBlanks(QByteArray text)
{
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

} // namespace

QByteArray UploadField(const QString& text, int width)
{
    // Upper-casing can lengthen a text ("ß" becomes "SS"), so it must come before the cut to
    // width.
    QString upper = text.toUpper();
    for (QChar& c : upper)
        if (SentenceBreaking(c))
            c = QLatin1Char('-');
    return ToCp1252(TruncateCp1252(upper, width < 0 ? 0 : width));
}

QByteArray PaddedField(const QByteArray& field, int width)
{
    QByteArray out = field;
    while (out.size() < width)
        out.append(' ');
    return out;
}

UploadIdents::UploadIdents(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes, int width)
{
    std::vector<const WayPoint*> order;
    auto take = [&](const WayPoint* w) {
        // emplace reports false for a waypoint already seen, so one used by several routes is
        // taken once. order keeps the sequence, which the unordered map would lose.
        if (w && idents_.emplace(w, QByteArray()).second)
            order.push_back(w);
    };
    for (int i = 0; i < waypoints.Count(); ++i)
        take(waypoints.GetAt(i));
    for (int r = 0; r < routes.Count(); ++r)
        if (const Route* route = routes.GetAt(r))
            for (int i = 0; i < route->WaypointCount(); ++i)
                take(route->WaypointAt(i));

    // Every natural ident is reserved first, so that a numbered one never
    // takes the name of a waypoint that comes later.
    std::vector<QByteArray> natural;
    // taken holds names reserved or handed out, given only those already assigned; a natural name
    // is in taken from the start, so given is what tells whether an earlier waypoint has used it.
    std::set<QByteArray> taken;
    for (const WayPoint* w : order) {
        natural.push_back(WithoutTrailingBlanks(UploadField(w->GetName(), width)));
        taken.insert(natural.back());
    }
    std::set<QByteArray> given;
    for (std::size_t i = 0; i < order.size(); ++i) {
        QByteArray ident = natural[i];
        // With width 6, "Boia 1" and "Boia 10" both cut to "BOIA 1". The first keeps it; the
        // second is shortened to five bytes, loses its trailing blank and becomes "BOIA1". An
        // empty name becomes just a number.
        if (ident.isEmpty() || given.count(ident)) {
            for (long long n = 1;; ++n) {
                const QByteArray suffix = QByteArray::number(n);
                const QByteArray candidate =
                    WithoutTrailingBlanks(natural[i].left(width - suffix.size())) + suffix;
                if (!taken.count(candidate)) {
                    ident = candidate;
                    taken.insert(candidate);
                    break;
                }
            }
        }
        given.insert(ident);
        idents_[order[i]] = ident;
    }
}

QByteArray UploadIdents::Ident(const WayPoint* waypoint) const
{
    const auto it = idents_.find(waypoint);
    return it == idents_.end() ? QByteArray() : it->second;
}
