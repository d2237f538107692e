// Records of the Garmin link: coordinates, times in the local zone, fixed
// text fields and every waypoint, route header and track point layout, with
// the size and form checks that keep one layout from being read as another.
#include "links/GarminRecords.h"
#include "links/GarminIdents.h"

#include <bit>
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <cstdlib>
#include <ctime>

using namespace garmin;

namespace {

// Runs a test in a time zone, restoring the one before.
class ZoneScope
{
public:
    // Changes the zone of the whole process, so scopes must end in the reverse order of their
    // creation and must not overlap in different threads. The old value is copied into a string
    // because setenv may invalidate the pointer returned by getenv.
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            had_ = true;
            old_ = old;
        }
        setenv("TZ", zone, 1);
        // The C library picks up the new value of TZ here; without this call localtime_r, for one,
        // may keep using the zone before.
        tzset();
    }
    // A variable that did not exist is removed instead of being set to an empty text, which would
    // mean something else to the C library.
    ~ZoneScope()
    {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of a later scope.
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

// Converted to unsigned first, so the shifts work on the plain bit pattern: -1 gives four bytes of
// 0xFF.
std::vector<std::uint8_t> Le32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
            static_cast<std::uint8_t>(u >> 24)};
}

// Needs four bytes from the given offset on; callers check the size of the record before.
std::int32_t At32(const std::vector<std::uint8_t>& r, std::size_t at)
{
    return ReadRecordInt32(&r[at]);
}

} // namespace

TEST(GarminRecords, SemicirclesTruncateAndWrapAt180)
{
    // The half circle is 2^31 units, so 45 degrees is a quarter of that, 2^29.
    EXPECT_EQ(DegreesToSemicircles(45.0), 536870912);
    EXPECT_EQ(DegreesToSemicircles(-45.0), -536870912);
    EXPECT_EQ(DegreesToSemicircles(0.0), 0);
    // 180 degrees would be 2^31, one more than a signed 32-bit value can hold. It wraps to the
    // same number as -180, which is the same meridian, and reads back as -180.
    EXPECT_EQ(DegreesToSemicircles(180.0), INT_MIN);
    EXPECT_EQ(DegreesToSemicircles(-180.0), INT_MIN);
    EXPECT_EQ(DegreesToSemicircles(90.0), 1073741824);
    EXPECT_EQ(DegreesToSemicircles(1e-7), 1);     // 1.19 semicircles, truncated
    EXPECT_EQ(DegreesToSemicircles(-1e-7), -1);   // toward zero
    EXPECT_DOUBLE_EQ(SemicirclesToDegrees(INT_MIN), -180.0);
    EXPECT_DOUBLE_EQ(SemicirclesToDegrees(536870912), 45.0);
    for (const double d : {-179.99999, -22.9068, -43.1729, 0.000001, 12.345678, 89.9999, 179.99999}) {
        const double back = SemicirclesToDegrees(DegreesToSemicircles(d));
        // Truncation loses less than one unit, which is 180 / 2^31 or about 0.000000084 degrees.
        EXPECT_LE(std::fabs(back - d), 180.0 / 2147483648.0) << d;
    }
}

TEST(GarminRecords, DayNumbersFollowTheGregorianCalendar)
{
    EXPECT_EQ(GarminDayNumber(12, 31, 1989), 0);
    EXPECT_EQ(GarminDayNumber(1, 1, 1990), 1);
    // 1 January 2000 is day 3653, after ten years with two leap days; 31 days of January and 29 of
    // February lead to 3713.
    EXPECT_EQ(GarminDayNumber(3, 1, 2000), 3713);  // after a leap day of a century year
    // Starts before day 0, in 1987, and ends after 2150, so it passes 2100, a century year without
    // a leap day. The step of 37 keeps moving through the days of the month.
    for (long day = -800; day < 60000; day += 37) {
        int m = 0, d = 0, y = 0;
        GarminCalendarDate(day, m, d, y);
        EXPECT_EQ(GarminDayNumber(m, d, y), day) << m << "/" << d << "/" << y;
        // Qt's calendar serves as an independent check, since the round trip alone would also pass
        // with two errors that cancel out.
        EXPECT_EQ(QDate(1989, 12, 31).addDays(day), QDate(y, m, d));
    }
}

TEST(GarminRecords, TimesAreUtcSecondsShownInTheLocalZone)
{
    struct Row
    {
        const char* zone;
        std::uint32_t seconds;
        const char* date;
        const char* time;
    };
    // Equal local times in two zones differ by the offset: in winter Manaus is one hour behind São
    // Paulo, so its value is 3600 higher, and in summer two hours, so 7200. Second 0 falls on the
    // day before in Manaus, because the local zone decides the date as well.
    const Row rows[] = {
        {"America/Sao_Paulo", 647192096, "04072010", "123456"},  // winter, UTC-3
        {"America/Sao_Paulo", 790264800, "15012015", "120000"},  // summer time before 2019, UTC-2
        {"America/Manaus", 790272000, "15012015", "120000"},     // UTC-4 all year
        {"America/Manaus", 647195696, "04072010", "123456"},
        {"America/Sao_Paulo", 10800, "31121989", "010000"},
        {"America/Manaus", 0, "30121989", "200000"},
        {"UTC", 0, "31121989", "000000"},
        {"America/Sao_Paulo", 0x7FFFFFFFu, "00000000", "000000"},  // no time
        {"America/Sao_Paulo", 0xFFFFFFFFu, "00000000", "000000"},
    };
    for (const Row& row : rows) {
        const ZoneScope zone(row.zone);
        QString date, time;
        GarminTimeTexts(row.seconds, date, time);
        EXPECT_EQ(date.toStdString(), row.date) << row.zone << " " << row.seconds;
        EXPECT_EQ(time.toStdString(), row.time) << row.zone << " " << row.seconds;
        // Valid times must survive the way to local time and back. The others give zeros as text
        // and an invalid date, which callers can test.
        if (IsGarminTimeValid(row.seconds)) {
            EXPECT_EQ(GarminTimeFromDateTime(GarminTimeToLocal(row.seconds)), row.seconds) << row.zone;
        } else {
            EXPECT_FALSE(GarminTimeToLocal(row.seconds).isValid());
        }
    }
    const ZoneScope zone("America/Manaus");
    EXPECT_EQ(GarminTimeFromDateTime(QDateTime(QDate(2015, 1, 15), QTime(12, 0), Qt::LocalTime)), 790272000u);
    // 1980 lies before day 0, so it cannot be expressed as unsigned seconds and becomes the value
    // for no time.
    EXPECT_EQ(GarminTimeFromDateTime(QDateTime(QDate(1980, 1, 1), QTime(0, 0), Qt::LocalTime)), kNoTime);
    EXPECT_EQ(GarminTimeFromDateTime(QDateTime()), kNoTime);
}

TEST(GarminRecords, FixedTextFieldsKeepLettersDigitsAndDashes)
{
    struct Row
    {
        QString source;
        int width;
        const char* field;
    };
    // Characters outside the set are dropped, not replaced, so "Bóia" loses a letter and becomes
    // "BIA". Dropping comes before cutting to the width: "route one two three" still fills all 10
    // places. Nothing after the tab is kept. The rest of the field is blanks.
    const Row rows[] = {
        {"Wpt 1", 6, "WPT1  "},
        {" .,!? ", 6, "      "},
        {"ab-9\tcd", 6, "AB-9  "},
        {"Bóia", 6, "BIA   "},
        {"route one two three", 10, "ROUTEONETW"},
        {"", 3, "   "},
    };
    for (const Row& row : rows) {
        // One extra byte with a known value stands behind the field, to reveal a write beyond its
        // width.
        std::vector<std::uint8_t> field(static_cast<std::size_t>(row.width) + 1, 0xEE);
        CopyGarminText(field.data(), row.source, row.width);
        EXPECT_EQ(std::string(field.begin(), field.end() - 1), row.field) << row.source.toStdString();
        EXPECT_EQ(field.back(), 0xEE) << "wrote past the field";
    }
    // Case and trailing blanks do not matter, since a unit returns names padded and in capitals. A
    // leading blank does.
    EXPECT_TRUE(SameGarminName("WPT1  ", "Wpt1"));
    EXPECT_TRUE(SameGarminName("rota", "ROTA "));
    EXPECT_FALSE(SameGarminName(" WPT1", "WPT1"));
    EXPECT_FALSE(SameGarminName("WPT1", "WPT2"));
}

TEST(GarminRecords, GeneralAndEtrexWaypointLayouts)
{
    WaypointRecord w;
    w.name = "Wpt 1";
    w.latitude = -22.906847;
    w.longitude = -43.172897;
    w.comment = "Boia de luz verde";
    w.time = 647192096;
    const std::vector<std::uint8_t> g = BuildWaypointRecord(WaypointLayout::Garmin, w);
    // 6 for the name, 4 each for latitude, longitude and time, and 40 for the comment.
    ASSERT_EQ(g.size(), 58u);
    EXPECT_EQ(std::string(g.begin(), g.begin() + 6), "WPT1  ");
    EXPECT_EQ(At32(g, 6), DegreesToSemicircles(w.latitude));
    EXPECT_EQ(At32(g, 10), DegreesToSemicircles(w.longitude));
    EXPECT_EQ(ReadRecordUInt32(&g[14]), 647192096u);
    EXPECT_EQ(std::string(g.begin() + 18, g.end()), "BOIADELUZVERDE                          ");
    const auto gb = ParseWaypointRecord(WaypointLayout::Garmin, g);
    ASSERT_TRUE(gb);
    EXPECT_EQ(gb->name, "WPT1  ");  // kept as it stands
    EXPECT_NEAR(gb->latitude, w.latitude, 1e-7);
    EXPECT_NEAR(gb->longitude, w.longitude, 1e-7);
    EXPECT_EQ(gb->time, 647192096u);

    const std::vector<std::uint8_t> e = BuildWaypointRecord(WaypointLayout::Etrex, w);
    // the name and six terminators: its own and the five texts after it
    ASSERT_EQ(e.size(), 60u);
    // Checks the bytes that are not read one by one below: apart from 3 and 4 they are zero,
    // including the terminators from 54 on.
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (i == 3) {
            EXPECT_EQ(e[i], 0x60);
        } else if (i == 4) {
            EXPECT_EQ(e[i], kSymbolWaypointDot);
        } else if (i < 24 || (i >= 44 && i < 48) || i >= 54) {
            EXPECT_EQ(e[i], 0) << i;
        }
    }
    for (const std::size_t at : {32u, 36u, 40u})  // altitude, depth, proximity unknown
        EXPECT_EQ(std::bit_cast<float>(ReadRecordUInt32(&e[at])), kGarminUnknownFloat) << at;
    EXPECT_EQ(At32(e, 24), DegreesToSemicircles(w.latitude));
    EXPECT_EQ(At32(e, 28), DegreesToSemicircles(w.longitude));
    EXPECT_EQ(std::string(e.begin() + 48, e.begin() + 54), "WPT1  ");
    const auto eb = ParseWaypointRecord(WaypointLayout::Etrex, e);
    ASSERT_TRUE(eb);
    EXPECT_EQ(eb->name, "WPT1");  // trailing blanks dropped
    EXPECT_NEAR(eb->latitude, w.latitude, 1e-7);
    w.name = "  ";
    const auto blank = ParseWaypointRecord(WaypointLayout::Etrex, BuildWaypointRecord(WaypointLayout::Etrex, w));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->name, " ");  // the first character stays

    // One layout is never read as another.
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::Garmin, e));  // eTrex record: a NUL name
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::Etrex, g));   // general record: byte 3 is a letter
    // Both lengths are too short: the general layout needs all 58 bytes, and 53 bytes of the eTrex
    // record end inside the name, before any terminator.
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::Garmin, std::span(g).first(57)));
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::Etrex, std::span(e).first(53)));
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::D110, g));
    std::vector<std::uint8_t> far = g;
    // 90 degrees is 1073741824 units, so this is the smallest latitude beyond the pole.
    const auto north = Le32(DegreesToSemicircles(90.0) + 1);
    std::copy(north.begin(), north.end(), far.begin() + 6);
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::Garmin, far));
}

TEST(GarminRecords, D109AndD110WaypointLayouts)
{
    WaypointRecord w;
    w.name = "Bóia";
    w.latitude = -22.906847;
    w.longitude = -43.172897;
    // Symbol 0 is not written as it stands: byte 4 of the record holds 3, and 3 is read back.
    w.symbol = 0;
    const std::vector<std::uint8_t> r = BuildWaypointRecord(WaypointLayout::D110, w);
    // 62 fixed bytes, 4 for the name and 6 terminators.
    ASSERT_EQ(r.size(), 72u);
    const std::vector<std::uint8_t> head{1, 0, 0x1F, 0x80, 3, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.begin() + 12), head);
    for (std::size_t i = 12; i < 24; ++i)
        EXPECT_EQ(r[i], 0xFF) << i;
    EXPECT_EQ(At32(r, 24), DegreesToSemicircles(w.latitude));
    EXPECT_EQ(At32(r, 28), DegreesToSemicircles(w.longitude));
    for (std::size_t i = 32; i < 44; ++i)
        EXPECT_EQ(r[i], 0) << i;
    EXPECT_EQ(std::string(r.begin() + 44, r.begin() + 48), "    ");
    EXPECT_EQ(ReadRecordUInt32(&r[48]), 0xFFFFFFFFu);
    EXPECT_EQ(ReadRecordUInt32(&r[52]), 0u);
    EXPECT_EQ(ReadRecordUInt32(&r[56]), 0xFFFFFFFFu);
    EXPECT_EQ(ReadRecordUInt16(&r[60]), 0u);
    // The accented letter takes one byte, 0xF3, as in Latin-1. Unlike the general layout, this one
    // keeps accents and lower case.
    const std::vector<std::uint8_t> name{0x42, 0xF3, 0x69, 0x61, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 62, r.end()), name);
    const auto back = ParseWaypointRecord(WaypointLayout::D110, r);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Bóia");
    EXPECT_EQ(back->symbol, 3);
    EXPECT_NEAR(back->latitude, w.latitude, 1e-7);
    EXPECT_NEAR(back->longitude, w.longitude, 1e-7);

    w.name = "Ponta da Armação do Pântano Sul";  // 31 characters
    w.symbol = 178;
    const std::vector<std::uint8_t> d = BuildWaypointRecord(WaypointLayout::D109, w);
    // 52 fixed bytes, 20 of the name and 6 terminators. The cut falls after a blank, and that
    // blank is kept on reading.
    ASSERT_EQ(d.size(), 78u);  // the name cut at 20 bytes
    EXPECT_EQ(d[3], 0x70);
    EXPECT_EQ(ReadRecordUInt16(&d[4]), 178);
    EXPECT_EQ(At32(d, 24), DegreesToSemicircles(w.latitude));
    const auto d109 = ParseWaypointRecord(WaypointLayout::D109, d);
    ASSERT_TRUE(d109);
    EXPECT_EQ(d109->name, "Ponta da Armação do ");
    // Byte 3 tells the two layouts apart, so neither is read as the other even though the sizes
    // would be plausible.
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::D110, d));  // attribute 0x70
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::D109, r));  // attribute 0x80
    // 67 bytes hold the whole name and its terminator but not the other five, so a complete name
    // alone is not enough.
    EXPECT_FALSE(ParseWaypointRecord(WaypointLayout::D110, std::span(r).first(67)));
}

TEST(GarminRecords, RouteHeadersAndTrackPoints)
{
    const std::vector<std::uint8_t> h = BuildRouteHeader(2, "Rota da ilha grande");
    // One byte for the route number and 20 for the name.
    ASSERT_EQ(h.size(), 21u);
    EXPECT_EQ(h[0], 2);
    EXPECT_EQ(std::string(h.begin() + 1, h.end()), "ROTADAILHAGR        ");  // cut at 15 first
    EXPECT_EQ(ParseRouteHeader(h).value_or("?").toStdString(), "ROTADAILHAGR        ");

    struct Row
    {
        const char* what;
        std::vector<std::uint8_t> data;
        const char* name;  // nullptr: refused
    };
    // Builds a header from a first byte and a text, filled up to the given size with blanks or
    // NULs.
    const auto text = [](std::uint8_t first, const char* s, std::size_t pad, std::uint8_t fill) {
        std::vector<std::uint8_t> v{first};
        v.insert(v.end(), s, s + std::strlen(s));
        v.resize(pad, fill);
        return v;
    };
    std::vector<std::uint8_t> d202{'R', 'O', 'T', 'A', '1', 0};
    // A D201 header starts with a number, a D202 one with the text itself, ended by a NUL. The
    // number 65 looks like the letter A; in that row the missing terminator shows that the first
    // byte is not text.
    const Row rows[] = {
        {"D201, blanks", text(0, "ROTA1", 21, ' '), "ROTA1               "},
        {"D201, NULs", text(5, "ROTA1", 21, 0), "ROTA1"},
        {"D202 from byte 0", d202, "ROTA1"},
        {"D202 of one letter", {'A', 0}, "A"},
        {"D201 numbered like a letter, no NUL", text('A', "ROTA1", 21, ' '), "ROTA1               "},
        {"empty", {}, nullptr},
        {"unterminated text", {'R', 'O', 'T', 'A'}, nullptr},
        {"number alone", {3}, nullptr},
    };
    for (const Row& row : rows) {
        const auto name = ParseRouteHeader(row.data);
        if (!row.name) {
            EXPECT_FALSE(name) << row.what;
            continue;
        }
        EXPECT_EQ(name.value_or("<refused>").toStdString(), row.name) << row.what;
    }

    // Latitude, longitude and time fill the first 12 bytes, which is all the parser needs;
    // whatever a longer layout adds after them is ignored.
    std::vector<std::uint8_t> t = Le32(DegreesToSemicircles(-22.5));
    const auto lon = Le32(DegreesToSemicircles(-43.25));
    const auto when = Le32(647192096);
    t.insert(t.end(), lon.begin(), lon.end());
    t.insert(t.end(), when.begin(), when.end());
    for (const std::size_t size : {12u, 13u, 21u, 25u}) {  // D300 13, D301 21, D302 25
        std::vector<std::uint8_t> p = t;
        p.resize(size, 0);
        const auto point = ParseTrackPointRecord(p);
        ASSERT_TRUE(point) << size;
        EXPECT_NEAR(point->latitude, -22.5, 1e-7);
        EXPECT_NEAR(point->longitude, -43.25, 1e-7);
        EXPECT_EQ(point->time, 647192096u);
    }
    EXPECT_FALSE(ParseTrackPointRecord(std::span(t).first(11)));
    std::vector<std::uint8_t> bad = t;
    // Five units beyond the south pole, so the latitude check has to refuse the point.
    const auto over = Le32(DegreesToSemicircles(-90.0) - 5);
    std::copy(over.begin(), over.end(), bad.begin());
    EXPECT_FALSE(ParseTrackPointRecord(bad));
}

TEST(GarminRecords, IdentsOfOneTransferNeverCollide)
{
    GarminIdents idents;
    struct Row
    {
        long long key;
        QString name;
        const char* ident;
    };
    // When an ident is taken, a number goes at the end and the name gives way to keep six
    // characters: "ILHAGR" becomes "ILHAG1". For "Boia 11" the first try, BOIA1 and 1, is taken by
    // key 3, so it gets 2. The key decides who is who: key 1 gets its ident back, while key 3 with
    // the same name gets another.
    const Row rows[] = {
        {1, "Boia 1", "BOIA1 "},
        {2, "Boia 10", "BOIA10"},
        {3, "Boia 1", "BOIA11"},  // the same name on another waypoint
        {4, "Boia 11", "BOIA12"},  // its own ident is taken by now
        {5, "Ilha Grande", "ILHAGR"},
        {6, "Ilha Grande Sul", "ILHAG1"},
        {7, "..", "      "},
        {8, "!!", "1     "},
        {1, "Boia 1", "BOIA1 "},  // the same waypoint again, as a route member
        {9, "Bóia", "BIA   "},
    };
    std::set<QString> seen;
    for (const Row& row : rows) {
        const QString ident = idents.IdentFor(row.key, row.name);
        EXPECT_EQ(ident.toStdString(), row.ident) << row.name.toStdString();
        EXPECT_EQ(ident.size(), 6);
        // Key 1 comes twice and must repeat its ident, so its second turn is left out of the check
        // for duplicates.
        if (row.key != 1 || seen.count(ident) == 0) {
            EXPECT_TRUE(seen.insert(ident).second) << row.ident;
        }
    }
    GarminIdents many;
    std::set<QString> all;
    // 2000 equal names need far more than the single digit seen in the table, so the number has to
    // grow while the ident stays within its width.
    for (int i = 0; i < 2000; ++i)
        all.insert(many.IdentFor(i, "CZ11-A"));
    EXPECT_EQ(all.size(), 2000u);
}
