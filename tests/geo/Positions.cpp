/*
 * Checks latitude and longitude values: their limits and wrapping, their split into degrees,
 * minutes and seconds, and their conversion to and from text. The text methods depend on the
 * global Settings.CoordinateFormat, where 0 means degrees and decimal minutes and 1 means degrees,
 * minutes and seconds. The Positions fixture saves that setting and restores it, while each test
 * chooses its own through UseFormat. Tables of cases cover single texts, and a final random test
 * ties writing and reading together.
 */
#include <gtest/gtest.h>

#include "geo/Geopoint.h"
#include "shell/Globals.h"

#include <QRandomGenerator>
#include <cmath>

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The text operations read the coordinate format from the settings record at
// every call; each test sets it and puts the old one back.
class Positions : public ::testing::Test
{
protected:
    void SetUp() override { SavedFormat = Settings.CoordinateFormat; }
    // The fixture restores the setting here because TearDown also runs after a failed ASSERT,
    // which leaves the test body early.
    void TearDown() override { Settings.CoordinateFormat = SavedFormat; }
    static void UseFormat(int format) { Settings.CoordinateFormat = format; }

private:
    int SavedFormat = 0;
};

// The marker lies far outside any latitude or longitude, so it cannot be mistaken for a parsed
// value.
constexpr double Unchanged = 1234.5; // marker: the parse must leave the value alone

// The expected texts hold the degree sign as two UTF-8 bytes. Reading them as Latin-1 would make
// two characters of it.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The parts are all taken as positive, so a southern or western value is written -Dms(...). A
// minus on the degrees alone would add the minutes the wrong way.
double Dms(int degrees, int minutes, double seconds)
{
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

} // namespace

TEST_F(Positions, LimitsAndWrapping)
{
    Latitude lat;
    // The latitude limit is 89.9, not 90. Set returns false when it had to limit the value, but
    // stores the limit all the same.
    EXPECT_FALSE(lat.Set(90));
    EXPECT_EQ(lat.Degrees(), 89.9);
    EXPECT_FALSE(lat.Set(-95));
    EXPECT_EQ(lat.Degrees(), -89.9);
    // The limit itself is inside the range.
    EXPECT_TRUE(lat.Set(-89.9));
    EXPECT_EQ(lat.Degrees(), -89.9);
    EXPECT_EQ(Latitude(91).Degrees(), 89.9);
    EXPECT_EQ(lat.InMinutes(), -89.9 * 60);

    Longitude lon;
    // Both 180 and -180 are kept as given; neither is turned into the other.
    EXPECT_TRUE(lon.Set(180));
    EXPECT_EQ(lon.Degrees(), 180);
    EXPECT_FALSE(lon.Set(-180.5));
    EXPECT_EQ(lon.Degrees(), -180);

    lon.Set(179.5);
    // With true the sum wraps: 179.5 + 2 = 181.5, which becomes -178.5.
    EXPECT_TRUE(lon.AddMinutes(120, true));
    EXPECT_DOUBLE_EQ(lon.Degrees(), -178.5);
    lon.Set(179.5);
    // With false the sum stops at 180, and the result says that it was limited.
    EXPECT_FALSE(lon.AddMinutes(120, false));
    EXPECT_EQ(lon.Degrees(), 180);
    lon.Set(-179.5);
    EXPECT_TRUE(lon.AddMinutes(-60, true));
    EXPECT_DOUBLE_EQ(lon.Degrees(), 179.5);
    // more than one turn in one step still lands inside the range
    lon.Set(10);
    // 10 + 800 = 810 degrees, which is two full turns and 90. Taking off 360 just once would leave
    // 450.
    EXPECT_TRUE(lon.AddMinutes(800 * 60, true));
    EXPECT_NEAR(lon.Degrees(), 90, 1e-9);

    lat.Set(89.5);
    // Latitude wraps from one end to the other, 180 degrees apart: 90.5 becomes -89.5. It does not
    // turn back over the pole.
    EXPECT_TRUE(lat.AddMinutes(60, true));
    EXPECT_DOUBLE_EQ(lat.Degrees(), -89.5);
    lat.Set(89.5);
    EXPECT_FALSE(lat.AddMinutes(60, false));
    EXPECT_EQ(lat.Degrees(), 89.9);
    lat.Set(-10);
    EXPECT_TRUE(lat.AddMinutes(-30, false));
    EXPECT_DOUBLE_EQ(lat.Degrees(), -10.5);

    // a value that is not a number is refused and changes nothing
    lat.Set(12);
    EXPECT_FALSE(lat.Set(std::nan("")));
    EXPECT_FALSE(lat.AddMinutes(std::nan(""), true));
    EXPECT_EQ(lat.Degrees(), 12);
    // The constructor has no earlier value to keep, so NaN leaves the coordinate at 0.
    EXPECT_EQ(Longitude(std::nan("")).Degrees(), 0);

    GeoPoint point;
    EXPECT_EQ(point.Lat.Degrees(), 0);
    EXPECT_EQ(point.Lon.Degrees(), 0);
    point.Set(95, -200);
    EXPECT_EQ(point.Lat.Degrees(), 89.9);
    EXPECT_EQ(point.Lon.Degrees(), -180);
}

TEST_F(Positions, Splits)
{
    int degrees = 0, minutes = 0;
    double fraction = 0;
    // The flag starts at 9 so that the 0 expected for a latitude must really have been written.
    char flag = 9, sign = 0;
    // Split gives sizes without a sign: -23.5 comes out as 23 and 30 minutes. The flag tells the
    // axis, 0 for latitude and 1 for longitude, and not the hemisphere.
    Latitude(-23.5).Split(degrees, fraction, flag);
    EXPECT_EQ(degrees, 23);
    EXPECT_DOUBLE_EQ(fraction, 30);
    EXPECT_EQ(flag, 0);
    Longitude(43.25).Split(degrees, fraction, flag);
    EXPECT_EQ(degrees, 43);
    EXPECT_DOUBLE_EQ(fraction, 15);
    EXPECT_EQ(flag, 1);
    // SplitDMS does report the sign, as a character, and keeps the degrees positive.
    Longitude(-Dms(43, 15, 30)).SplitDMS(sign, degrees, minutes, fraction);
    EXPECT_EQ(sign, '-');
    EXPECT_EQ(degrees, 43);
    EXPECT_EQ(minutes, 15);
    // The seconds are what is left after the larger parts are taken off, so they carry a rounding
    // error and need a tolerance.
    EXPECT_NEAR(fraction, 30, 1e-9);
}

// Compact text to value, in both coordinate formats.
TEST_F(Positions, ParseCompactText)
{
    struct Case
    {
        int format;
        bool longitude;
        const char* text;
        bool ok;
        double value; // Unchanged: the old value stays
    };
    // Latitude has two digits of degrees and longitude three, then two of minutes. What follows is
    // a decimal fraction of minutes in format 0, so 23305N is 23 degrees 30.5 minutes. In format 1
    // it is two digits of seconds and then their fraction, so 0431530123W ends in 30.123 seconds.
    const Case cases[] = {
        {0, false, "2330000S", true, -23.5},
        {0, false, "2330N", true, 23.5},
        {0, false, "23305N", true, 23 + 30.5 / 60},
        {0, false, "0000000N", true, 0},
        {0, false, "9959N", true, 89.9},     // beyond the limit: limited, not refused
        {0, false, "9000000S", true, -89.9},
        {0, true, "0431500W", true, -43.25},
        {0, true, "18000000E", true, 180},
        {0, true, "18100000W", true, -180},
        {0, true, "00000E", true, 0},
        {1, false, "12301050N", true, Dms(12, 30, 10.5)},
        {1, false, "123010N", true, Dms(12, 30, 10)},
        {1, false, "12301N", true, Dms(12, 30, 10)}, // the first digit is tens of seconds
        {1, false, "1230N", true, 12.5},
        {1, true, "0431530123W", true, -Dms(43, 15, 30.123)},
        // malformed: the value stays
        {0, false, "2330000s", false, Unchanged}, // lower-case letter
        {0, false, "23300N00S", false, Unchanged}, // a letter among the digits
        {0, false, "2330000E", false, Unchanged}, // a longitude letter
        {0, true, "0431500N", false, Unchanged},
        {0, false, "233N", false, Unchanged}, // shorter than degrees and minutes
        {0, true, "0431W", false, Unchanged},
        {0, false, "", false, Unchanged},
        {0, false, "N", false, Unchanged},
        {0, false, " 2330N", false, Unchanged},
        {0, false, "23.30N", false, Unchanged},
        {0, false, "23-30N", false, Unchanged},
        {1, false, "12301050", false, Unchanged}, // no letter
        // a format neither 0 nor 1: refused with the value reset
        {2, false, "2330000S", false, 0},
        {-1, true, "0431500W", false, 0},
    };
    for (const Case& c : cases) {
        UseFormat(c.format);
        double got;
        bool ok;
        if (c.longitude) {
            // The object starts from a known value, so a refused parse that still changed
            // something can be seen.
            Longitude lon(123.0);
            ok = lon.Parse(QString::fromLatin1(c.text));
            // An untouched 123.0 is turned into the marker. If a refused parse changed the value,
            // the new value is compared with the marker and the case fails.
            got = c.value == Unchanged ? (lon.Degrees() == 123.0 ? Unchanged : lon.Degrees())
                                       : lon.Degrees();
        } else {
            Latitude lat(12.0);
            ok = lat.Parse(QString::fromLatin1(c.text));
            got = c.value == Unchanged ? (lat.Degrees() == 12.0 ? Unchanged : lat.Degrees())
                                       : lat.Degrees();
        }
        EXPECT_EQ(ok, c.ok) << c.text << " format " << c.format;
        EXPECT_NEAR(got, c.value, 1e-12) << c.text << " format " << c.format;
    }
}

TEST_F(Positions, LongDigitRunsStayNumbers)
{
    // Four hundred digits read as one whole number would overflow a double, whose largest value is
    // about 1.8e308.
    const QString nines(400, QLatin1Char('9'));
    for (int format : {0, 1}) {
        UseFormat(format);
        Latitude lat;
        // In format 0 the minutes are 30.999..., which reads as 31. In format 1 the seconds are
        // 99.999..., which reads as 100 and is accepted though it is above 59.
        ASSERT_TRUE(lat.Parse(QStringLiteral("2330") + nines + QLatin1Char('S')));
        EXPECT_TRUE(std::isfinite(lat.Degrees()));
        // 0.999... minutes (format 0) or 99.9... seconds (format 1)
        const double expected = format == 0 ? -(23 + 31 / 60.0) : -(23.5 + 100 / 3600.0);
        EXPECT_NEAR(lat.Degrees(), expected, 1e-12) << format;

        Longitude lon;
        // The 7 stands behind sixty zeros of the fraction, so the result must be the plain 43
        // degrees 15 minutes in either format.
        ASSERT_TRUE(lon.Parse(QStringLiteral("04315") + QString(60, QLatin1Char('0')) +
                              QStringLiteral("7") + QLatin1Char('E')));
        EXPECT_NEAR(lon.Degrees(), 43.25, 1e-12); // digits past the fifteenth ignored
    }
}

// Value to compact and display text, in both coordinate formats.
TEST_F(Positions, FormatTexts)
{
    struct Case
    {
        int format;
        bool longitude;
        double value;
        int decimals;
        const char* compact;
        const char* display;
        const char* shortDisplay;
    };
    // Rounding comes before the split into parts, so 12 degrees 59.6 minutes without decimals
    // gives 13°00' and not 12°60'. The letter follows the rounded value: -0.000001 shows as zero
    // and gets N, while -0.0001 still shows 0.01 minutes and keeps S. The short display drops
    // trailing zeros, and then whole parts at the end that are zero.
    const Case cases[] = {
        {0, false, -23.5, 3, "2330000S", "23°30.000' S", "23°30' S"},
        {0, false, 12 + 59.6 / 60, 0, "1300N", "13°00' N", "13° N"}, // carried into degrees
        {0, false, 12 + 59.96 / 60, 1, "13000N", "13°00.0' N", "13° N"},
        {0, false, 12.5 + 0.5 / 60, 3, "1230500N", "12°30.500' N", "12°30.5' N"},
        {0, false, 12, 3, "1200000N", "12°00.000' N", "12° N"},
        {0, false, 0, 2, "000000N", "00°00.00' N", "00° N"},
        {0, false, -0.0001, 2, "000001S", "00°00.01' S", "00°00.01' S"},
        {0, false, -0.000001, 2, "000000N", "00°00.00' N", "00° N"}, // shows as zero
        {1, true, -1e-9, 3, "0000000000E", "000°00'00.000\" E", "000° E"},
        {0, false, -89.9, 4, "89540000S", "89°54.0000' S", "89°54' S"},
        {0, false, 12 + 1.23456 / 60, 4, "12012346N", "12°01.2346' N", "12°01.2346' N"},
        {0, true, -43.25, 2, "0431500W", "043°15.00' W", "043°15' W"},
        {0, true, 180, 1, "180000E", "180°00.0' E", "180° E"},
        {0, true, -179.99999999, 3, "18000000W", "180°00.000' W", "180° W"},
        {1, false, Dms(12, 30, 10.5), 2, "12301050N", "12°30'10.50\" N", "12°30'10.5\" N"},
        {1, false, Dms(12, 30, 10), 0, "123010N", "12°30'10\" N", "12°30'10\" N"},
        {1, false, Dms(12, 30, 0), 0, "123000N", "12°30'00\" N", "12°30' N"},
        {1, false, Dms(12, 0, 0), 0, "120000N", "12°00'00\" N", "12° N"},
        {1, false, Dms(12, 0, 5), 2, "12000500N", "12°00'05.00\" N", "12°00'05\" N"},
        {1, false, Dms(12, 0, 0.5), 2, "12000050N", "12°00'00.50\" N", "12°00'00.5\" N"},
        {1, false, Dms(12, 59, 59.996), 2, "13000000N", "13°00'00.00\" N", "13° N"},
        {1, false, -Dms(33, 51, 35.9), 1, "3351359S", "33°51'35.9\" S", "33°51'35.9\" S"},
        {1, true, -Dms(43, 15, 30.125), 3, "0431530125W", "043°15'30.125\" W",
         "043°15'30.125\" W"},
        {1, true, Dms(179, 59, 59.9), 0, "1800000E", "180°00'00\" E", "180° E"},
    };
    for (const Case& c : cases) {
        UseFormat(c.format);
        QString compact, display, shortDisplay;
        bool ok;
        if (c.longitude) {
            const Longitude lon(c.value);
            ok = lon.FormatCompact(compact, c.decimals);
            display = lon.Format(c.decimals);
            // The second argument asks for the short display; the number of decimals still sets
            // where the value is rounded.
            shortDisplay = lon.Format(c.decimals, true);
        } else {
            const Latitude lat(c.value);
            ok = lat.FormatCompact(compact, c.decimals);
            display = lat.Format(c.decimals);
            shortDisplay = lat.Format(c.decimals, true);
        }
        EXPECT_TRUE(ok);
        // The compact text is plain ASCII, so Latin-1 is enough here, while the display texts with
        // their degree sign go through U.
        EXPECT_EQ(compact, QString::fromLatin1(c.compact)) << c.display;
        EXPECT_EQ(display, U(c.display)) << c.display;
        EXPECT_EQ(shortDisplay, U(c.shortDisplay)) << c.display;
    }
    // the degree sign is one Windows-1252 byte once written out
    UseFormat(0);
    // The literal is split after \xB0 because a hex escape takes in all the hex digits that
    // follow, and the 30 would become part of it.
    EXPECT_EQ(Latitude(-23.5).Format(3).toLatin1(), QByteArray("23\xB0" "30.000' S"));
}

TEST_F(Positions, DecimalsAreBoundedAndOtherFormatsLeaveTheOutputAlone)
{
    for (int format : {0, 1}) {
        UseFormat(format);
        // The seconds have nine decimals, so a precision limit set too low or too high would show
        // in the text.
        const Latitude lat(-Dms(23, 30, 7.123456789));
        QString nine, huge, zero, negative;
        lat.FormatCompact(nine, 9);
        // Decimals are held between 0 and 9: a million gives the same text as 9, and -7 the same
        // as 0.
        lat.FormatCompact(huge, 1000000);
        lat.FormatCompact(zero, 0);
        lat.FormatCompact(negative, -7);
        EXPECT_EQ(huge, nine);
        EXPECT_EQ(negative, zero);
        // The extreme int values would overflow in any sum made with them before the limit is
        // applied.
        EXPECT_EQ(lat.Format(INT32_MAX), lat.Format(9));
        EXPECT_EQ(lat.Format(INT32_MIN), lat.Format(0));
        EXPECT_EQ(lat.FormatDMS(INT32_MAX), lat.FormatDMS(9));
    }
    UseFormat(0);
    QString nine;
    Latitude(-23.5).FormatCompact(nine, 9);
    // Nine decimals of zero minutes follow the 2330, so the zeros are written out in full and not
    // trimmed.
    EXPECT_EQ(nine, QStringLiteral("2330000000000S"));

    UseFormat(2);
    QString out = QStringLiteral("kept");
    // With a format other than 0 or 1 the compact text is refused, and the caller's string must
    // keep its old content.
    EXPECT_FALSE(Latitude(10).FormatCompact(out, 3));
    EXPECT_FALSE(Longitude(10).FormatCompact(out, 3));
    EXPECT_EQ(out, QStringLiteral("kept"));
    // the display falls back to degrees and decimal minutes
    EXPECT_EQ(Latitude(-23.5).Format(3), U("23°30.000' S"));
}

TEST_F(Positions, FormatDMSRoundsAtTheShownPrecision)
{
    struct Case
    {
        bool longitude;
        double value;
        int decimals;
        const char* text;
    };
    // FormatDMS writes seconds with two apostrophes and puts no space before the letter. Rounding
    // carries upwards as in the other texts: 12°59'59.999 with two decimals becomes 13°00'00.00.
    // Negative decimals count as none.
    const Case cases[] = {
        {false, Dms(12, 30, 10.5), 2, "12°30'10.50''N"},
        {false, Dms(12, 30, 10.6), 0, "12°30'11''N"},
        {false, -Dms(12, 59, 59.999), 2, "13°00'00.00''S"},
        {false, Dms(0, 0, 0.04), 1, "00°00'00.0''N"},
        {true, -43.25, 1, "043°15'00.0''W"},
        {true, Dms(7, 5, 3.25), 3, "007°05'03.250''E"},
        {true, Dms(7, 5, 3.25), -2, "007°05'03''E"},
    };
    for (int format : {0, 1}) {
        UseFormat(format); // whatever the setting
        for (const Case& c : cases) {
            const QString text =
                c.longitude ? Longitude(c.value).FormatDMS(c.decimals)
                            : Latitude(c.value).FormatDMS(c.decimals);
            EXPECT_EQ(text, U(c.text));
        }
    }
}

// Any position written as compact text reads back within half a unit of its
// last digit, in both formats and at every precision.
TEST_F(Positions, CompactTextRoundTrips)
{
    // A fixed seed draws the same positions on each run, so a failure can be repeated.
    QRandomGenerator random(1995);
    for (int format : {0, 1}) {
        UseFormat(format);
        for (int decimals = 0; decimals <= 9; ++decimals) {
            // one unit of the last digit, in degrees
            const double unit = std::pow(10.0, -decimals) / (format == 0 ? 60.0 : 3600.0);
            for (int i = 0; i < 300; ++i) {
                // The draw covers the accepted latitudes from -89.9 up to 89.9, so the constructor
                // does not limit the value and the comparison below stays fair.
                const double latValue = random.bounded(179.8) - 89.9;
                const double lonValue = random.bounded(360.0) - 180.0;
                QString latText, lonText;
                ASSERT_TRUE(Latitude(latValue).FormatCompact(latText, decimals));
                ASSERT_TRUE(Longitude(lonValue).FormatCompact(lonText, decimals));
                Latitude lat;
                Longitude lon;
                ASSERT_TRUE(lat.Parse(latText)) << latText.toStdString();
                ASSERT_TRUE(lon.Parse(lonText)) << lonText.toStdString();
                // Rounding to the last digit costs at most half a unit. The extra 1e-12 covers
                // double arithmetic, which outweighs it at nine decimals of seconds, where a unit
                // is only about 2.8e-13 degrees.
                EXPECT_NEAR(lat.Degrees(), latValue, unit * 0.5 + 1e-12) << latText.toStdString();
                EXPECT_NEAR(lon.Degrees(), lonValue, unit * 0.5 + 1e-12) << lonText.toStdString();
                // and the text of what was read is the same text
                QString again;
                lat.FormatCompact(again, decimals);
                // Writing what was read must change nothing, or a position would drift each time
                // it is stored and loaded again.
                EXPECT_EQ(again, latText);
            }
        }
    }
}
