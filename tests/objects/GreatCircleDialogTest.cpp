/*
 * Drives the great circle dialog without showing it: handlers are called and buttons clicked
 * directly, and the results land in a fake target that keeps the created waypoints and routes. The
 * same run covers the choice of both ends, the displayed parameters, a successful generation and a
 * refused spacing, with MessagesDouble recording what the user would be told.
 */
#include "objects/Greatcircle.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "objects/ui/TGreatCircleDlg.h"
#include "objects/DisplayTexts.h"

#include "MessagesDouble.h"
#include "ObjectsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Owns what the dialog creates. Routes refer to waypoints by plain pointer, and holding these
// through unique_ptr keeps their addresses stable while the vector grows.
struct ListFake : GreatCircleTarget {
    WayPoint* AddNamedWaypoint(double latitude, double longitude, const QString& name) override
    {
        made.push_back(std::make_unique<WayPoint>(latitude, longitude, 2, name));
        return made.back().get();
    }
    bool AddRoute(std::unique_ptr<Route> route) override
    {
        routes.push_back(std::move(route));
        return true;
    }
    std::vector<std::unique_ptr<WayPoint>> made;
    std::vector<std::unique_ptr<Route>> routes;
};

} // namespace

TEST(GreatCircleDialog, ChoosesTwoWaypointsShowsTheParametersAndGenerates)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.0;
    Settings.DistancesDecPlaces = 2;
    // The label matters for input as well as display, because the spacing is typed below as 500 M.
    Settings.DistanceUnitLabel = QStringLiteral("M");
    Settings.MagneticDeclination = 0.0;
    Settings.CourseRefLabel = QStringLiteral("T");
    MessagesDouble messages;
    WayPoint rio(-23.0, -43.0, 2, QStringLiteral("Rio"));
    WayPoint cabo(-34.0, 18.0, 2, QStringLiteral("Cabo"));
    ListFake list;
    TGreatCircleDlg dialog(nullptr, {&rio, &cabo}, &list);
    EXPECT_FALSE(dialog.Button1->isEnabled());
    dialog.ComboBox1->setCurrentIndex(0);
    // The handler is called by hand, since a combo box sends no change signal when the index set
    // is already the current one.
    dialog.ComboBox1Change();
    dialog.ComboBox2->setCurrentIndex(0);
    dialog.ComboBox2Change();
    EXPECT_FALSE(dialog.Button1->isEnabled()) << "the same waypoint twice";
    EXPECT_TRUE(dialog.Edit1->text().isEmpty());
    dialog.ComboBox2->setCurrentIndex(1);
    dialog.ComboBox2Change();
    ASSERT_TRUE(dialog.Button1->isEnabled());
    // The expected texts come from the same positions and display functions, so this checks the
    // dialog's wiring and not the formula itself.
    const GreatCircleParameters p = ComputeGreatCircle(GeoPoint(-23, -43), GeoPoint(-34, 18));
    EXPECT_EQ(dialog.Edit1->text(), DisplayDistanceText(p.distanceNm));
    EXPECT_EQ(dialog.Edit2->text(), DisplayCourseText(p.initialCourse));
    dialog.Edit5->setText(QStringLiteral("500 M"));
    dialog.Button1->click();
    ASSERT_EQ(list.routes.size(), 1u);
    // The route holds the generated waypoints plus the two chosen ends.
    EXPECT_EQ(list.routes[0]->WaypointCount(), static_cast<int>(list.made.size()) + 2);
    ASSERT_FALSE(messages.Questions().isEmpty());
    EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Rota no Grande Círculo e waypoints foram criados com sucesso!"));
    dialog.Edit5->setText(QStringLiteral("-5"));
    // Drops the success message so that the count below covers only the refused spacing.
    messages.Clear();
    dialog.Button1->click();
    ASSERT_EQ(messages.Questions().size(), 1) << "a negative spacing makes nothing and says why";
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Distância entre wpts: deve ser maior que zero."));

    TGreatCircleParmsDlg parms;
    EXPECT_EQ(parms.windowTitle(), QStringLiteral("Círculo Máximo"));
    // The separate parameters dialog shows 500 M, unaffected by the -5 typed last in the other
    // one.
    EXPECT_EQ(parms.Edit1->text(), QStringLiteral("500 M"));
}
