// Real AIS traffic against independent decodings: every log under ais/ of
// the data root with a reference beside it (a pipe-separated dump, echoed
// sentences followed by JSON, or a .json beside a .nmea), lined up with the
// reference by message type and MMSI; and every feed there decodes or is
// refused without a fault.
#include <gtest/gtest.h>

#include "AisTestSupport.h"
#include "TestSupport.h"
#include "traffic/Ais.h"
#include "traffic/AisStaticMessage.h"
#include "traffic/Target.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <optional>

namespace {

bool IsDecodedId(int id)
{
    return id == 1 || id == 2 || id == 3 || id == 4 || id == 5 || id == 9 || id == 11 || id == 18 ||
           id == 24;
}

bool IsReferenceFile(const QString& name)
{
    return name.endsWith(QLatin1String(".chk")) || name.endsWith(QLatin1String(".json"));
}

// The reference files beside a log: "<log>.*chk" (gpsd's dumps) and, for
// "<stem>.nmea", "<stem>.json".
QStringList ReferencesOf(const QFileInfo& log)
{
    QStringList references;
    const QDir dir = log.dir();
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        if (name.startsWith(log.fileName() + '.') && name.endsWith(QLatin1String("chk")))
            references << dir.filePath(name);
    }
    if (log.suffix() == QLatin1String("nmea") && dir.exists(log.completeBaseName() + ".json"))
        references << dir.filePath(log.completeBaseName() + ".json");
    return references;
}

QStringList FilesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// gpsd's pipe-separated dump (raw values) as the keys of its JSON.
QJsonObject FromPipeLine(const QString& line)
{
    const QStringList f = line.split('|');
    QJsonObject o;
    o["scaled"] = false;
    auto put = [&](const char* key, int index) {
        if (index < 0 || index >= f.size())
            return;
        bool ok = false;
        const double number = f[index].toDouble(&ok);
        if (ok && !f[index].startsWith(QLatin1String("0x")))
            o[key] = number;
        else
            o[key] = f[index];
    };
    put("type", 0);
    put("repeat", 1);
    put("mmsi", 2);
    const int type = f[0].toInt();
    const int last = static_cast<int>(f.size()) - 1;
    switch (type) {
    case 1:
    case 2:
    case 3:
        for (auto [key, i] : {std::pair{"status", 3}, {"turn", 4}, {"speed", 5}, {"accuracy", 6},
                              {"lon", 7}, {"lat", 8}, {"course", 9}, {"heading", 10}, {"second", 11}})
            put(key, i);
        put("raim", last - 1);
        break;
    case 4:
    case 11:
        for (auto [key, i] : {std::pair{"timestamp", 3}, {"accuracy", 4}, {"lon", 5}, {"lat", 6},
                              {"epfd", 7}})
            put(key, i);
        put("raim", last - 1);
        break;
    case 5:
        for (auto [key, i] : {std::pair{"imo", 3}, {"callsign", 5}, {"shipname", 6}, {"shiptype", 7},
                              {"to_bow", 8}, {"to_stern", 9}, {"to_port", 10}, {"to_starboard", 11},
                              {"epfd", 12}, {"eta", 13}, {"draught", 14}, {"destination", 15}})
            put(key, i);
        break;
    case 9:
        for (auto [key, i] : {std::pair{"alt", 3}, {"speed", 4}, {"accuracy", 5}, {"lon", 6},
                              {"lat", 7}, {"course", 8}})
            put(key, i);
        break;
    case 18:
        for (auto [key, i] : {std::pair{"speed", 4}, {"accuracy", 5}, {"lon", 6}, {"lat", 7},
                              {"course", 8}, {"heading", 9}, {"second", 10}})
            put(key, i);
        put("raim", last - 1);
        break;
    case 24:
        for (auto [key, i] : {std::pair{"shipname", 3}, {"shiptype", 4}, {"vendorid", 5},
                              {"callsign", 8}})
            put(key, i);
        if (f.size() == 10) {
            put("mothership_mmsi", 9);
        } else {
            for (auto [key, i] : {std::pair{"to_bow", 9}, {"to_stern", 10}, {"to_port", 11},
                                  {"to_starboard", 12}})
                put(key, i);
        }
        break;
    default:
        break;
    }
    return o;
}

// libais's own dictionaries name the fields differently from gpsd's JSON
// and always hold scaled values.
QJsonObject FromLibaisKeys(const QJsonObject& in)
{
    static const std::pair<const char*, const char*> names[] = {
        {"id", "type"}, {"x", "lon"}, {"y", "lat"}, {"sog", "speed"}, {"cog", "course"},
        {"true_heading", "heading"}, {"nav_status", "status"}, {"rot", "turn"},
        {"position_accuracy", "accuracy"}, {"name", "shipname"}, {"dim_a", "to_bow"},
        {"dim_b", "to_stern"}, {"dim_c", "to_port"}, {"dim_d", "to_starboard"},
        {"type_and_cargo", "shiptype"}, {"vendor_id", "vendorid"}, {"imo_num", "imo"},
        {"fix_type", "epfd"},
    };
    QJsonObject out = in;
    out["scaled"] = true;
    for (const auto& [from, to] : names) {
        if (in.contains(QLatin1String(from))) {
            out.remove(QLatin1String(from));
            out[QLatin1String(to)] = in.value(QLatin1String(from));
        }
    }
    const int type = out.value("type").toInt();
    if (type == 4 || type == 11) {
        out["timestamp"] = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", in.value("year").toInt(),
                                             in.value("month").toInt(), in.value("day").toInt(),
                                             in.value("hour").toInt(), in.value("minute").toInt(),
                                             in.value("second").toInt());
        out.remove("second");
    } else if (in.contains("timestamp") && !in.value("timestamp").isString()) {
        out["second"] = in.value("timestamp");
    }
    return out;
}

std::vector<QJsonObject> ReadReference(const QString& path)
{
    std::vector<QJsonObject> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    static const QRegularExpression pipe(QStringLiteral("^\\d+\\|"));
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith('{')) {
            QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            if (o.contains("id") && !o.contains("type"))
                o = FromLibaisKeys(o);
            if (o.contains("type") && o.contains("mmsi"))
                records.push_back(o);
        } else if (pipe.match(line).hasMatch()) {
            records.push_back(FromPipeLine(line));
        }
    }
    return records;
}

std::optional<double> Number(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    if (v.isBool())
        return v.toBool() ? 1.0 : 0.0;
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

// One single-precision step at a value; a reference printed from floats is
// no closer than that (1.5e-5 degree beyond 128 degrees of longitude). libais
// divides the raw value as a float: at 161.88 degrees (raw -97128830, eight
// raw units to a float step) it prints -161.8813934 where the exact value is
// -161.8813833, 1.01e-5 apart.
double FloatStep(double value)
{
    const float f = static_cast<float>(std::fabs(value));
    return static_cast<double>(std::nextafter(f, 2 * f + 1)) - static_cast<double>(f);
}

// Compares one decoded message with one reference record.
class Checker
{
public:
    Checker(const QJsonObject& record, double positionTolerance)
        : r_(record), scaled_(record.value("scaled").toBool(true)), positionTolerance_(positionTolerance)
    {
    }

    // Some references write a field that is not available as JSON null: ours must then hold
    // that field's not-available value. True when the reference is null.
    bool NullReference(const char* key, double ours, std::optional<double> notAvailable)
    {
        if (!r_.value(QLatin1String(key)).isNull())
            return false;
        if (notAvailable) {
            EXPECT_EQ(ours, *notAvailable) << key << " is null in the reference";
        } else {
            ADD_FAILURE() << key << " is null in the reference, and the field has no not-available value";
        }
        return true;
    }

    void Exact(const char* key, double ours, std::optional<double> notAvailable = std::nullopt)
    {
        if (NullReference(key, ours, notAvailable))
            return;
        if (const auto ref = Number(r_, key)) {
            EXPECT_EQ(ours, *ref) << key;
        }
    }

    // Positions: 1/10000 minute raw, or degrees when scaled.
    void Position(const char* key, double degrees)
    {
        if (NullReference(key, degrees, std::strcmp(key, "lon") == 0 ? 181.0 : 91.0))
            return;
        const auto ref = Number(r_, key);
        if (!ref)
            return;
        if (scaled_)
            EXPECT_NEAR(degrees, *ref, std::max(positionTolerance_, FloatStep(*ref))) << key;
        else
            EXPECT_EQ(std::llround(degrees * 600000.0), std::llround(*ref)) << key;
    }

    // Speeds, courses and draughts: tenths raw, or the unit when scaled. notAvailable is our
    // value for a field that is not available (speed 1023, course 360).
    void Tenths(const char* key, double value, double notAvailableRaw = -1,
                std::optional<double> notAvailable = std::nullopt)
    {
        if (NullReference(key, value, notAvailable))
            return;
        const QJsonValue v = r_.value(QLatin1String(key));
        if (v.isString() && (v.toString() == "nan" || v.toString() == "fast")) {
            // The reference's words for the reserved values 1023 and 1022.
            EXPECT_EQ(value, v.toString() == "nan" ? notAvailableRaw : 102.2) << key;
            return;
        }
        const auto ref = Number(r_, key);
        if (!ref)
            return;
        if (scaled_ && value == notAvailableRaw && std::fabs(*ref * 10.0 - notAvailableRaw) < 0.5) {
            // The decoder delivers 1023.0 for a speed that is not available
            // where the reference scales the raw 1023 to 102.3.
            return;
        }
        if (scaled_)
            EXPECT_NEAR(value, *ref, 0.05) << key;
        else if (*ref == notAvailableRaw)
            EXPECT_EQ(value, notAvailableRaw) << key;
        else
            EXPECT_EQ(std::llround(value * 10.0), std::llround(*ref)) << key;
    }

    // Both end a text at its first '@' and drop the blanks before it; a
    // leading blank stays (gpsdecode keeps it, older references keep the
    // '@' and the blanks of the padding too).
    void Text(const char* key, const std::string& ours, bool available)
    {
        if (!r_.contains(QLatin1String(key)))
            return;
        QString ref = r_.value(QLatin1String(key)).toString();
        ref = ref.left(ref.indexOf('@') < 0 ? ref.size() : ref.indexOf('@'));
        while (ref.endsWith(QLatin1Char(' ')))
            ref.chop(1);
        const QString mine = QString::fromStdString(ours);
        EXPECT_FALSE(mine.endsWith('@') || mine.endsWith(' ')) << key;
        EXPECT_EQ(available, !mine.isEmpty()) << key;
        EXPECT_EQ(mine, ref) << key;
    }

    void RateOfTurn(const AisBits& bits, double ours, bool available)
    {
        const QJsonValue v = r_.value("turn");
        if (v.isUndefined())
            return;
        std::int32_t raw = 0;
        ASSERT_TRUE(AisDecoder::GetSigned(bits, 42, 49, raw));
        if (v.isNull()) {
            // not available, as some decoders write it
            EXPECT_EQ(raw, -128) << "turn is null in the reference";
            EXPECT_EQ(ours, -128.0) << "turn";
            EXPECT_FALSE(available) << "turn";
            return;
        }
        // The value follows the formula over the whole raw range, ±127
        // included (about ±720 degrees per minute, available), where the
        // reference only says "fastleft" or "fastright".
        if (raw == -128) {
            EXPECT_EQ(ours, -128.0);
            EXPECT_FALSE(available);
        } else {
            EXPECT_DOUBLE_EQ(ours, AisDecoder::RateOfTurnFromRaw(raw));
            EXPECT_TRUE(available);
        }
        if (v.isString()) {
            const QString s = v.toString();
            const int expected = s == "fastleft" ? -127 : s == "fastright" ? 127 : s == "nan" ? -128 : 999;
            EXPECT_EQ(raw, expected) << s.toStdString();
        } else if (scaled_) {
            // Printed in whole degrees per minute; a scaled number is never the not-available code.
            EXPECT_NE(raw, -128) << "a number in the reference where the rate of turn is not available";
            EXPECT_NEAR(ours, v.toDouble(), 0.5 + 1e-9) << "turn";
        } else {
            EXPECT_EQ(raw, v.toInt()) << "turn";
        }
    }

    void Timestamp(const AisMessageUtcReport& m)
    {
        static const QRegularExpression re(QStringLiteral("^(\\d+)-(\\d+)-(\\d+)T(\\d+):(\\d+):(\\d+)"));
        const QRegularExpressionMatch match = re.match(r_.value("timestamp").toString());
        if (!match.hasMatch())
            return;
        const std::uint32_t expected[] = {m.UtcYear, m.UtcMonth, m.UtcDay, m.UtcHour, m.UtcMinute, m.UtcSecond};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(match.captured(i + 1).toUInt(), expected[i]) << "timestamp part " << i;
    }

    void Eta(const AisMessage5ShipStaticAndVoyageRelated& m)
    {
        static const QRegularExpression re(QStringLiteral("^(\\d+)-(\\d+)T(\\d+):(\\d+)"));
        const QRegularExpressionMatch match = re.match(r_.value("eta").toString());
        if (match.hasMatch()) {
            EXPECT_EQ(match.captured(1).toUInt(), m.EtaMonth);
            EXPECT_EQ(match.captured(2).toUInt(), m.EtaDay);
            EXPECT_EQ(match.captured(3).toUInt(), m.EtaHour);
            EXPECT_EQ(match.captured(4).toUInt(), m.EtaMinute);
        }
        Exact("eta_month", m.EtaMonth);
        Exact("eta_day", m.EtaDay);
        Exact("eta_hour", m.EtaHour);
        Exact("eta_minute", m.EtaMinute);
    }

    void Dimensions(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
    {
        Exact("to_bow", a);
        Exact("to_stern", b);
        Exact("to_port", c);
        Exact("to_starboard", d);
    }

    bool Has(const char* key) const { return r_.contains(QLatin1String(key)); }

private:
    QJsonObject r_;
    bool scaled_;
    double positionTolerance_;
};

void Compare(const AisMessage& message, const AisBits& bits, int part, Checker& c)
{
    c.Exact("mmsi", message.Mmsi);
    if (const auto* m = dynamic_cast<const AisMessagePositionReport*>(&message)) {
        c.Exact("repeat", m->RepeatIndicator);
        if (m->MessageId != 18) {
            c.Exact("status", m->NavStatus);
            c.RateOfTurn(bits, m->RateOfTurn, m->RateOfTurnAvailable);
        }
        c.Tenths("speed", m->SpeedOverGround, 1023, 1023);
        c.Exact("accuracy", m->PositionAccuracy);
        c.Position("lon", m->Longitude);
        c.Position("lat", m->Latitude);
        c.Tenths("course", m->CourseOverGround, -1, 360);
        c.Exact("heading", m->TrueHeading, 511);
        c.Exact("second", m->TimeStamp, 60);
        c.Exact("raim", m->Raim);
    } else if (const auto* m = dynamic_cast<const AisMessageUtcReport*>(&message)) {
        c.Exact("repeat", m->RepeatIndicator);
        c.Timestamp(*m);
        c.Exact("accuracy", m->PositionAccuracy);
        c.Position("lon", m->Longitude);
        c.Position("lat", m->Latitude);
        c.Exact("epfd", m->EpfdType);
        c.Exact("raim", m->Raim);
    } else if (const auto* m = dynamic_cast<const AisMessage9StandardSARAircraftPositionReport*>(&message)) {
        c.Exact("repeat", m->RepeatIndicator);
        c.Exact("alt", m->Altitude, 4095);
        c.Exact("speed", m->SpeedOverGround, 1023); // whole knots, scaled or not
        c.Exact("accuracy", m->PositionAccuracy);
        c.Position("lon", m->Longitude);
        c.Position("lat", m->Latitude);
        c.Tenths("course", m->CourseOverGround);
    } else if (const auto* m = dynamic_cast<const AisMessage5ShipStaticAndVoyageRelated*>(&message)) {
        c.Exact("repeat", m->RepeatIndicator);
        c.Exact("imo", m->ImoNumber);
        c.Text("callsign", m->CallSign, m->CallSignAvailable);
        c.Text("shipname", m->Name, m->NameAvailable);
        c.Exact("shiptype", m->ShipType);
        c.Dimensions(m->DimensionA, m->DimensionB, m->DimensionC, m->DimensionD);
        c.Exact("epfd", m->EpfdType);
        c.Eta(*m);
        c.Tenths("draught", m->Draught);
        c.Text("destination", m->Destination, m->DestinationAvailable);
    } else if (const auto* m = dynamic_cast<const AisMessage24ClassBStaticData*>(&message)) {
        c.Exact("repeat", m->RepeatIndicator);
        if (part == 0) {
            c.Text("shipname", m->Name, m->NameAvailable);
        } else {
            c.Exact("shiptype", m->ShipType);
            c.Text("vendorid", m->VendorId, m->VendorIdAvailable);
            c.Text("callsign", m->CallSign, m->CallSignAvailable);
            if (c.Has("mothership_mmsi"))
                EXPECT_FALSE(m->LengthAvailable || m->BeamAvailable) << "auxiliary craft";
            else
                c.Dimensions(m->DimensionA, m->DimensionB, m->DimensionC, m->DimensionD);
        }
    } else {
        ADD_FAILURE() << "unexpected message class for id " << message.MessageId;
    }
}

struct Decoded
{
    aistest::LogPayload source;
    AisBits bits;
    int id = -1;
    std::uint32_t mmsi = 0;
    int repeat = -1;
    int part = -1; // message 24 only
    std::unique_ptr<AisMessage> message;
};

std::vector<Decoded> DecodeLog(const QString& path)
{
    std::vector<Decoded> decoded;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(path)) {
        Decoded d;
        d.source = p;
        const int length = static_cast<int>(p.payload.size());
        if (AisDecoder::DearmourPayload(p.payload.c_str(), length, d.bits, p.fillBits)) {
            std::uint32_t value = 0;
            if (AisDecoder::GetUnsigned(d.bits, 0, 5, value))
                d.id = static_cast<int>(value);
            if (AisDecoder::GetUnsigned(d.bits, 6, 7, value))
                d.repeat = static_cast<int>(value);
            if (AisDecoder::GetUnsigned(d.bits, 8, 37, value))
                d.mmsi = value;
            if (d.id == 24 && AisDecoder::GetUnsigned(d.bits, 38, 39, value))
                d.part = static_cast<int>(value);
        }
        d.message = Ais::DecodeMessage(p.payload.c_str(), length, p.fillBits);
        decoded.push_back(std::move(d));
    }
    return decoded;
}

// A merged message 24 record serves both parts; a record of one part only
// serves that part.
bool HoldsPart(const QJsonObject& record, int part)
{
    if (record.contains("part_num"))
        return record.value("part_num").toInt() == part;
    if (part == 0)
        return record.contains("shipname");
    for (const char* key : {"shiptype", "callsign", "vendorid", "to_bow", "mothership_mmsi"})
        if (record.contains(QLatin1String(key)))
            return true;
    return false;
}

// The decoder refuses what the reference may still print: a position report
// beyond 181 degrees of longitude, 91 of latitude or a course of 360.0, a
// message 5 under 70 characters, a message 24 of part 2 or 3.
bool RefusalIsPrescribed(const Decoded& d)
{
    switch (d.id) {
    case 1:
    case 2:
    case 3:
    case 18: {
        const int lonAt = d.id == 18 ? 57 : 61;
        std::int32_t lon = 0;
        std::int32_t lat = 0;
        std::uint32_t course = 0;
        if (!AisDecoder::GetSigned(d.bits, lonAt, lonAt + 27, lon) ||
            !AisDecoder::GetSigned(d.bits, lonAt + 28, lonAt + 54, lat) ||
            !AisDecoder::GetUnsigned(d.bits, lonAt + 55, lonAt + 66, course))
            return false;
        return std::abs(lon) > 181 * 600000 || std::abs(lat) > 91 * 600000 || course > 3600;
    }
    case 5:
        return d.bits.Characters() < AisMessage5ShipStaticAndVoyageRelated::MinCharacters;
    case 24:
        return d.part > 1;
    default:
        return false;
    }
}

// The target a message is copied into holds what the message decoded (which
// the reference has just confirmed), and nothing of what it did not.
void ExpectTargetHolds(const AisMessage& message)
{
    Target t;
    const bool copied = Ais::UpdateTarget(&message, &t);
    EXPECT_EQ(t.Mmsi, message.Mmsi);
    EXPECT_EQ(t.Identifier.toQString(), QString::number(message.Mmsi));
    if (const auto* m = dynamic_cast<const AisMessagePositionReport*>(&message)) {
        ASSERT_TRUE(copied);
        EXPECT_EQ(t.PositionValid, m->LatitudeAvailable && m->LongitudeAvailable);
        double lat = 0, lon = 0;
        ASSERT_TRUE(t.GetPositionDegrees(lat, lon));
        if (t.PositionValid) {
            EXPECT_NEAR(lat, std::clamp(m->Latitude, -89.9, 89.9), 1e-12);
            EXPECT_NEAR(lon, m->Longitude, 1e-12);
        } else {
            EXPECT_EQ(lat, 0.0); // the scratch target's position, untouched
        }
        EXPECT_EQ(t.CourseValid, m->CourseAvailable);
        EXPECT_EQ(t.GetCourse(), m->CourseAvailable ? m->CourseOverGround : 0.0);
        EXPECT_EQ(t.SpeedValid, m->SpeedAvailable);
        EXPECT_EQ(t.GetSpeed(), m->SpeedAvailable ? m->SpeedOverGround : 0.0);
        EXPECT_EQ(t.HeadingValid, m->HeadingAvailable);
        if (m->HeadingAvailable) {
            EXPECT_EQ(t.ReportedHeading(), m->TrueHeading);
        }
        EXPECT_EQ(t.RateOfTurnValid, m->RateOfTurnAvailable);
        if (m->RateOfTurnAvailable) {
            EXPECT_EQ(t.RateOfTurn, m->RateOfTurn);
        }
        EXPECT_EQ(t.NavStatusValid, m->NavStatusAvailable);
        EXPECT_EQ(t.NavStatus, m->NavStatusAvailable ? m->NavStatus : 15u);
        EXPECT_EQ(t.PositionAccuracy, m->PositionAccuracyAvailable ? m->PositionAccuracy : 0u);
        EXPECT_EQ(t.IsClassB, m->MessageId == 18);
    } else if (const auto* m = dynamic_cast<const AisMessage5ShipStaticAndVoyageRelated*>(&message)) {
        ASSERT_TRUE(copied);
        EXPECT_EQ(t.AisName, m->NameAvailable ? m->Name : std::string());
        EXPECT_EQ(t.CallSign, m->CallSignAvailable ? m->CallSign : std::string());
        EXPECT_EQ(t.Destination, m->DestinationAvailable ? m->Destination : std::string());
        EXPECT_EQ(t.ShipType, m->ShipTypeAvailable ? m->ShipType : 0u);
        EXPECT_EQ(t.ImoNumber, m->ImoAvailable ? m->ImoNumber : 0u);
        EXPECT_EQ(t.Draught, m->DraughtAvailable ? m->Draught : 0.0);
        EXPECT_EQ(t.DimensionA, m->DimensionA);
        EXPECT_EQ(t.DimensionD, m->DimensionD);
        EXPECT_EQ(t.Length, m->LengthAvailable && m->BeamAvailable ? m->Length : 0u);
        EXPECT_EQ(t.EtaMonth, m->EtaMonth);
        EXPECT_EQ(t.EtaDay, m->EtaDay);
        EXPECT_EQ(t.EtaHour, m->EtaHour);
        EXPECT_EQ(t.EtaMinute, m->EtaMinute);
    } else if (const auto* m = dynamic_cast<const AisMessage24ClassBStaticData*>(&message)) {
        EXPECT_EQ(copied, m->PartNumber <= 1);
        EXPECT_TRUE(t.IsClassB);
        if (m->PartNumber == 0) {
            EXPECT_EQ(t.AisName, m->NameAvailable ? m->Name : std::string());
        } else if (m->PartNumber == 1) {
            EXPECT_EQ(t.CallSign, m->CallSignAvailable ? m->CallSign : std::string());
            EXPECT_EQ(t.VendorId, m->VendorIdAvailable ? m->VendorId : std::string());
            EXPECT_EQ(t.ShipType, m->ShipTypeAvailable ? m->ShipType : 0u);
            EXPECT_EQ(t.Beam, m->LengthAvailable && m->BeamAvailable ? m->Beam : 0u);
        }
    } else {
        EXPECT_FALSE(copied);
    }
}

// How the reference joins the parts of message 24: each part A is kept by
// its MMSI, whatever its repeat indicator; a part B takes the earliest kept
// of its MMSI and makes a record of both with its own repeat indicator. A
// part B without one makes no record.
class PartAQueue
{
public:
    void Keep(std::uint32_t mmsi, std::size_t message) { kept_[mmsi].push_back(message); }
    std::optional<std::size_t> Take(std::uint32_t mmsi)
    {
        auto it = kept_.find(mmsi);
        if (it == kept_.end() || it->second.empty())
            return std::nullopt;
        const std::size_t message = it->second.front();
        it->second.pop_front();
        return message;
    }

private:
    std::map<std::uint32_t, std::deque<std::size_t>> kept_;
};

void CheckPairedName(const Decoded& a, const QJsonObject& record)
{
    SCOPED_TRACE(QStringLiteral("part A at line %1").arg(a.source.line).toStdString());
    const auto* m = dynamic_cast<const AisMessage24ClassBStaticData*>(a.message.get());
    ASSERT_TRUE(m);
    Checker checker(record, 0);
    checker.Text("shipname", m->Name, m->NameAvailable);
}

// Lines messages up with the reference by type, MMSI and repeat indicator in
// file order. A message 24 record that merges both parts is the part B that
// made it, with the name of the part A joined to it.
void CheckAgainstReference(const std::vector<Decoded>& messages, const QString& referencePath)
{
    const std::vector<QJsonObject> records = ReadReference(referencePath);
    ASSERT_FALSE(records.empty()) << referencePath.toStdString();
    // libais prints single-precision values (see FloatStep), gpsd six decimals.
    const double tolerance = referencePath.endsWith(QLatin1String(".json")) ? 1e-5 : 5e-7;
    std::map<std::tuple<int, std::uint32_t, int>, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < records.size(); ++i)
        byKey[{records[i].value("type").toInt(), static_cast<std::uint32_t>(records[i].value("mmsi").toDouble()),
               records[i].value("repeat").toInt()}]
            .push_back(i);
    std::vector<bool> used(records.size());
    int compared = 0;
    PartAQueue partsA;
    for (std::size_t n = 0; n < messages.size(); ++n) {
        const Decoded& d = messages[n];
        if (!IsDecodedId(d.id))
            continue;
        std::optional<std::size_t> pairedA;
        if (d.id == 24 && d.part == 0 && d.message)
            partsA.Keep(d.mmsi, n);
        else if (d.id == 24 && d.part == 1)
            pairedA = partsA.Take(d.mmsi);
        const auto candidates = byKey.find({d.id, d.mmsi, d.repeat});
        if (candidates == byKey.end())
            continue;
        for (std::size_t i : candidates->second) {
            const bool merged = d.id == 24 && HoldsPart(records[i], 0) && HoldsPart(records[i], 1);
            if (used[i] || (d.id == 24 && !HoldsPart(records[i], d.part)) || (merged && !pairedA))
                continue;
            used[i] = true;
            SCOPED_TRACE(QStringLiteral("%1 line %2, payload %3")
                             .arg(referencePath)
                             .arg(d.source.line)
                             .arg(QString::fromStdString(d.source.payload))
                             .toStdString());
            if (!d.message) {
                EXPECT_TRUE(RefusalIsPrescribed(d)) << "refused, yet the reference decodes it";
                break;
            }
            Checker checker(records[i], tolerance);
            Compare(*d.message, d.bits, d.part, checker);
            if (merged)
                CheckPairedName(messages[*pairedA], records[i]);
            ExpectTargetHolds(*d.message);
            ++compared;
            break;
        }
    }
    // Every record of an id decoded here has found its message.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int type = records[i].value("type").toInt();
        if (IsDecodedId(type)) {
            EXPECT_TRUE(used[i]) << referencePath.toStdString() << ": no message for record "
                                 << QJsonDocument(records[i]).toJson(QJsonDocument::Compact).toStdString();
        }
    }
    EXPECT_GT(compared, 0) << referencePath.toStdString();
    std::printf("%s: %d messages compared\n", qPrintable(referencePath), compared);
}

// The held logs with AIS sentences that no AIS reference decodes: those of
// ais/ without one beside them, and the receiver logs of nmea/.
QStringList LogsWithoutReference(const QString& root)
{
    QStringList logs;
    for (const char* folder : {"ais", "nmea"}) {
        for (const QString& path : FilesUnder(root + '/' + folder)) {
            const QFileInfo info(path);
            if (IsReferenceFile(info.fileName()) || info.suffix() == QLatin1String("md") ||
                (folder[0] == 'a' && !ReferencesOf(info).isEmpty()))
                continue;
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("VDM"))
                logs << path;
        }
    }
    return logs;
}

} // namespace

TEST(AisRealTraffic, DecodesLikeTheReferences)
{
    VELMORA_REQUIRE_DATA(root, "ais");
    int logs = 0;
    for (const QString& path : FilesUnder(root)) {
        const QFileInfo info(path);
        if (IsReferenceFile(info.fileName()))
            continue;
        const QStringList references = ReferencesOf(info);
        if (references.isEmpty())
            continue;
        ++logs;
        const std::vector<Decoded> messages = DecodeLog(path);
        for (const Decoded& d : messages) {
            if (d.id >= 0 && !IsDecodedId(d.id)) {
                EXPECT_EQ(d.message, nullptr) << "id " << d.id << " is not decoded here";
            } else if (d.id >= 0) {
                // Also a part or message that no reference line takes (a
                // repeated or orphan message 24 part) decodes.
                EXPECT_TRUE(d.message != nullptr || RefusalIsPrescribed(d))
                    << path.toStdString() << " line " << d.source.line << ": id " << d.id << " refused";
            }
        }
        for (const QString& reference : references)
            CheckAgainstReference(messages, reference);
    }
    EXPECT_GT(logs, 0) << "no log with a reference under " << root.toStdString();
}

// gpsd's decoder, where it is installed, is the reference of every held log
// that has none: its unscaled JSON, message 24 parts joined as it joins them.
TEST(AisRealTraffic, DecodesLikeGpsdecode)
{
    const QString root = testsupport::DataRoot();
    if (root.isEmpty() || !QDir(root).exists())
        GTEST_SKIP() << "data folder absent";
    const QString gpsdecode = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (gpsdecode.isEmpty())
        GTEST_SKIP() << "no gpsdecode (Debian package gpsd-clients)";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QStringList logs = LogsWithoutReference(root);
    EXPECT_FALSE(logs.isEmpty());
    for (const QString& log : logs) {
        SCOPED_TRACE(log.toStdString());
        QProcess peer;
        peer.setStandardInputFile(log);
        const QString reference = temp.filePath(QFileInfo(log).fileName() + ".gpsdecode.chk");
        peer.setStandardOutputFile(reference);
        peer.start(gpsdecode, {QStringLiteral("-u")});
        ASSERT_TRUE(peer.waitForFinished(120000));
        CheckAgainstReference(DecodeLog(log), reference);
    }
}

TEST(AisRealTraffic, EveryFeedDecodesOrIsRefusedSoundly)
{
    VELMORA_REQUIRE_DATA(root, "ais");
    int payloads = 0;
    int decoded = 0;
    for (const QString& path : FilesUnder(root)) {
        if (IsReferenceFile(path))
            continue;
        for (const aistest::LogPayload& p : aistest::ReadLogPayloads(path)) {
            ++payloads;
            const int length = static_cast<int>(p.payload.size());
            if (const auto message = Ais::DecodeMessage(p.payload.c_str(), length, p.fillBits)) {
                ++decoded;
                EXPECT_TRUE(IsDecodedId(message->MessageId));
            }
            // Every shorter cut of a real payload, with every fill count, is
            // read without passing its end.
            for (int cut = 0; cut < length; ++cut)
                for (int fill = 0; fill <= 6; ++fill)
                    Ais::DecodeMessage(p.payload.c_str(), cut, fill);
        }
    }
    EXPECT_GT(payloads, 0);
    EXPECT_GT(decoded, 0);
    std::printf("%d payloads, %d decoded\n", payloads, decoded);
}
