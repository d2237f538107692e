#pragma once
// The sentences that put waypoints and routes into a Furuno unit (its "$PFEC"
// sentences and a "$GPRTE" without checksum) or a plain NMEA receiver (WPL
// and RTE with checksum). Each is built as the bytes that go on the wire,
// without CR LF: names are already upload fields (UploadIdents.h), so the
// checksum covers exactly the bytes written.
#include <QByteArray>
#include <vector>

// Appends the two checksum digits to a sentence that ends in "*": the
// exclusive-or of the bytes after the leading "$" up to that "*".
QByteArray AppendChecksum(const QByteArray& sentence);

// A position as the sentences carry it: "ddmm.mmm", N or S, "dddmm.mmm", E or
// W, always in degrees and decimal minutes whatever the display setting.
struct UploadPosition
{
    QByteArray latitude;
    char northSouth = 'N';
    QByteArray longitude;
    char eastWest = 'E';
};
UploadPosition UploadPositionOf(double latitude, double longitude);

// Widths of the fields.
constexpr int kUploadIdentWidth = 6;
constexpr int kFurunoCommentWidth = 16;
constexpr int kUploadRouteNameWidth = 16;
// Names per route sentence.
constexpr int kFurunoNamesPerPart = 8;
constexpr int kNmeaNamesPerPart = 2;

// "$PFEC,GPwpl,...": ident and comment padded with blanks to their widths.
QByteArray FurunoWaypointSentence(const UploadPosition& position, const QByteArray& ident,
                                  const QByteArray& comment);
// The "$GPRTE,<parts>,<part>,C,<nn>" parts of a route, eight padded idents
// each; an empty list gives no part.
std::vector<QByteArray> FurunoRouteParts(int routeNumber, const std::vector<QByteArray>& idents);
// "$PFEC,GPrtc,<nn>,<name>".
QByteArray FurunoRouteNameSentence(int routeNumber, const QByteArray& routeName);
// The closing "$PFEC,GPxfr,CTL,E".
QByteArray FurunoEndSentence();

// "$GPWPL,...*hh".
QByteArray NmeaWaypointSentence(const UploadPosition& position, const QByteArray& ident);
// The "$GPRTE,<parts>,<part>,c,<name>,...*hh" parts of a route, two idents
// each; an empty list gives no part.
std::vector<QByteArray> NmeaRouteParts(const QByteArray& routeName, const std::vector<QByteArray>& idents);
