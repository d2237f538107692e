// The click actions and the finishing of drawings, on a view over a fake
// chart with the real object lists: which actions end their mode, the
// circle's radius text, the zone and route name questions, the circle
// editor's centre and radius, and what the zoom limit ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QFileInfo>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>

#include "MessagesDouble.h"
#include "ZoneEditorDouble.h"
#include "ObjectListsReset.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "geo/Linkedlist.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/ObjectDialogs.h"
#include "objects/Route.h"
#include "objects/Zone.h"
#include "objects/ui/ProgramDialogs.h"
#include "objects/ui/TNoticeCfgDlg.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "view/ChartClickActions.h"
#include "view/ChartWindowLogic.h"

using namespace ChartWindow;
using namespace viewfakes;
using testsupport::DialogsInstalled;
using testsupport::ZoneEditor;

namespace {

class RecordingWindow : public ClickActionWindow {
public:
    QStringList Calls;
    void Repaint() override {}
    void RepaintMain() override {}
    void EndMode() override { Calls << "end"; }
    void ZoomLimitReached() override { Calls << "limit"; }
    void StartCircle() override { Calls << "circle"; }
    void ScaleAtClick(int x, int y) override { Calls << QStringLiteral("scale %1,%2").arg(x).arg(y); }
    void ForgetClickPoint() override { Calls << "forget"; }
};

class AnsweringDialogs : public ChartClickDialogs {
public:
    int Choice = 1;
    int LimitAsked = 0;
    int ZoomLimitChoice(const QString&, bool, bool) override {
        ++LimitAsked;
        return Choice;
    }
    // the bearing dialog's answer: 0 cancel, 1 "Próxima", 2 "Marca Pos"
    int MarkAnswer = 0;
    bool BearingMark(QString& landmark, double& bearing, bool& fix) override {
        landmark = QStringLiteral("Farol");
        bearing = 123.5;
        fix = MarkAnswer == 2;
        return MarkAnswer != 0;
    }
};

struct ActionsFixture {
    // skew: a turned chart cannot quilt
    explicit ActionsFixture(double skew = 0) {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        testsupport::EmptyObjectLists();
        ChartSpec spec = AreaChart(QStringLiteral("/c/area.kap"), -22.8, -43.3, -23.0, -43.0, 3000, 2000);
        spec.Skew = skew;
        scene.factory.Files[spec.Path] = spec;
        view = scene.MakeView(640, 480);
        EXPECT_TRUE(view->OpenChart(spec.Path, false));
        view->UpdateScrollLimits(view->ClientRect());
        EXPECT_TRUE(view->CenterOn(-22.9, -43.15));
    }
    ~ActionsFixture() {
        testsupport::EmptyObjectLists();
        FillSettingsDefaults(Settings);
    }
    ActionsFixture(const ActionsFixture&) = delete;
    ActionsFixture& operator=(const ActionsFixture&) = delete;

    FakeScene scene;
    std::unique_ptr<GeoCanvas> view;
    Drawing drawing;
    RecordingWindow window;
    AnsweringDialogs dialogs;
    MessagesDouble messages;
    ChartClickActions Actions() { return ChartClickActions(*view, nullptr, drawing, window, dialogs); }
};

TEST(ChartWindowClickRules, ActionsThatEndTheirMode) {
    const struct {
        int code;
        bool ends;
    } codes[] = {{0, false}, {1, false}, {2, false}, {3, false}, {4, true},  {5, false}, {6, false},
                 {7, true},  {8, true},  {9, true},  {10, true}, {11, false}, {12, false}};
    for (const auto& c : codes)
        EXPECT_EQ(ClickActionEndsMode(c.code), c.ends) << c.code;
}

// The circle keeps the centre and the radius typed in its editor, whatever
// the pointer measured; a radius of 0 makes no zone.
TEST(ChartWindowClickRules, CircleTakesTheEditorsCentreAndRadius) {
    ActionsFixture f;
    ZoneEditor editor;
    DialogsInstalled installed(&editor);
    ChartClickActions actions = f.Actions();
    actions.Run(ClickCircle, 320, 240);
    EXPECT_EQ(f.window.Calls, QStringList{"circle"});
    double lat = 0, lon = 0;
    ASSERT_TRUE(f.view->ScreenToGeo(320, 240, lat, lon, f.view->ClientRect(), DatumShift::On));
    EXPECT_NEAR(f.drawing.CircleCentre.Lat.Degrees(), lat, 1e-12);
    actions.MeasureCircle(400, 240);
    EXPECT_GT(f.drawing.CircleRadius, 0);

    editor.Typed = {{QStringLiteral("Fundeio"), true, GeoPoint(-22.91, -43.12), QStringLiteral("0,05")}};
    actions.Finish(ModeCircle, 320, 240);
    ASSERT_EQ(editor.Opened, 1);
    EXPECT_NEAR(editor.Shown[0].radiusNm, f.drawing.CircleRadius, 1.0); // it showed the measured radius
    ASSERT_EQ(f.view->Zones().Count(), 1);
    const Zone& zone = *f.view->Zones().GetAt(0);
    EXPECT_EQ(zone.GetKind(), 11);
    EXPECT_EQ(zone.GetName(), QStringLiteral("Fundeio"));
    ASSERT_GE(zone.VertexCount(), 2);
    EXPECT_NEAR(zone.GetVertex(0)->Lat.Degrees(), -22.91, 1e-9);
    EXPECT_NEAR(zone.GetVertex(0)->Lon.Degrees(), -43.12, 1e-9);
    EXPECT_NEAR(zone.GetVertex(1)->Lat.Degrees(), -22.91 + 0.05 / 60, 1e-9);
    EXPECT_NEAR(zone.GetVertex(1)->Lon.Degrees(), -43.12, 1e-9);

    editor.Typed = {{QStringLiteral("Zero"), false, {}, QStringLiteral("0")}};
    editor.Opened = 0;
    actions.Finish(ModeCircle, 320, 240);
    EXPECT_EQ(editor.Opened, 1);
    EXPECT_EQ(f.view->Zones().Count(), 1);
}

// Text and icon dialogs that are cancelled leave nothing; confirmed, the
// object joins its list and the click point is spent. Both end the mode
// either way.
class ContentDialogs : public ObjectDialogs {
public:
    bool Confirm = false;
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditText(Anota&) override { return Confirm; }
    bool EditIcon(Icone&) override { return Confirm; }
};

TEST(ChartWindowClickRules, TextIconAndBearingActionsFollowTheirDialogs) {
    ActionsFixture f;
    ContentDialogs dialogs;
    DialogsInstalled installed(&dialogs);
    ChartClickActions actions = f.Actions();
    for (bool confirm : {false, true}) {
        dialogs.Confirm = confirm;
        f.window.Calls.clear();
        actions.Run(ClickText, 100, 100);
        actions.Run(ClickIcon, 120, 100);
        EXPECT_EQ(f.view->Texts().Count(), confirm ? 1 : 0);
        EXPECT_EQ(f.view->Icons().Count(), confirm ? 1 : 0);
        EXPECT_EQ(f.window.Calls, confirm ? (QStringList{"forget", "end", "forget", "end"})
                                          : (QStringList{"end", "end"}));
    }
    const struct {
        int answer;
        int marks, fixes;
        QStringList calls;
    } marks[] = {
        {0, 0, 0, {}},
        {1, 1, 0, {}},     // the action stays armed for the next reading
        {2, 1, 1, {"end"}}, // the fix ends it
    };
    for (const auto& m : marks) {
        f.window.Calls.clear();
        f.dialogs.MarkAnswer = m.answer;
        actions.Run(ClickBearingMark, 200, 200);
        EXPECT_EQ(f.view->BearingMarks().Count(), m.marks) << m.answer;
        EXPECT_EQ(f.view->EstimatedPositions().Count(), m.fixes) << m.answer;
        EXPECT_EQ(f.window.Calls, m.calls) << m.answer;
    }
    // the estimated-position action ends its mode even where nothing converts
    f.window.Calls.clear();
    actions.Run(ClickEstimatedPosition, 100000, 100000);
    EXPECT_EQ(f.window.Calls, QStringList{"end"});
}

// A zone named like one that exists asks; No opens the editor again with
// the values just typed, Cancel makes nothing, Yes makes the zone.
TEST(ChartWindowClickRules, ZoneNameQuestionRepeatsTheEditorOnNo) {
    ActionsFixture f;
    ZoneEditor editor;
    DialogsInstalled installed(&editor);
    ChartClickActions actions = f.Actions();
    const struct {
        std::vector<int> answers;
        int opened;
        int zones;
    } cases[] = {
        {{IDCANCEL}, 1, 1},
        {{IDNO, IDNO, IDYES}, 3, 2},
        {{IDNO, IDCANCEL}, 2, 1},
    };
    for (const auto& c : cases) {
        f.view->ClearZones();
        ASSERT_TRUE(f.view->AddZoneFromPoints(10, QStringLiteral("Porto"), {GeoPoint(-22.9, -43.2), GeoPoint(-22.95, -43.2)},
                                              0xFF, 0, 1, false, false, false, 128, false, false, false));
        editor.Opened = 0;
        editor.Typed = {{QStringLiteral("porto"), false, {}, {}}};
        f.messages.Clear();
        for (int a : c.answers)
            f.messages.QueueAnswer(a);
        f.drawing.Points.clear();
        ASSERT_TRUE(actions.AddDrawPoint(100, 100));
        ASSERT_TRUE(actions.AddDrawPoint(200, 120));
        ASSERT_TRUE(actions.AddDrawPoint(150, 200));
        actions.Finish(ModePolygon, 10, 10);
        EXPECT_EQ(editor.Opened, c.opened);
        EXPECT_EQ(f.view->Zones().Count(), c.zones);
        ASSERT_EQ(f.messages.Questions().size(), c.answers.size());
        EXPECT_EQ(f.messages.Questions()[0].text,
                  QString::fromUtf8("Uma área com este nome já existe.\nÁreas com mesmo nome são agrupadas.\nConfirma ?"));
        EXPECT_EQ(f.messages.Questions()[0].buttons, MB_YESNOCANCEL);
        if (c.zones == 2) {
            // the made zone is the drawing's
            const Zone& made = *f.view->Zones().GetAt(1);
            EXPECT_EQ(made.GetKind(), 10);
            EXPECT_EQ(made.VertexCount(), 3);
        }
    }
}

// One vertex and "Termina" takes the popup's point as the second; the name
// query repeats for an empty name and forbidden characters; Cancel makes no
// route.
TEST(ChartWindowClickRules, RouteNameIsAskedUntilItCanNameAFile) {
    ActionsFixture f;
    ChartClickActions actions = f.Actions();
    const struct {
        std::vector<QString> names; // "!" cancels
        int asked;
        bool made;
        QString name;
    } cases[] = {
        {{"Saida"}, 1, true, "Saida"},
        {{"", "  ", "a/b", "x*", "Volta"}, 5, true, "Volta"},
        {{"<", "!"}, 2, false, {}},
    };
    for (const auto& c : cases) {
        const int routes = f.view->Routes().Count();
        f.drawing.Points.clear();
        ASSERT_TRUE(actions.AddDrawPoint(100, 100));
        f.messages.Clear();
        for (const QString& name : c.names)
            f.messages.QueueInput(name != "!", name);
        actions.Finish(ModeRoute, 300, 200);
        EXPECT_EQ(f.messages.Questions().size(), c.asked);
        EXPECT_EQ(f.messages.Questions()[0].caption, QStringLiteral("Nome"));
        EXPECT_EQ(f.messages.Questions()[0].text, QStringLiteral("Entre com um nome para rota"));
        ASSERT_EQ(f.view->Routes().Count(), routes + (c.made ? 1 : 0));
        if (c.made) {
            const Route& route = *f.view->Routes().GetAt(routes);
            EXPECT_EQ(route.GetName(), c.name);
            EXPECT_EQ(route.WaypointCount(), 2);
        }
    }
    // no vertex: nothing is asked
    f.drawing.Points.clear();
    f.messages.Clear();
    actions.Finish(ModeRoute, 300, 200);
    EXPECT_TRUE(f.messages.Questions().isEmpty());
}

// At the zoom limit without a next chart or quilting the message shows and
// the window hears of the limit (it ends only a click action); a quilting
// answer zooms by 0.5 whatever the factor was.
TEST(ChartWindowClickRules, ZoomLimitTellsTheWindowAndTheMessageShows) {
    {
        // a chart that can quilt asks; staying tells the window of the limit
        ActionsFixture f;
        ChartClickActions actions = f.Actions();
        int steps = 0;
        while (f.window.Calls.isEmpty() && steps++ < 200)
            actions.ZoomAtClick(2, false, 320, 240);
        EXPECT_EQ(f.window.Calls, QStringList{"limit"});
        EXPECT_EQ(f.dialogs.LimitAsked, 1);
        EXPECT_TRUE(f.messages.Questions().isEmpty());
        // quilting on: the zoom goes on over the quilt
        f.dialogs.Choice = 3;
        f.window.Calls.clear();
        const double before = f.view->Resampling();
        actions.ZoomAtClick(1.1, false, 320, 240);
        EXPECT_TRUE(f.window.Calls.isEmpty());
        EXPECT_TRUE(f.view->Quilting());
        EXPECT_NE(f.view->Resampling(), before);
    }
    ActionsFixture f(10);
    ASSERT_FALSE(f.view->CanQuilt());
    ChartClickActions actions = f.Actions();
    int steps = 0;
    while (f.window.Calls.isEmpty() && steps++ < 200)
        actions.ZoomAtClick(2, false, 320, 240);
    ASSERT_EQ(f.window.Calls, QStringList{"limit"});
    ASSERT_EQ(f.messages.Questions().size(), 1);
    EXPECT_EQ(f.messages.Questions()[0].text, QString::fromUtf8("Não é possível dar mais zoom!"));
    EXPECT_EQ(f.messages.Questions()[0].caption, QString::fromUtf8("Atenção!"));
    EXPECT_EQ(f.dialogs.LimitAsked, 0);
    // the scale box is the window's, at the click point (its rules are the popup's)
    f.window.Calls.clear();
    actions.Run(ClickScale, 320, 240);
    EXPECT_EQ(f.window.Calls, (QStringList{"scale 320,240", "end"}));
}

} // namespace

// A notice placed by a click goes through the program's notice dialog: OK
// keeps a one-point notice at the click with the number the dialog proposed
// and writes its file into the data folder; Cancel leaves no notice and no
// file (and nothing leaked).
TEST(ChartWindowClickRules, NoticeAtClickKeepsItOnlyOnOk) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    SetAppDir(folder.path());
    ActionsFixture f;
    ProgramDialogs program(nullptr);
    DialogsInstalled installed(&program);
    ChartClickActions actions = f.Actions();
    double lat = 0, lon = 0;
    ASSERT_TRUE(f.view->ScreenToGeo(200, 150, lat, lon, f.view->ClientRect(), DatumShift::On));
    for (const bool ok : {false, true}) {
        f.window.Calls.clear();
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TNoticeCfgDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            EXPECT_EQ(dialog->StringGrid1->rowCount(), 1);
            (ok ? dialog->Button3 : dialog->Button4)->click();
        });
        actions.NoticeAt(200, 150);
        EXPECT_TRUE(answered);
        const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.not")}, QDir::Files);
        if (!ok) {
            EXPECT_EQ(NoticeList.Count(), 0);
            EXPECT_TRUE(files.isEmpty());
            EXPECT_TRUE(f.window.Calls.isEmpty());
            continue;
        }
        ASSERT_EQ(NoticeList.Count(), 1);
        const Notice& notice = *NoticeList.GetAt(0);
        EXPECT_EQ(notice.GetType(), Notice::TypeStandard);
        EXPECT_TRUE(notice.GetNumber().startsWith(QStringLiteral("S0001/")));
        ASSERT_EQ(notice.GetPointCount(), 1);
        double atLat = 0, atLon = 0;
        ASSERT_TRUE(notice.GetPoint(0, atLat, atLon));
        EXPECT_NEAR(atLat, lat, 1e-6);
        EXPECT_NEAR(atLon, lon, 1e-6);
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(QFileInfo(notice.GetFileName()).canonicalFilePath(),
                  QFileInfo(QDir(folder.path()).filePath(files.front())).canonicalFilePath());
        EXPECT_EQ(f.window.Calls, QStringList{"forget"});
    }
    SetAppDir(QString());
}
