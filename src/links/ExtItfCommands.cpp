/*
 * Turns each received line into calls on the host or the active chart view. HandleLine first
 * separates raw sentences from object lines, parses the latter into ExtItfFields and picks a
 * handler by object and command. The handlers check ranges and presence before they call out, and
 * a line that fails a check is dropped without a reply. No state is kept between lines; Finish
 * refreshes the windows once after a group of them.
 */
#include "links/ExtItfCommands.h"

#include "links/ExtItfFields.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "platform/Clock.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Object names match in any letter case, while commands are compared exactly: "nave" is accepted
// as NAVE, but "cria" is not CRIA.
bool SameText(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The limits themselves are allowed. A NaN fails both comparisons and so counts as off the earth.
bool OnEarth(double latitude, double longitude)
{
    return std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180;
}

// Keeps three decimals: 12.34567 becomes 12345.67, rounds to 12346 and returns 12.346.
double Round3(double value)
{
    return std::round(value * 1000) / 1000;
}

} // namespace

bool ExtItfCommands::NetworkGps()
{
    if (host_.OwnPositionMode() != kGpsMode)
        return false;
    const std::string port = host_.GpsSerialPort();
    return SameText(port, "TCPIP") || SameText(port, "EXT");
}

void ExtItfCommands::HandleLine(std::string_view line)
{
    if (line.empty())
        return;
    // Sentences are taken out before parsing because they are not made of key=value fields.
    if (line.front() == '$' || line.front() == '!') {
        Sentence(line);
        return;
    }
    const ExtItfFields f = ExtItfFields::Parse(line);
    // The own ship is served before the view is looked up, so a fix is applied even with no chart
    // window active.
    if (SameText(f.Object, "NAVE")) {
        if (f.Command.empty())
            Own(f);
        return;
    }
    // a line of no known object costs no more than its parse
    static constexpr std::string_view kViewObjects[] = {"ALVO", "ARPA", "RASTRO", "WPT", "AREA", "CARTA"};
    if (std::none_of(std::begin(kViewObjects), std::end(kViewObjects),
                     [&f](std::string_view object) { return SameText(f.Object, object); }))
        return;
    ExtItfView* view = host_.ActiveView();
    if (!view)
        return;
    if (SameText(f.Object, "ALVO") || SameText(f.Object, "ARPA")) {
        if (f.Command.empty() || f.Command == "CRIA")
            Target(f);
    } else if (SameText(f.Object, "RASTRO")) {
        if (f.Command == "CARREGA" && !f.Name.empty())
            view->LoadTrack(f.Name);
    } else if (SameText(f.Object, "WPT")) {
        if (f.Command == "CARREGA" && !f.Name.empty())
            view->LoadWaypoints(f.Name);
    } else if (SameText(f.Object, "AREA")) {
        // An empty command edits a zone that exists; only CRIA makes one.
        if (f.Command.empty())
            Zone(*view, f);
        else if (f.Command == "CRIA")
            CreateZone(*view, f);
    } else if (SameText(f.Object, "CARTA")) {
        if (f.Command == "CARREGA" && !f.Name.empty())
            view->OpenCatalogChart(f.Name);
        else if (f.Command == "CENTRA" && f.Latitude && f.Longitude && OnEarth(*f.Latitude, *f.Longitude))
            view->GoToPosition(*f.Latitude, *f.Longitude);
    }
}

void ExtItfCommands::Sentence(std::string_view line)
{
    Nmea* nmea = host_.NmeaInput();
    if (!nmea)
        return;
    // The address lies between the start character and the first comma or star: "!AIVDM,1,1" gives
    // "AIVDM". With neither present the whole rest is the address.
    std::string_view address = line.substr(1);
    address = address.substr(0, address.find_first_of(",*"));
    // AIS from the companion is wanted whatever the position source; a fix
    // only when the network is the GPS
    if (KindOfAddress(address) == KIND_VDM || NetworkGps())
        nmea->FeedSentence(std::string(line));
}

void ExtItfCommands::Own(const ExtItfFields& f)
{
    // Dead reckoning after a GPS loss also lets the fix in, though the mode is then no longer the
    // GPS one.
    if (host_.OwnPositionMode() != kGpsMode && !host_.GpsLossDeadReckoning())
        return;
    std::optional<std::pair<double, double>> position;
    if (f.Latitude && f.Longitude && OnEarth(*f.Latitude, *f.Longitude))
        position = std::make_pair(*f.Latitude, *f.Longitude);
    // An absent GPSVALID parses as "A" and so counts as valid. A missing position, speed or course
    // stays absent, but a missing variation becomes 0.
    host_.ApplyGpsFix(f.GpsValid.starts_with('A'), position, f.Speed, f.Course, f.Variation.value_or(0.0));
    // data came: the no-data watch reads the input's tick
    if (Nmea* nmea = host_.NmeaInput())
        nmea->LastFixTick = MonotonicMs();
}

// Creates the named target or updates it, applying only the fields the line carries. An ARPA line
// first has its offsets turned into a position, after which both kinds of target share the same
// path.
void ExtItfCommands::Target(const ExtItfFields& f)
{
    ExtItfView* view = host_.ActiveView();
    if (!view || f.Name.empty())
        return;
    std::optional<double> latitude = f.Latitude, longitude = f.Longitude;
    if (SameText(f.Object, "ARPA")) {
        // offsets from the own ship: north in degrees, east as an arc turned
        // into longitude at the mean latitude
        if (!f.DeltaLatitude || !f.DeltaLongitude)
            return;
        double lat0 = 0, lon0 = 0;
        host_.OwnPosition(lat0, lon0);
        // With the own ship at 59.5, 179.9 and offsets of 1 and 0.1, lat is 60.5, the mean
        // latitude 60 and its cosine 0.5. The longitude offset becomes 0.2, giving 180.1, which
        // wraps to -179.9.
        const double lat = Round3(lat0 + *f.DeltaLatitude);
        const double cosine = std::cos((lat + lat0) / 2 * kPi / 180);
        // The negated test also rejects NaN. Near a pole the cosine approaches zero and the
        // division below would blow up.
        if (!(std::fabs(lat) <= 90) || cosine < 1e-9)
            return;
        double lon = lon0 + *f.DeltaLongitude / cosine;
        lon = std::remainder(lon, 360.0);
        latitude = lat;
        longitude = Round3(lon);
    }
    // For an existing target a missing or impossible position only skips the move; time, speed and
    // course are still applied.
    const bool position = latitude && longitude && OnEarth(*latitude, *longitude);
    if (!view->HasTarget(f.Name)) {
        // a target needs a place to be
        if (!position)
            return;
        view->AddTarget(f.Name, *latitude, *longitude, f.Course.value_or(0.0), f.Speed.value_or(0.0));
        // The view may not have created the target, so it is looked up again before the setters
        // use its name.
        if (!view->HasTarget(f.Name))
            return;
    } else if (position) {
        view->MoveTarget(f.Name, *latitude, *longitude);
    }
    const std::string time = ExtItfTimeText(f.Date, f.Time);
    if (!time.empty())
        view->SetTargetTime(f.Name, time);
    if (f.Speed)
        view->SetTargetSpeed(f.Name, *f.Speed);
    if (f.Course)
        view->SetTargetCourse(f.Name, *f.Course);
}

// Edits an existing zone; an unknown name does nothing. A circle takes a centre, a radius or both,
// a polygon one vertex per line.
void ExtItfCommands::Zone(ExtItfView& view, const ExtItfFields& f)
{
    int count = 0;
    const ExtItfView::ZoneKind kind = view.FindZone(f.Name, count);
    const bool position = f.Latitude && f.Longitude && OnEarth(*f.Latitude, *f.Longitude);
    if (kind == ExtItfView::ZoneKind::Circle) {
        std::optional<std::pair<double, double>> centre;
        if (position)
            centre = std::make_pair(*f.Latitude, *f.Longitude);
        std::optional<double> radius;
        // A zero or negative radius is treated as absent, so the same line can still move the
        // centre.
        if (f.Radius && *f.Radius > 0)
            radius = f.Radius;
        if (centre || radius)
            view.SetZoneCircle(f.Name, centre, radius);
    } else if (kind == ExtItfView::ZoneKind::Polygon) {
        if (!position || !f.Number)
            return;
        const double index = *f.Number;
        // The index is zero-based and must be whole: with 4 vertices 0 to 3 pass, while 4 and 2.5
        // are refused. The check comes before the cast to int.
        if (index != std::floor(index) || index < 0 || index >= count)
            return;
        view.SetZoneVertex(f.Name, static_cast<int>(index), *f.Latitude, *f.Longitude);
    }
}

void ExtItfCommands::CreateZone(ExtItfView& view, const ExtItfFields& f)
{
    if (f.Name.empty())
        return;
    int count = 0;
    if (view.FindZone(f.Name, count) != ExtItfView::ZoneKind::None)
        return;  // one zone per name: a repeated creation never makes a twin
    // The mere presence of a radius selects a circle. If its data is bad the line ends here and
    // does not fall through to the polygon.
    if (f.Radius) {
        if (!(*f.Radius > 0) || !f.Latitude || !f.Longitude || !OnEarth(*f.Latitude, *f.Longitude))
            return;
        // centre and rim
        if (view.AddBlankZone(f.Name, 2))
            view.SetZoneCircle(f.Name, std::make_pair(*f.Latitude, *f.Longitude), *f.Radius);
        return;
    }
    if (!f.Number)
        return;
    const double n = *f.Number;
    // Bounded before the cast to int. The polygon starts blank, and later AREA lines with NUM
    // place its vertices one at a time.
    if (n != std::floor(n) || n < 1 || n > kMaxZoneVertices)
        return;
    view.AddBlankZone(f.Name, static_cast<int>(n));
}
