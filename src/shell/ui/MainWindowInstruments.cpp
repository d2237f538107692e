/*
 * Shows, hides, arranges and creates the instrument windows that float over the chart area. The
 * group commands take a snapshot of the windows as InstrumentBoxes, let the layout functions
 * change that copy, and write the result back through ApplyBoxes. CreateInstrumentWindows fills
 * the global window slots from the stored geometry and leaves a CreationPlacement behind, which
 * repeats the placement while the chart area is still settling. InstrumentGeometryOf goes the
 * other way and turns a window back into values to store. A slot may be null, so the commands test
 * it before use.
 */
#include "shell/ui/MainWindowInstruments.h"

#include "shell/Globals.h"
#include "shell/InstrumentLayout.h"
#include "shell/ui/TCtrlNavForm.h"
#include "shell/ui/TInstrumentForm.h"
#include "shell/ui/TMainForm.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QScreen>

namespace {

// The windows as the group operations see them; absent ones do not exist.
InstrumentBoxes CurrentBoxes()
{
    InstrumentBoxes boxes;
    for (int i = 0; i < kInstrumentWindows; ++i) {
        const TInstrumentForm* form = InstrumentForm(i);
        InstrumentBox& box = boxes[static_cast<std::size_t>(i)];
        box.Exists = form != nullptr;
        if (form) {
            box.Bounds = form->geometry();
            // isHidden() tells the window's own state; isVisible() would also be false while a
            // parent is not yet shown.
            box.Visible = !form->isHidden();
        }
    }
    return boxes;
}

void ApplyBoxes(const InstrumentBoxes& boxes)
{
    // Windows whose bounds did not change are left alone, and so are empty slots.
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (TInstrumentForm* form = InstrumentForm(i))
            if (form->geometry() != boxes[static_cast<std::size_t>(i)].Bounds)
                form->setGeometry(boxes[static_cast<std::size_t>(i)].Bounds);
}

// The chart area's size at the first activation is not always its own: a
// window manager maximises the main window after it has activated it. Until
// anything else moves or sizes an instrument window, every new size of the
// chart area places them again from their stored geometry.
class CreationPlacement final : public QObject
{
public:
    // A child of the chart area, which deletes it unless it has removed itself before. The stored
    // geometry is copied, so later changes to the form's values do not reach it.
    CreationPlacement(TMainForm& form, QWidget& client, const std::array<InstrumentGeometry, kInstrumentWindows>& stored)
        : QObject(&client), form_(form), stored_(stored)
    {
        // The present places are the reference for the first resize, so the windows must already
        // stand where creation put them.
        Record();
        client.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // done_ is still needed after deleteLater(): the object lives until the event loop deletes
        // it, and more resizes may arrive before that.
        if (event->type() != QEvent::Resize || done_)
            return QObject::eventFilter(watched, event);
        for (int i = 0; i < kInstrumentWindows; ++i) {
            const TInstrumentForm* window = InstrumentForm(i);
            // One window that is missing or not where it was last placed ends the automatic
            // placement for all of them.
            if (!window || window->geometry() != placed_[static_cast<std::size_t>(i)]) {
                // the user or a command has placed them: they stay where they are
                done_ = true;
                deleteLater();
                return QObject::eventFilter(watched, event);
            }
        }
        // Qt sends the resize event after the change, so size() is already the new one.
        const QSize client = static_cast<QWidget*>(watched)->size();
        // No null test is needed: the loop above has returned if a slot was empty.
        for (int i = 0; i < kInstrumentWindows; ++i)
            InstrumentForm(i)->setGeometry(CreationBounds(stored_[static_cast<std::size_t>(i)], client));
        form_.Agrupa1Click();
        // Must follow the grouping, which can move windows again; otherwise the next resize would
        // take that move for one made by the user.
        Record();
        return QObject::eventFilter(watched, event);
    }

private:
    void Record()
    {
        for (int i = 0; i < kInstrumentWindows; ++i)
            if (const TInstrumentForm* window = InstrumentForm(i))
                placed_[static_cast<std::size_t>(i)] = window->geometry();
    }

    TMainForm& form_;
    std::array<InstrumentGeometry, kInstrumentWindows> stored_;
    // Bounds as last set by the program, by window index.
    std::array<QRect, kInstrumentWindows> placed_ {};
    bool done_ = false;
};

QSize ScreenSize(const QWidget& window)
{
    const QScreen* screen = window.screen();
    // Without a screen the size is an invalid QSize, -1 by -1.
    return screen ? screen->geometry().size() : QSize();
}

} // namespace

// The index is not checked: callers pass a window constant or a loop index below
// kInstrumentWindows. It serves both the menu item and the window's own popup action, so the mark
// is set from the window's state at the end and not inverted.
void TMainForm::ToggleInstrument(int index)
{
    TInstrumentForm* form = InstrumentForm(index);
    QAction* item = MenuItem(QLatin1String(InstrumentKinds()[static_cast<std::size_t>(index)].MenuItem));
    if (form) {
        // the window's own state decides: a checkable item has already flipped its mark
        form->setVisible(form->isHidden());
        if (!form->isHidden())
            form->raise();
    }
    // Without a window the mark is cleared. With a shown window, a click on a checkable item has
    // already removed the mark; the window is hidden and false is set again, so both agree.
    if (item)
        item->setChecked(form && !form->isHidden());
}

void TMainForm::LatLon1Click() { ToggleInstrument(kLatLonWindow); }
void TMainForm::SOG1Click() { ToggleInstrument(kSogWindow); }
void TMainForm::COG1Click() { ToggleInstrument(kCogWindow); }
void TMainForm::BRG1Click() { ToggleInstrument(kBrgWindow); }
void TMainForm::DTG1Click() { ToggleInstrument(kDtgWindow); }
void TMainForm::XTE1Click() { ToggleInstrument(kXteWindow); }
void TMainForm::TTG1Click() { ToggleInstrument(kTtgWindow); }
void TMainForm::ETA1Click() { ToggleInstrument(kEtaWindow); }
void TMainForm::WPTDestino1Click() { ToggleInstrument(kWptWindow); }
void TMainForm::DerrotaDestino1Click() { ToggleInstrument(kRteWindow); }
void TMainForm::DPT1Click() { ToggleInstrument(kDptWindow); }
void TMainForm::dDPT1Click() { ToggleInstrument(kDptOffsetWindow); }
void TMainForm::HDG1Click() { ToggleInstrument(kHdgWindow); }

void TMainForm::Todos1Click()
{
    // Each window is raised in turn, so the last one of ShowAllOrder ends on top.
    for (int i : ShowAllOrder())
        if (TInstrumentForm* form = InstrumentForm(i)) {
            form->show();
            form->raise();
            if (QAction* item = MenuItem(QLatin1String(InstrumentKinds()[static_cast<std::size_t>(i)].MenuItem)))
                item->setChecked(true);
        }
}

void TMainForm::Nenhum1Click()
{
    for (int i : ShowAllOrder())
        if (TInstrumentForm* form = InstrumentForm(i)) {
            form->hide();
            if (QAction* item = MenuItem(QLatin1String(InstrumentKinds()[static_cast<std::size_t>(i)].MenuItem)))
                item->setChecked(false);
        }
}

void TMainForm::Agrupa1Click()
{
    // Grouping and fitting both work on the copy, so each window moves at most once, straight to
    // its final place.
    InstrumentBoxes boxes = CurrentBoxes();
    Regroup(boxes);
    FitColumnIntoClient(boxes, ClientArea->height());
    ApplyBoxes(boxes);
}

void TMainForm::Default1Click()
{
    InstrumentBoxes boxes = CurrentBoxes();
    // Unlike the grouping, the default layout needs the whole chart area and the screen size.
    DefaultLayout(boxes, ClientArea->size(), ScreenSize(*this));
    ApplyBoxes(boxes);
}

void TMainForm::RegroupInstruments()
{
    // the column follows the head the navigator drags, wherever it goes: kept
    // within the client area it would push the head back under the pointer
    InstrumentBoxes boxes = CurrentBoxes();
    Regroup(boxes);
    ApplyBoxes(boxes);
}

void TMainForm::GrowInstruments()
{
    InstrumentBoxes boxes = CurrentBoxes();
    // The sign gives the direction: 1 grows by a step, -1 in ShrinkInstruments goes a step back.
    GrowInstrumentBoxes(boxes, 1);
    ApplyBoxes(boxes);
}

void TMainForm::ShrinkInstruments()
{
    InstrumentBoxes boxes = CurrentBoxes();
    GrowInstrumentBoxes(boxes, -1);
    ApplyBoxes(boxes);
}

void TMainForm::SpeedButton12Click()
{
    const QAbstractButton* button = BarButton(QStringLiteral("SpeedButton12"));
    // Qt has already flipped a checkable button when its click arrives, so unchecked means it was
    // just switched off and all windows are hidden. A button that is not checkable shows them at
    // each click.
    if (button && button->isCheckable() && !button->isChecked()) {
        Nenhum1Click();
        return;
    }
    // the Lat/Lon window's right edge into sight at the right of the chart area, in one move
    if (LatLonCtrlForm)
        LatLonCtrlForm->move(SlideLeft(LatLonCtrlForm->x(), LatLonCtrlForm->width(), ClientArea->width()),
                             LatLonCtrlForm->y());
    Todos1Click();
}

// May be called again: only empty slots are filled, and existing windows keep their contents and
// visibility. The grouping at the end still runs over all of them.
void TMainForm::CreateInstrumentWindows()
{
    const QSize client = ClientArea->size();
    bool created = false;
    if (!CtrlNavForm) {
        CtrlNavForm = new TCtrlNavForm(ClientArea);
        // Against the right edge, 20 pixels down: in an area 1000 wide, a panel 200 wide starts at
        // x = 800.
        CtrlNavForm->move(client.width() - CtrlNavForm->width(), 20);
    }
    for (int i = 0; i < kInstrumentWindows; ++i) {
        // A reference to the slot itself, so the assignment below makes the window known to every
        // later InstrumentForm(i).
        TInstrumentForm*& form = InstrumentForm(i);
        if (form)
            continue;
        const InstrumentGeometry& stored = instruments_[static_cast<std::size_t>(i)];
        form = new TInstrumentForm(i, ClientArea);
        form->PostToMain = [this](int message) { PostUserMessage(message); };
        QObject::connect(form->Visivel1, &QAction::triggered, this, [this, i] { ToggleInstrument(i); });
        QObject::connect(form->Agrupa1, &QAction::triggered, this, [this] { Agrupa1Click(); });
        // Not every window has this popup item.
        if (form->Defaulttodos1)
            QObject::connect(form->Defaulttodos1, &QAction::triggered, this, [this] { Default1Click(); });
        form->setGeometry(CreationBounds(stored, client));
        // Touch screen mode has a say in the first visibility, as it has when InstrumentGeometryOf
        // stores it.
        form->setVisible(CreationVisible(stored, TouchScreenMode));
        form->raise();
        created = true;
    }
    Agrupa1Click();
    // Comes after the grouping because its constructor records the places. If nothing was created,
    // no new watcher is needed.
    if (created)
        new CreationPlacement(*this, *ClientArea, instruments_);
}

// Emptying the slots is part of the work: the other commands skip null ones, and
// CreateInstrumentWindows builds only where it finds null.
void TMainForm::FreeInstrumentWindows()
{
    delete CtrlNavForm;
    CtrlNavForm = nullptr;
    for (int i = 0; i < kInstrumentWindows; ++i) {
        TInstrumentForm*& form = InstrumentForm(i);
        delete form;
        form = nullptr;
    }
}

// On a bad index or a missing window it returns false and leaves the caller's geometry as it was.
bool TMainForm::InstrumentGeometryOf(int index, InstrumentGeometry& geometry) const
{
    if (index < 0 || index >= kInstrumentWindows)
        return false;
    const TInstrumentForm* form = InstrumentForm(index);
    if (!form)
        return false;
    const QRect bounds = form->geometry();
    // The left edge depends on the chart area's width as well, so this must run while ClientArea
    // still has its proper size.
    geometry.Left = StoredLeft(bounds, ClientArea->width());
    geometry.Top = bounds.top();
    geometry.Width = bounds.width();
    geometry.Height = bounds.height();
    // The visibility stored so far is passed too, because in touch screen mode the window's
    // present state need not be the one to keep.
    geometry.Visible = StoredVisibility(!form->isHidden(), instruments_[static_cast<std::size_t>(index)].Visible,
                                        TouchScreenMode);
    return true;
}

void ConnectInstrumentsCommands(TMainForm& form)
{
    using Handler = void (TMainForm::*)();
    struct Command
    {
        const char* Name;
        Handler Run;
    };
    // The items' check marks are not taken back here as in the menu commands: the handlers set
    // them to a definite state.
    static const Command items[] = {
        {"LatLon1", &TMainForm::LatLon1Click},
        {"SOG1", &TMainForm::SOG1Click},
        {"COG1", &TMainForm::COG1Click},
        {"BRG1", &TMainForm::BRG1Click},
        {"DTG1", &TMainForm::DTG1Click},
        {"XTE1", &TMainForm::XTE1Click},
        {"TTG1", &TMainForm::TTG1Click},
        {"ETA1", &TMainForm::ETA1Click},
        {"WPTDestino1", &TMainForm::WPTDestino1Click},
        {"DerrotaDestino1", &TMainForm::DerrotaDestino1Click},
        {"DPT1", &TMainForm::DPT1Click},
        {"dDPT1", &TMainForm::dDPT1Click},
        {"HDG1", &TMainForm::HDG1Click},
        {"Todos1", &TMainForm::Todos1Click},
        {"Nenhum1", &TMainForm::Nenhum1Click},
        {"Agrupa1", &TMainForm::Agrupa1Click},
        {"Default1", &TMainForm::Default1Click},
    };
    for (const Command& command : items)
        if (QAction* item = form.MenuItem(QLatin1String(command.Name)))
            QObject::connect(item, &QAction::triggered, &form, [&form, run = command.Run] { (form.*run)(); });
    if (QAbstractButton* button = form.BarButton(QStringLiteral("SpeedButton12")))
        QObject::connect(button, &QAbstractButton::clicked, &form, [&form] { form.SpeedButton12Click(); });
}
