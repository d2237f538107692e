/*
 * Checks the bearings, distances and closest-approach values between pairs of objects, first in
 * ObjMatrix alone and then in the dialog that shows them as a table. The matrix tests load
 * hand-made MatrixObjects, pick a Value and read texts through Cell, with no window involved. The
 * dialog test fills the global OwnVessel, WaypointList and TargetList instead, and reads the table
 * after a timer tick or a click. The texts depend on global settings, so the fixture prepares
 * these before each test and empties the lists afterwards.
 */
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "RouteUnits.h"
#include "TestSupport.h"
#include "view/ObjMatrix.h"
#include "platform/Numbers.h"
#include "objects/ui/TObjMatrixDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <tuple>

namespace {

// Speed 0 is an object standing still, which is how waypoints enter the closest-approach cases.
MatrixObject At(const char* name, double lat, double lon, double course = 0, double speed = 0)
{
    MatrixObject o;
    o.Name = QString::fromUtf8(name);
    o.HasPosition = true;
    o.Position.Set(lat, lon);
    o.Course = course;
    o.Speed = speed;
    return o;
}

MatrixObject Nowhere(const char* name)
{
    MatrixObject o;
    o.Name = QString::fromUtf8(name);
    return o;
}

class ObjMatrixTest : public ::testing::Test
{
protected:
    void SetUp() override { UseRouteUnits(0.0); }
    void TearDown() override { testsupport::EmptyObjectLists(); }
    // Constructed before SetUp and destroyed after TearDown, so what a test body writes to
    // Settings is undone before the next test.
    DefaultObjectSettings settings;
};

// Folds a whole degree into 0 to 359 and pads it to three digits: 450 gives 090, -1 gives 359. The
// inner + 360 is needed because % keeps the sign of a negative left side.
QString CourseText(int degrees)
{
    return QStringLiteral("%1° T").arg(((degrees % 360) + 360) % 360, 3, 10, QLatin1Char('0'));
}

} // namespace

TEST_F(ObjMatrixTest, BearingColumnToRowAndDistanceMatchTheRhumbReference)
{
    const QString folder = testsupport::DataDir(QStringLiteral("geodesy"));
    if (folder.isEmpty())
        GTEST_SKIP() << "no geodesy references";
    QFile file(folder + QStringLiteral("/rhumb_inverse.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Counts the rows really compared, so that a file whose rows are all skipped fails at the end
    // instead of passing unnoticed.
    int used = 0;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char('\t'));
        if (f.size() < 7 || f[0] != QLatin1String("f=1/298.26"))
            continue;
        ++used;
        SCOPED_TRACE(f.join(QLatin1Char(' ')).toStdString());
        const double lat1 = f[1].toDouble(), lon1 = f[2].toDouble(), lat2 = f[3].toDouble(), lon2 = f[4].toDouble();
        const double azi = f[5].toDouble();
        ObjMatrix m;
        m.SetObjects({At("A", lat1, lon1), At("B", lat2, lon2)});
        m.Value = MatrixValue::Bearing;
        // row B, column A: from A to B; the mirrored cell from B to A
        for (const auto& [row, column, course] : {std::tuple{1, 0, azi}, std::tuple{0, 1, azi + 180.0}}) {
            const QString got = m.Cell(row, column);
            // Cells cut the course down to a whole degree rather than round it. For azi -45.3 the
            // floor is 314, hence 314° T; the way back is 134.7, floor 494, folded to 134° T.
            const double whole = std::floor(course + 360.0);
            if (std::fabs(course + 360.0 - std::round(course + 360.0)) < 1e-7) {
                // a whole-degree course may land on either side of the degree
                const int r = int(std::round(course + 360.0));
                EXPECT_TRUE(got == CourseText(r) || got == CourseText(r - 1)) << got.toStdString();
            } else {
                EXPECT_EQ(got, CourseText(int(whole))) << "row " << row;
            }
        }
        m.Value = MatrixValue::Distance;
        if (lat1 == lat2)
            continue; // the length in minutes of latitude is 0 / 0 there
        // On a rhumb line the latitude difference is the length times the cosine of the course:
        // one degree at course 60 gives 60 / 0.5 = 120 miles. Direction drops out through fabs, so
        // both mirrored cells must show the same text.
        const double nm = std::fabs(lat2 - lat1) * 60.0 / std::fabs(std::cos(azi * std::numbers::pi / 180.0));
        const QString want = DisplayDecimalText(nm, 3) + QStringLiteral(" M");
        EXPECT_EQ(m.Cell(1, 0), want);
        EXPECT_EQ(m.Cell(0, 1), want);
        EXPECT_EQ(m.Cell(1, 1), DisplayDecimalPoint(QStringLiteral("0.000 M")));
    }
    EXPECT_GT(used, 0);
}

TEST_F(ObjMatrixTest, CellsWithoutPositionOnTheDiagonalAndForCpa)
{
    ObjMatrix m;
    // The cases index this order: 0 nave heading north, 1 A due east of it, 2 B north of A, 3
    // fugindo south of nave and heading south, 4 without a position.
    m.SetObjects({At("nave", -23.0, -43.0, 0.0, 10.0), At("A", -23.0, -42.9), At("B", -22.9, -42.9),
                  At("fugindo", -23.1, -43.0, 180.0, 12.0), Nowhere("sem posição")});
    struct Case {
        MatrixValue value;
        int row, column;
        QString want; // empty: only "not a dash"
    };
    const Case cases[] = {
        {MatrixValue::Distance, 4, 0, QStringLiteral("-")},
        {MatrixValue::Bearing, 0, 4, QStringLiteral("-")},
        {MatrixValue::CpaTime, 4, 4, QStringLiteral("-")},
        {MatrixValue::Bearing, 0, 0, QStringLiteral("000° T")},
        {MatrixValue::Distance, 2, 2, DisplayDecimalPoint(QStringLiteral("0.000 M"))},
        {MatrixValue::CpaDistance, 1, 1, QStringLiteral("-")},
        {MatrixValue::CpaTime, 0, 0, QStringLiteral("-")},
        // two waypoints stand still: their present distance, no time
        {MatrixValue::CpaDistance, 2, 1, DisplayDecimalPoint(QStringLiteral("6.000 M"))},
        {MatrixValue::CpaTime, 2, 1, QStringLiteral("N/A")},
        // a target heading away from the own vessel
        {MatrixValue::CpaDistance, 3, 0, QStringLiteral("-")},
        {MatrixValue::CpaTime, 3, 0, QStringLiteral("-")},
        // the own vessel heads north towards B's latitude: a closest point ahead
        {MatrixValue::CpaTime, 2, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.value) << " row " << c.row << " column " << c.column);
        m.Value = c.value;
        if (c.want.isEmpty()) {
            EXPECT_NE(m.Cell(c.row, c.column), QStringLiteral("-"));
            EXPECT_NE(m.Cell(c.row, c.column), QStringLiteral("N/A"));
        } else {
            EXPECT_EQ(m.Cell(c.row, c.column), c.want);
        }
    }
    m.Value = MatrixValue::Bearing;
    // bearing from the own vessel (column) to A (row) and back
    EXPECT_EQ(m.Cell(1, 0), QStringLiteral("090° T"));
    EXPECT_EQ(m.Cell(0, 1), QStringLiteral("270° T"));
    // Cell picks up Settings at the call, with no new SetObjects: 90 + 21 = 111.
    Settings.MagneticDeclination = 21.0;
    Settings.CourseRefLabel = QStringLiteral("M");
    EXPECT_EQ(m.Cell(1, 0), QStringLiteral("111° M"));
    // Five objects have indexes 0 to 4, so row 5 is the first past the end and gives an empty
    // text, not a dash.
    EXPECT_EQ(m.Cell(5, 0), QString()) << "outside the matrix";
}

TEST_F(ObjMatrixTest, DialogFollowsTheListsAndItsChoices)
{
    ViewServices services;
    GeoCanvas canvas{services};
    OwnVessel.SetPosition(-23.0, -43.0);
    TObjMatrixDlg dialog(nullptr, &canvas);
    dialog.show();
    // One header line plus the own vessel. Index 0 on either axis holds the names, so objects
    // start at 1.
    ASSERT_EQ(dialog.RowCount(), 2);
    EXPECT_EQ(dialog.CellText(1, 0), QStringLiteral("nave"));
    EXPECT_EQ(dialog.CellText(0, 1), QStringLiteral("nave"));
    EXPECT_EQ(dialog.CellText(1, 1), DisplayDecimalPoint(QStringLiteral("0.000 M")));
    EXPECT_TRUE(dialog.RadioButton2->isChecked());
    EXPECT_TRUE(dialog.Timer1->isActive());
    EXPECT_EQ(dialog.Timer1->interval(), 500);

    WaypointList.Append(new WayPoint(-23.0, -42.9, 2, QStringLiteral("Boia")));
    auto* target = new Target();
    target->SetName(QStringLiteral("Navio"));
    target->SetPosition(-22.9, -43.0);
    TargetList.Add(target);
    // Calling the handler directly refills the table without waiting for the 500 ms interval.
    dialog.Timer1Timer();
    ASSERT_EQ(dialog.RowCount(), 4);
    EXPECT_EQ(dialog.CellText(2, 0), QStringLiteral("Boia"));
    EXPECT_EQ(dialog.CellText(0, 3), QStringLiteral("Navio"));
    EXPECT_EQ(dialog.CellText(1, 3), DisplayDecimalPoint(QStringLiteral("6.000 M")));

    QTest::mouseClick(dialog.RadioButton1, Qt::LeftButton);
    // CellText reads from its first index to its second, whereas ObjMatrix::Cell reads from its
    // second (column) to its first (row).
    EXPECT_EQ(dialog.CellText(1, 3), QStringLiteral("000° T")) << "own vessel to the target";
    EXPECT_EQ(dialog.CellText(3, 1), QStringLiteral("180° T"));

    // unticked: the table stands still until a choice is clicked
    QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(dialog.Timer1->isActive());
    target->SetPosition(-22.8, -43.0);
    // The click refills the table although the timer is stopped: 0.2 degrees of latitude make 12
    // miles.
    QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton);
    EXPECT_EQ(dialog.CellText(1, 3), DisplayDecimalPoint(QStringLiteral("12.000 M")));
    QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(dialog.Timer1->isActive());

    // a target that leaves is gone from the next refill
    TargetList.DeleteAll();
    dialog.Timer1Timer();
    EXPECT_EQ(dialog.RowCount(), 3);
}
