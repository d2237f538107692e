#pragma once
// The texts a chart window shows about the point under the pointer: the
// position line (or its UTM form), range and bearing from a reference object,
// the local X/Y line and the caption naming the chart there. Distances and
// bearings follow the display settings at the moment of the call.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <vector>

#include "geo/Geopoint.h"

class GeoCanvas;
class ViewChart;

// What the shell decides for the readouts.
struct ReadoutOptions {
    QString RangeRefTag = QStringLiteral("0000"); // object whose range and bearing are read out
    bool CursorInUtm = false;
    bool XYDisplayOn = false;
    GeoPoint XYReferencePoint;
    QChar DecimalSeparator = QLatin1Char('.');
};

// The readouts at one screen point.
struct PointerReadouts {
    bool Converted = false;    // the point converts to a position (else nothing changes)
    bool ChartFound = false;   // a chart lies under the point: caption and position line made
    double Latitude = 0;       // WGS-84
    double Longitude = 0;
    QString RangeText;         // empty without the reference object
    QString BearingText;
    QString XYLine;            // empty unless the local X/Y display is on
    QString PositionLine;      // empty without a chart
    QString Caption;
    QString EditionText;
};

// Distance in nautical miles as displayed: " 1.25 M" (leading blank) or "1.25 M".
QString ReadoutDistanceText(double nm, bool leadingBlank = true);
// The rhumb bearing plus the magnetic declination, whole degrees 0..359.
int ShownBearing(const GeoPoint& from, const GeoPoint& to);
// " 045° T "
QString ReadoutBearingText(int bearing);
// The datum of a chart: its name when known, else its shift in seconds of
// arc, "?" without a chart.
QString ReadoutDatumText(const ViewChart* chart);
// The position line in degrees and minutes of the chart datum position.
QString PositionLineText(double chartLatitude, double chartLongitude, const QString& datum,
                         const QString& bearing, const QString& range);
// The UTM line of a WGS-84 position, labelled with that datum.
QString UtmLineText(double wgsLatitude, double wgsLongitude);
QString CaptionText(bool canZoomNative, const QString& halfHeight, const QString& chartId,
                    const QString& title);
// Every '.' replaced by the separator.
QString WithDecimalSeparator(QString text, QChar separator);

// Everything read out at the screen point (x, y) of the view: object
// positions convert with the datum shift on, the chart under the point is
// found as the view's own geometry (shift off).
PointerReadouts ReadoutsAt(const GeoCanvas& view, double x, double y, const ReadoutOptions& options);

// ---- texts drawn over a drawing in progress

// The rubber line's text, from the last vertex of the drawing to the pointer:
// its shown bearing and length, and in brackets the whole length with it once
// the drawing has length of its own. Empty for a drawing without vertices.
QString RubberLineText(const std::vector<GeoPoint>& vertices, const GeoPoint& pointer, QChar separator);
// "R = 1.25 M": the radius of the circle being drawn.
QString CircleRadiusText(double radiusNm, QChar separator);

// ---- the object under the pointer

// The hint of a target: name and MMSI, its time stamp and speed.
QString TargetHintText(const QString& name, quint32 mmsi, const QDateTime& time, double knots, QChar separator);

// The name of the object last found under the pointer. It stays after the
// pointer leaves the object until it is older than its lifetime, so that a
// name can still be read once the pointer has moved off a small symbol.
class NameReadout {
public:
    static constexpr qint64 LifetimeMs = 2000;
    // The object's description seen at the tick (milliseconds); an object
    // without one leaves no name. True when the shown name changed.
    bool Show(const QString& description, qint64 nowMs);
    // Drops the name once older than its lifetime; true when it did.
    bool Expire(qint64 nowMs);
    bool IsSet() const { return Set; }
    const QString& Text() const { return Name; }

private:
    bool Set = false;
    QString Name;
    qint64 ShownMs = 0;
};
