/*
 * Checks the parts of GeoObject that do not draw: defaults, texts, course and heading, the saved
 * flag, position, dead reckoning and destruction. Time comes from a ClockDouble where a test
 * depends on it. A plain GeoObject starts without a point, so tests that move something use a
 * small derived kind that adds one to its region. Expected positions are in degrees, speeds in
 * knots and steps in seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClockDouble.h"
#include "geo/Geoobject.h"

namespace {

// A kind with data of its own, to see that deletion through the base runs it.
class CountedKind : public GeoObject {
public:
    // The counter is borrowed and shared by several objects, so it has to outlive them all.
    explicit CountedKind(int* destroyed) : destroyed_(destroyed), data_(std::make_unique<int[]>(64)) {}
    ~CountedKind() override { ++*destroyed_; }

private:
    int* destroyed_;
    // Freed only if the derived destructor runs, so a leak checker would also notice a deletion
    // that stops at the base.
    std::unique_ptr<int[]> data_;
};

} // namespace

TEST(GeoObject, DefaultsComeFromTheClock)
{
    ClockDouble clock(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    GeoObject o;
    EXPECT_EQ(o.GetComment(), QStringLiteral("05/03/2024 14:07:09"));
    // Time is kept in days, counted so that 31/12/1899 is day 1. 5 March 2024 is day 45356, and
    // 14:07:09 is 50829 seconds, or about 0.588 of a day.
    EXPECT_NEAR(o.GetTime(), 45356 + (14 * 3600 + 7 * 60 + 9) / 86400.0, 1e-9);
    EXPECT_EQ(DaysToDateTime(o.GetTime()), clock.LocalNow());
    EXPECT_TRUE(o.IsVisible());
    EXPECT_FALSE(o.IsActive());
    EXPECT_TRUE(o.IsProtectedSymbol());
    EXPECT_EQ(o.GetAlpha(), 128);
    EXPECT_EQ(o.GetOutline().size(), 5u);
    EXPECT_EQ(o.GetKind(), -1);
    EXPECT_EQ(o.GetSymbolZoom(), 1.0);
}

TEST(GeoObject, TheCreationTimeStaysTheCommentUntilOneIsGiven)
{
    // the last millisecond of a day still reads as that day's last second
    ClockDouble clock(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999)));
    GeoObject o;
    // 90 seconds carry the clock into the next year, so the old date below shows that the comment
    // holds the creation time and not the time of reading.
    clock.Advance(90000);
    EXPECT_EQ(o.GetComment(), QStringLiteral("31/12/2025 23:59:59"));
    o.SetTime(DateTimeToDays(clock.LocalNow()));
    EXPECT_TRUE(o.SetTimeText(QStringLiteral("01/02/2026 10:00")));
    EXPECT_EQ(o.GetComment(), QStringLiteral("31/12/2025 23:59:59"));
    // An empty comment counts as one that was given: the creation time does not come back.
    o.SetComment(QString());
    EXPECT_EQ(o.GetComment(), QString());
    o.SetComment(QStringLiteral("bóia"));
    o.SetTime(0);
    EXPECT_EQ(o.GetComment(), QStringLiteral("bóia"));
}

TEST(GeoObject, WithoutAPointNothingMoves)
{
    GeoObject o;
    GeoPoint p;
    EXPECT_FALSE(o.GetPosition(p));
    EXPECT_FALSE(o.SetPosition(1, 2));
    EXPECT_FALSE(o.SetPositionPoint(p));
    EXPECT_FALSE(o.SetLatitude(1));
    o.SetSpeed(10);
    EXPECT_FALSE(o.DeadReckon(3600));
    EXPECT_EQ(o.GetPointCount(), 0);
    // Mode 2 is dead reckoning and mode 1 fixed; the change back happens in the update, not here.
    o.SetPositionMode(2);
    o.UpdateDeadReckoning(10);
    EXPECT_EQ(o.GetPositionMode(), 1); // dead reckoning without a position falls back to fixed
}

TEST(GeoObject, CourseSpeedAndHeadingRules)
{
    GeoObject o;
    // 725 less two full turns is 5, and -30 plus one turn is 330, while 360 stays as it is. 20000
    // is not reduced to its remainder 200; it reads 360, the value that the row before left in the
    // same object, so these two rows belong together.
    const std::pair<double, double> courses[] = {{725, 5}, {-30, 330}, {360, 360}, {20000, 360}, {0, 0}};
    for (auto [in, out] : courses) {
        o.SetCourse(in);
        EXPECT_EQ(o.GetCourse(), out) << in;
    }
    o.SetSpeed(12.5);
    // A speed this far out of range is ignored and the earlier one stays.
    o.SetSpeed(-20000);
    EXPECT_EQ(o.GetSpeed(), 12.5);
    double h;
    bool valid;
    EXPECT_TRUE(o.SetHeading(370, true));
    EXPECT_TRUE(o.GetHeading(h, valid));
    EXPECT_EQ(h, 10);
    o.SetHeading(-10, true);
    o.GetHeading(h, valid);
    EXPECT_EQ(h, 350);
    // Marking the heading invalid drops the number given with it: reading returns false and 0, not
    // 123.
    o.SetHeading(123, false);
    EXPECT_FALSE(o.GetHeading(h, valid));
    EXPECT_EQ(h, 0);
    EXPECT_FALSE(valid);
}

TEST(GeoObject, SavedFlagFollowsFileNameAndEdits)
{
    GeoObject o;
    EXPECT_FALSE(o.IsSaved());
    // Giving a file name marks the object as saved, so it belongs after the edits it is meant to
    // cover. Any of the edits below clears the mark until a name is given again.
    o.SetFileName(QStringLiteral("wpt1.wpt"));
    EXPECT_TRUE(o.IsSaved());
    o.SetName(QStringLiteral("Ilha Bela"));
    EXPECT_FALSE(o.IsSaved());
    o.SetFileName(QStringLiteral("wpt1.wpt"));
    o.SetComment(QStringLiteral("fundeio"));
    EXPECT_FALSE(o.IsSaved());
    o.SetFileName(QString());
    EXPECT_FALSE(o.IsSaved());

    // position edits clear it; dead reckoning does not
    GeoObject moving;
    // a kind adds its first point through its region; SetPoint on a missing index fails
    EXPECT_FALSE(moving.SetPoint(0, 1, 1));
}

namespace {

// A kind that exposes its region, as every real kind gives itself points.
class PointKind : public GeoObject {
public:
    // The single point is the object's position, which the position and dead reckoning calls need
    // in order to succeed.
    PointKind(double lat, double lon) { Region().AddPoint(lat, lon); }
};

} // namespace

TEST(GeoObject, PositionEditsClearTheSavedFlagDeadReckoningDoesNot)
{
    PointKind o(-23, -45);
    o.SetFileName(QStringLiteral("a.wpt"));
    o.SetSpeed(10);
    o.SetCourse(45);
    // Checked before the edits, because once an edit has cleared the flag nothing later in the
    // test sets it again.
    ASSERT_TRUE(o.DeadReckon(60));
    EXPECT_TRUE(o.IsSaved());
    EXPECT_TRUE(o.SetLongitude(-44));
    EXPECT_FALSE(o.IsSaved());
    double lat, lon;
    ASSERT_TRUE(o.GetPositionDegrees(lat, lon));
    EXPECT_EQ(lon, -44);
    // A latitude beyond the limit is accepted and held at 89.9, not refused.
    EXPECT_TRUE(o.SetPosition(95, 10)); // limited
    o.GetPositionDegrees(lat, lon);
    EXPECT_EQ(lat, 89.9);
    GeoPoint p;
    p.Lat.Set(1);
    p.Lon.Set(2);
    EXPECT_TRUE(o.SetPositionPoint(p));
    o.GetPositionDegrees(lat, lon);
    EXPECT_EQ(lat, 1);
    EXPECT_EQ(lon, 2);
}

TEST(GeoObject, DeadReckoning)
{
    struct Case {
        double lat, lon, course, speed, seconds;
        double expLat, expLon;
    };
    // 60 knots for 3600 seconds is 60 miles, one degree of latitude. Longitude is divided by the
    // cosine of the starting latitude. Past a pole the latitude folds back and the longitude turns
    // by 180: 89.5 + 1 = 90.5 becomes 180 - 90.5 = 89.5, and 10 becomes -170. For 190 degrees, 10
    // + 190 = 200 folds to -20.
    const Case cases[] = {
        // 10 kn east for 6 min at 60 S: 1 minute of departure is 2 minutes of longitude
        {-60, -30, 90, 10, 360, -60, -30 + 2.0 / 60},
        {0, 0, 0, 60, 3600, 1, 0},
        {0, 0, 180, 60, 3600, -1, 0},
        {0, 0, 270, 60, 3600, 0, -1},
        {0, 0, 360, 60, 3600, 1, 0},
        {10, 20, 30, 60, 3600, 10 + std::cos(3.141592653589793 / 6), 20 + std::sin(3.141592653589793 / 6) / std::cos(10 * 3.141592653589793 / 180)},
        // over the north pole: back down the opposite meridian
        {89.5, 10, 0, 60, 3600, 89.5, -170},
        {-89.5, -100, 180, 60, 3600, -89.5, 80},
        // a step longer than half a meridian: over the pole and far down the other side
        {10, 20, 0, 60, 3600 * 190, -20, -160},
        {10, 20, 0, 60, 3600 * 360, 10, 20},
        // across the date line the longitude comes back into range
        {0, 179.5, 90, 60, 3600, 0, -179.5},
        {0, -179.5, 270, 60, 3600, 0, 179.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon << " " << c.course);
        PointKind o(c.lat, c.lon);
        o.SetCourse(c.course);
        o.SetSpeed(c.speed);
        ASSERT_TRUE(o.DeadReckon(c.seconds));
        double lat, lon;
        ASSERT_TRUE(o.GetPositionDegrees(lat, lon));
        EXPECT_NEAR(lat, c.expLat, 1e-9);
        EXPECT_NEAR(lon, c.expLon, 1e-9);
    }
    PointKind still(0, 0);
    // UpdateDeadReckoning moves the object by its mode, unlike DeadReckon above, which was called
    // without setting one. No course is given, so the step goes north.
    still.SetPositionMode(2);
    still.SetSpeed(60);
    still.UpdateDeadReckoning(3600);
    double lat, lon;
    still.GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, 1, 1e-9);
    EXPECT_EQ(still.GetPositionMode(), 2);
}

TEST(GeoObject, RangeOfTheCourseVector)
{
    GeoObject o;
    EXPECT_FALSE(o.IsRangeShown());
    o.SetVectorSeconds(360);
    o.SetSpeed(10);
    // Range is speed times time: 10 knots * 360 / 3600 hours = 1 mile.
    EXPECT_DOUBLE_EQ(o.GetRangeNm(), 1.0);
    EXPECT_TRUE(o.IsRangeShown());
}

TEST(GeoObject, TextsAreCutToTheirFields)
{
    GeoObject o;
    o.SetName(QString(100, QLatin1Char('a')));
    EXPECT_EQ(o.GetName().size(), 79);
    o.SetComment(QString(300, QChar(0xE7))); // ç: one byte on disk, two in UTF-8
    EXPECT_EQ(o.GetComment().size(), 254);
    o.SetWorkArea(QStringLiteral("H_123.wka"));
    EXPECT_EQ(o.GetWorkArea(), QStringLiteral("H_123.wka"));
    o.SetContact(QString(60, QLatin1Char('c')));
    EXPECT_EQ(o.GetContact().size(), 49);
    EXPECT_TRUE(o.SetTimeText(QStringLiteral("31/12/1899 12:00:00")));
    EXPECT_DOUBLE_EQ(o.GetTime(), 1.5);
    // Text that cannot be read as a time returns false and leaves the earlier 1.5 in place.
    EXPECT_FALSE(o.SetTimeText(QStringLiteral("amanhã")));
    EXPECT_DOUBLE_EQ(o.GetTime(), 1.5);
}

TEST(GeoObject, OutlinePartsAreCappedAtTheTable)
{
    GeoObject o;
    for (int i = 0; i < GeoObject::MaxOutlineParts; ++i)
        EXPECT_TRUE(o.AddOutlinePart(i * 10));
    EXPECT_FALSE(o.AddOutlinePart(999));
    EXPECT_EQ(o.GetOutlinePartCount(), GeoObject::MaxOutlineParts);
    // The literals 9 and 10 rest on a table of ten parts: 9 is the last valid index and 10 the
    // first that gives -1. They have to change along with MaxOutlineParts.
    EXPECT_EQ(o.GetOutlinePartStart(9), 90);
    EXPECT_EQ(o.GetOutlinePartStart(10), -1);
}

TEST(GeoObject, DeletionThroughTheBaseRunsTheKindsDestructor)
{
    int destroyed = 0;
    std::unique_ptr<GeoObject> o = std::make_unique<CountedKind>(&destroyed);
    o.reset();
    EXPECT_EQ(destroyed, 1);
    // a list of the base owns and frees its objects the same way
    FastLinkedList<GeoObject> list(2);
    // The list takes over the raw pointers, so they must not be deleted here as well; DeleteAll
    // raises the count from 1 to 3.
    list.Add(new CountedKind(&destroyed));
    list.Add(new CountedKind(&destroyed));
    list.DeleteAll();
    EXPECT_EQ(destroyed, 3);
}

TEST(GeoObject, TagsBuildTheName)
{
    GeoObject o;
    o.SetTagPrefix(QStringLiteral("CT"));
    o.SetTag(QStringLiteral("0000"));
    EXPECT_EQ(o.GetName(), QStringLiteral("CT 0000"));
    // The tag is cut to four characters before the name is built, so the name shows the short form
    // too.
    o.SetTag(QStringLiteral("123456"));
    EXPECT_EQ(o.GetTag(), QStringLiteral("1234"));
    EXPECT_EQ(o.GetName(), QStringLiteral("CT 1234"));
}
