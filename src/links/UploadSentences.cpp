/*
 * Builds the bytes of waypoint and route sentences for two kinds of receiver. UploadPositionOf
 * prepares the coordinate fields that both waypoint builders join, and both route builders hand
 * RouteParts two functions, one for a part's head and one for each name. The NMEA builders close
 * the body with "*" and call AppendChecksum last, since a later change to the bytes would make the
 * digits wrong.
 */
#include "links/UploadSentences.h"

#include "config/DegreesMinutes.h"
#include "geo/Geopoint.h"
#include "links/Sentence.h"
#include "links/UploadIdents.h"

#include <string_view>

namespace {

// The compact text "2210888S" as the field "2210.888" and its letter.
void SplitCompact(const QString& compact, QByteArray& field, char& letter)
{
    // The point goes before the last three digits, matching the 3 that UploadPositionOf passes to
    // FormatCompact. Empty text gives an empty field and a blank letter, and three digits or fewer
    // get no point.
    QByteArray text = compact.toLatin1();
    letter = text.isEmpty() ? ' ' : text.back();
    text.chop(1);
    if (text.size() > 3)
        text.insert(text.size() - 3, '.');
    field = text;
}

QByteArray TwoDigits(int number)
{
    QByteArray text = QByteArray::number(number);
    // 7 becomes "07", while 12 and 123 stay as they are; a negative number keeps its plain form.
    if (number >= 0 && text.size() < 2)
        text.prepend('0');
    return text;
}

QByteArray RoutePartHead(const char* address, int parts, int part, char kind)
{
    return QByteArray(address) + ',' + QByteArray::number(parts) + ',' + QByteArray::number(part) + ','
           + kind + ',';
}

// The parts of a route of perPart names each: every part begins with its
// head (number of parts, part number from 1) and goes on with its names.
template <class Head, class Name>
std::vector<QByteArray> RouteParts(const std::vector<QByteArray>& idents, int perPart, Head head, Name name)
{
    std::vector<QByteArray> parts;
    const int count = static_cast<int>(idents.size());
    // Rounds up, because each head states the total before the later parts exist: 17 names at 8
    // per part give (17 + 7) / 8 = 3.
    const int total = (count + perPart - 1) / perPart;
    for (int i = 0; i < count; ++i) {
        // True at i = 0 as well, so parts.back() below has a part to add to.
        if (i % perPart == 0)
            parts.push_back(head(total, static_cast<int>(parts.size()) + 1));
        parts.back() += name(idents[static_cast<std::size_t>(i)]);
    }
    return parts;
}

} // namespace

QByteArray AppendChecksum(const QByteArray& sentence)
{
    std::string_view body(sentence.constData(), static_cast<std::size_t>(sentence.size()));
    // Only the view is trimmed: the checksum leaves out "$" and "*", but the returned sentence
    // keeps both.
    if (!body.empty() && body.front() == '$')
        body.remove_prefix(1);
    if (!body.empty() && body.back() == '*')
        body.remove_suffix(1);
    return sentence + QByteArray::fromStdString(NmeaChecksum(body));
}

UploadPosition UploadPositionOf(double latitude, double longitude)
{
    UploadPosition out;
    QString lat;
    QString lon;
    {
        // This object is not read; what counts is its lifetime, which covers both FormatCompact
        // calls and ends with the block. Without it the text would follow the display setting, and
        // SplitCompact would put the point in the wrong place.
        const DegreesMinutes minutes;
        Latitude(latitude).FormatCompact(lat, 3);
        Longitude(longitude).FormatCompact(lon, 3);
    }
    SplitCompact(lat, out.latitude, out.northSouth);
    SplitCompact(lon, out.longitude, out.eastWest);
    return out;
}

QByteArray FurunoWaypointSentence(const UploadPosition& p, const QByteArray& ident, const QByteArray& comment)
{
    // PaddedField does not shorten, so each text is cut first; together the two steps give exactly
    // 6 and 16 bytes.
    return "$PFEC,GPwpl," + p.latitude + ',' + p.northSouth + ',' + p.longitude + ',' + p.eastWest + ','
           + PaddedField(ident.left(kUploadIdentWidth), kUploadIdentWidth) + ",,@r"
           + PaddedField(comment.left(kFurunoCommentWidth), kFurunoCommentWidth) + ",A,,,,";
}

std::vector<QByteArray> FurunoRouteParts(int routeNumber, const std::vector<QByteArray>& idents)
{
    // Nine idents of route 3 give two parts, starting "$GPRTE,2,1,C,03" and "$GPRTE,2,2,C,03"; the
    // second carries one name.
    return RouteParts(idents, kFurunoNamesPerPart, [&](int total, int part) {
        return RoutePartHead("$GPRTE", total, part, 'C') + TwoDigits(routeNumber);
    }, [](const QByteArray& ident) {
        return ", " + PaddedField(ident.left(kUploadIdentWidth), kUploadIdentWidth);
    });
}

QByteArray FurunoRouteNameSentence(int routeNumber, const QByteArray& routeName)
{
    return "$PFEC,GPrtc," + TwoDigits(routeNumber) + ',' + routeName.left(kUploadRouteNameWidth);
}

QByteArray FurunoEndSentence()
{
    return "$PFEC,GPxfr,CTL,E";
}

QByteArray NmeaWaypointSentence(const UploadPosition& p, const QByteArray& ident)
{
    // Unlike the Furuno sentence, the ident is not padded here.
    return AppendChecksum("$GPWPL," + p.latitude + ',' + p.northSouth + ',' + p.longitude + ',' + p.eastWest
                          + ',' + ident.left(kUploadIdentWidth) + '*');
}

std::vector<QByteArray> NmeaRouteParts(const QByteArray& routeName, const std::vector<QByteArray>& idents)
{
    // The route name is repeated in the head of each part. Three idents give two parts, the second
    // with a single name.
    std::vector<QByteArray> parts = RouteParts(idents, kNmeaNamesPerPart, [&](int total, int part) {
        return RoutePartHead("$GPRTE", total, part, 'c') + routeName.left(kUploadRouteNameWidth);
    }, [](const QByteArray& ident) { return ',' + ident.left(kUploadIdentWidth); });
    // The checksum has to wait until RouteParts has added all the names to a part.
    for (QByteArray& part : parts)
        part = AppendChecksum(part + '*');
    return parts;
}
