// The toolbar fly-out followed through its clock: the mouse is placed on the
// screen, each tick shows, keeps or hides the strip; the clock runs while the
// mouse is on a bar or the strip shows.
#include "shell/Flyouts.h"
#include "shell/ui/TMovBtnsForm.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A toolbar at fixed screen places: "Arrasta" and "Zoom" on the top bar, the
// object bar's six rows below with a one-pixel gap between rows.
class ToolbarDouble final : public FlyoutToolbar
{
public:
    ToolbarDouble()
    {
        places.SpeedPanelVisible = true;
        places.ObjectPanelVisible = true;
        places.Drag = QRect(100, 0, 60, 50);
        places.Zoom = QRect(200, 0, 60, 50);
        places.ZoomWindow = QSize(60, 40);
        places.ObjectList = QSize(48, 40);
        for (int row = 0; row < 6; ++row)
            places.ObjectRows[static_cast<std::size_t>(row)] = QRect(0, 100 + row * 41, 50, 40);
    }
    ToolbarPlaces Places() const override { return places; }
    QIcon Glyph(FlyoutSource) const override { return {}; }
    QString Caption(FlyoutSource source) const override
    {
        switch (source) {
        case FlyoutSource::Pan: return QStringLiteral("Move");
        case FlyoutSource::NightVision: return QStringLiteral("Brilho");
        case FlyoutSource::ZoomOut: return QStringLiteral("zoom");
        case FlyoutSource::Scale: return QStringLiteral("Escala");
        case FlyoutSource::ZoomWindow: return QStringLiteral("Janela");
        case FlyoutSource::ObjectList: return QStringLiteral("Lista");
        case FlyoutSource::None: break;
        }
        return {};
    }
    QString Hint(FlyoutSource source) const override { return Caption(source) + QStringLiteral(" (dica)"); }
    void Run(FlyoutCommand command) override { ran.push_back(command); }
    void ShowZoomButton(bool shown) override { zoomButtonShown = shown; }

    ToolbarPlaces places;
    std::vector<FlyoutCommand> ran;
    bool zoomButtonShown = false;
};

QStringList ShownCaptions(const TMovBtnsForm& form)
{
    QStringList captions;
    for (QToolButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3})
        if (!button->isHidden())
            captions << button->text();
    return captions;
}

} // namespace

TEST(TMovBtnsForm, HoverTable)
{
    ToolbarDouble toolbar;
    TMovBtnsForm form(toolbar);
    const struct {
        const char* what;
        QPoint mouse;
        bool panels;
        bool shown;
        QRect geometry;
        QStringList captions;
        bool zoomButton;
    } steps[] = {
        // under "Arrasta": "Move" and "Brilho", as wide and high as it, the gap counted
        {"on the drag button", {130, 25}, true, true, {100, 50, 60, 101}, {"Move", "Brilho"}, false},
        {"onto the fly-out", {130, 140}, true, true, {100, 50, 60, 101}, {"Move", "Brilho"}, false},
        {"away", {400, 300}, true, false, {}, {}, false},
        {"where the fly-out was", {130, 140}, true, false, {}, {}, false},
        // under "Zoom": three buttons, the last as "Janela", two gaps counted
        {"on the zoom button", {230, 10}, true, true, {200, 50, 60, 142}, {"zoom", "Escala", "Janela"}, true},
        {"down the zoom fly-out", {230, 190}, true, true, {200, 50, 60, 142}, {"zoom", "Escala", "Janela"}, true},
        {"below it", {230, 193}, true, false, {}, {}, false},
        // the object bar: the row under the mouse places the list button
        {"on the third row", {25, 190}, true, true, {50, 182, 48, 40}, {"Lista"}, false},
        {"between two rows", {25, 181}, true, false, {}, {}, false},
        {"on the first row", {25, 110}, true, true, {50, 100, 48, 40}, {"Lista"}, false},
        {"onto its fly-out", {90, 110}, true, true, {50, 100, 48, 40}, {"Lista"}, false},
        {"on the last row", {10, 339}, true, true, {50, 305, 48, 40}, {"Lista"}, false},
        {"toolbars hidden", {130, 25}, false, false, {}, {}, false},
    };
    for (const auto& step : steps) {
        toolbar.places.SpeedPanelVisible = toolbar.places.ObjectPanelVisible = step.panels;
        QCursor::setPos(step.mouse);
        ASSERT_EQ(QCursor::pos(), step.mouse) << step.what;
        form.Timer1Timer();
        EXPECT_EQ(form.isVisible(), step.shown) << step.what;
        EXPECT_EQ(toolbar.zoomButtonShown, step.zoomButton) << step.what;
        if (!step.shown)
            continue;
        EXPECT_EQ(form.geometry(), step.geometry) << step.what;
        EXPECT_EQ(ShownCaptions(form), step.captions) << step.what;
        // every shown button lies inside the strip: none is cut
        for (QToolButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3})
            if (!button->isHidden()) {
                EXPECT_TRUE(form.rect().contains(button->geometry())) << step.what;
            }
    }
}

// The fly-out's clock runs from the mouse's entering a watched bar until the
// mouse is off the bars with the fly-out hidden: no bar entered, nothing ticks.
TEST(TMovBtnsForm, FollowsTheMouseOnlyFromABarUntilAwayAndHidden)
{
    ToolbarDouble toolbar;
    toolbar.places.SpeedPanelVisible = toolbar.places.ObjectPanelVisible = true;
    // the main window, its bar across the top
    QWidget home;
    home.setGeometry(0, 0, 400, 60);
    auto* bar = new QWidget(&home);
    bar->setGeometry(100, 0, 200, 50);
    home.show();
    TMovBtnsForm form(toolbar, &home);
    form.Watch(bar);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 500);
    QCursor::setPos(bar->mapToGlobal(QPoint(180, 40))); // on the bar, on no button of a group
    QEnterEvent enter(QPointF(180, 40), QPointF(180, 40), QPointF(bar->mapToGlobal(QPoint(180, 40))));
    QApplication::sendEvent(bar, &enter);
    EXPECT_TRUE(form.Timer1->isActive());
    form.Timer1Timer();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Timer1->isActive()) << "still on the bar";
    QCursor::setPos(QPoint(130, 25)); // the drag button
    form.Timer1Timer();
    EXPECT_TRUE(form.isVisible());
    QCursor::setPos(QPoint(130, 140)); // off the bar, onto the fly-out
    form.Timer1Timer();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.Timer1->isActive());
    QCursor::setPos(QPoint(400, 300));
    form.Timer1Timer();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Timer1->isActive()) << "away, the fly-out hidden: the clock stops";
}

TEST(TMovBtnsForm, ButtonsRunTheCommandsOfTheirGroup)
{
    ToolbarDouble toolbar;
    TMovBtnsForm form(toolbar);
    const struct {
        QPoint mouse;
        QToolButton* TMovBtnsForm::*button;
        FlyoutCommand command;
        const char* hint;
    } cases[] = {
        {{130, 25}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::Pan, "Move (dica)"},
        {{130, 25}, &TMovBtnsForm::SpeedButton2, FlyoutCommand::NightVision, "Brilho (dica)"},
        {{230, 25}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ZoomOut, "zoom (dica)"},
        {{230, 25}, &TMovBtnsForm::SpeedButton2, FlyoutCommand::Scale, "Escala (dica)"},
        {{230, 25}, &TMovBtnsForm::SpeedButton3, FlyoutCommand::ZoomWindow, "Janela (dica)"},
        {{25, 110}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ListWaypoints, "Lista (dica)"},
        {{25, 150}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ListRoutes, "Lista (dica)"},
        {{25, 230}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ListTexts, "Lista (dica)"},
        {{25, 270}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ListZones, "Lista (dica)"},
        {{25, 310}, &TMovBtnsForm::SpeedButton1, FlyoutCommand::ListZones, "Lista (dica)"},
    };
    for (const auto& c : cases) {
        form.Follow(c.mouse);
        QToolButton* button = form.*c.button;
        ASSERT_TRUE(form.isVisible() && !button->isHidden());
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        toolbar.ran.clear();
        button->click();
        EXPECT_EQ(toolbar.ran, std::vector<FlyoutCommand> {c.command});
        form.Follow({600, 600});
    }
}
