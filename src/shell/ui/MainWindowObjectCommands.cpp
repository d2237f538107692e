/*
 * Wires the main window's menu items and bar buttons to their commands and carries those commands
 * out: options and alarms, object lists, clears, object dialogs and typed coordinates.
 * ConnectObjectCommands looks each control up by name and connects it to a TMainForm handler;
 * right presses on the object bar come through an event filter instead of a click signal. Most
 * handlers are thin: lists go through ShowList or ShowInstalledList, clears through Clear, which
 * lends the window to ClearObjects as a port. They work on the chart view active at the moment of
 * the command, and those that change what a chart shows usually end in RefreshChartWindows. The
 * alarm controls are set from the stored setting after each command that may change it.
 */
#include "shell/ui/MainWindowObjectCommands.h"

#include "config/OptionsModel.h"
#include "config/SettingsFiles.h"
#include "config/ui/TPreferDlg.h"
#include "geo/Geoobject.h"
#include "charts/ui/TOmniForm.h"
#include "objects/ObjectDialogs.h"
#include "objects/Route.h"
#include "view/Zoneediting.h"
#include "objects/ui/TIconesListDlg.h"
#include "objects/ui/TEstimatedPositionsListDlg.h"
#include "objects/ui/TMarksListDlg.h"
#include "objects/ui/TObjMatrixDlg.h"
#include "objects/ui/TPolyEditDlg.h"
#include "objects/ui/TRouteEditDlg.h"
#include "objects/ui/TRoutesListDlg.h"
#include "objects/ui/TSuperBrowserDlg.h"
#include "objects/ui/TTextsListDlg.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "shell/Globals.h"
#include "shell/ui/TAboutBox.h"
#include "shell/ObjectCommands.h"
#include "shell/ui/AlarmHistoryForm.h"
#include "shell/ui/TMainForm.h"

#include "charts/ui/TOmniForm.h"
#include "traffic/ui/TTargetsListDlg.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMouseEvent>
#include <QListWidget>
#include <QTabWidget>

#include <functional>

namespace {

// The main window as the clears reach it.
class FormClearPort final : public ObjectCommandPort
{
public:
    explicit FormClearPort(TMainForm& form) : form_(form) {}
    GeoCanvas* ActiveView() override { return form_.ActiveCanvas(); }
    void StopTrackRecording(GeoCanvas& view) override { form_.StopTrackRecording(view); }
    void RefreshChartWindows() override { form_.RefreshChartWindows(); }

private:
    TMainForm& form_;
};

// Every clear command ends here and differs only in its kind. The port lives on the stack for this
// one call, so ClearObjects must not keep a reference to it.
void Clear(TMainForm& form, ClearKind kind)
{
    FormClearPort port(form);
    ClearObjects(kind, port);
}

// A list dialog on the active view, modal, destroyed when it closes.
template <class Dialog>
void ShowList(TMainForm& form)
{
    GeoCanvas* view = form.ActiveCanvas();
    if (!view)
        return;
    // The view is fixed when the dialog is built. The dialog sits on the stack although it has a
    // parent: it is destroyed at the end of this function and takes itself off the form's
    // children, so it is not deleted twice.
    Dialog dialog(&form, view);
    dialog.exec();
    // Runs however the dialog was closed, as its result is not looked at.
    form.RefreshChartWindows();
}

// A list the program's object dialogs show (they carry the list's hooks).
void ShowInstalledList(TMainForm& form, bool (ObjectDialogs::*list)(GeoCanvas*))
{
    GeoCanvas* view = form.ActiveCanvas();
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    // Both are needed: the list is a member function called on the installed dialogs, so without
    // them there is nothing to call it on.
    if (!view || !dialogs)
        return;
    (dialogs->*list)(view);
    form.RefreshChartWindows();
}

// The object bar's buttons open their lists with the right button: a button
// never sees that press, so a filter hands it over.
class RightPressFilter final : public QObject
{
public:
    RightPressFilter(QObject* parent, std::function<void(Qt::MouseButton)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    // Runs the handler inside the filter call, so a modal list opened from it holds this call
    // until it closes. Left presses and other events pass through, which keeps the button's
    // ordinary click working.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto button = static_cast<QMouseEvent*>(event)->button();
            // Lets through more than the right button: a middle press also reaches the handler,
            // which has to check which button it was given.
            if (button != Qt::LeftButton) {
                handler_(button);
                // Swallows the press, so the button itself never handles it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Qt::MouseButton)> handler_;
};

// A name with no menu item is skipped silently, so a misspelt name shows up only as a command that
// does nothing. The lambda drops the checked flag that triggered carries, because the handlers
// take no argument. With the form as context, the connection ends when the form is destroyed.
template <class Handler>
void ConnectItem(TMainForm& form, const char* name, Handler handler)
{
    if (QAction* item = form.MenuItem(QString::fromLatin1(name)))
        QObject::connect(item, &QAction::triggered, &form, [&form, handler] { (form.*handler)(); });
}

// The same for bar buttons, looked up with BarButton and connected to clicked.
template <class Handler>
void ConnectButton(TMainForm& form, const char* name, Handler handler)
{
    if (QAbstractButton* button = form.BarButton(QString::fromLatin1(name)))
        QObject::connect(button, &QAbstractButton::clicked, &form, [&form, handler] { (form.*handler)(); });
}

// installEventFilter does not take ownership, so the filter is made a child of the button and is
// deleted with it. The form is held by reference and must outlive the button.
void ConnectRightPress(TMainForm& form, const char* name, void (TMainForm::*handler)(Qt::MouseButton))
{
    if (QAbstractButton* button = form.BarButton(QString::fromLatin1(name)))
        button->installEventFilter(
            new RightPressFilter(button, [&form, handler](Qt::MouseButton pressed) { (form.*handler)(pressed); }));
}

} // namespace

// ---- options, alarms, GPS, help

void TMainForm::Opes1Click()
{
    // Without an active view or loaded options the command does nothing, and the alarm controls
    // stay as they were.
    if (!ActiveCanvas() || !Options())
        return;
    if (OptionsDialog().PageControl1)
        OptionsDialog().PageControl1->setCurrentIndex(0);
    ShowOptions();
    ShowAlarmControls();
}

void TMainForm::SpeedButton21Click()
{
    Opes1Click();
}

void TMainForm::Alarmes1Click()
{
    SwitchAlarms(Options());
    // Reads the setting back instead of assuming that the switch took effect. A checkable control
    // flips itself when clicked, and this brings it back in line with the setting.
    ShowAlarmControls();
}

void TMainForm::SpeedButton22Click()
{
    SwitchAlarms(Options());
    ShowAlarmControls();
}

void TMainForm::ShowAlarmControls()
{
    // Every way in (menu, toolbar, touch panel, the options) ends here: the
    // three show the setting, never their own last click.
    // Before the first update loads the options, the file says what they will be.
    const bool on = Options() ? Options()->AlarmsOn() : OptionsModel::AlarmsOnInFile(Settings, WorkingSettingsPath());
    // setChecked emits toggled but not triggered or clicked, so updating the controls here does
    // not run the alarm command again.
    if (QAction* item = MenuItem(QStringLiteral("Alarmes1"))) {
        item->setCheckable(true);
        item->setChecked(on);
    }
    for (const char* name : {"SpeedButton22", "ALMSpeedButton"})
        if (QAbstractButton* button = BarButton(QString::fromLatin1(name))) {
            // Must come before setChecked, which a button that is not checkable ignores.
            button->setCheckable(true);
            button->setChecked(on);
        }
}

void TMainForm::ShowOverviewControls()
{
    // An overview window that does not exist counts as hidden, so the controls are then unchecked.
    const bool shown = OmniForm && OmniForm->isVisible();
    if (QAction* item = MenuItem(QStringLiteral("RadaDore1"))) {
        item->setCheckable(true);
        item->setChecked(shown);
    }
    for (const char* name : {"SpeedButton11", "OMNISpeedButton"})
        if (QAbstractButton* button = BarButton(QString::fromLatin1(name))) {
            button->setCheckable(true);
            button->setChecked(shown);
        }
}

void TMainForm::SpeedButton23Click()
{
    OwnVessel.EditProperties(0);
}

void TMainForm::Alarmeshistria1Click()
{
    // Looked up by type among this window's descendants; if there is none, the command does
    // nothing.
    if (auto* history = findChild<TAlarmHistoryForm*>())
        history->exec();
}

void TMainForm::Ajuda2Click()
{
    OpenHelp(AppDir());
}

void TMainForm::Sobre1Click()
{
    // the about window is made once at start-up, without an owner
    QDialog* about = ::AboutBox;
    // Falls back to a child of this window with that object name. The search covers only this
    // window's descendants, so it could not find the ownerless one.
    if (!about)
        about = findChild<QDialog*>(QStringLiteral("AboutBox"));
    if (about)
        about->exec();
}

void TMainForm::HelpAboutItemClick()
{
    Sobre1Click();
}

// ---- lists

void TMainForm::Rotas2Click()
{
    ShowList<TRoutesListDlg>(*this);
}

void TMainForm::cones2Click()
{
    ShowList<TIconesListDlg>(*this);
}

void TMainForm::Marcaes1Click()
{
    ShowList<TMarksListDlg>(*this);
}

void TMainForm::PosiesEstimadas1Click()
{
    ShowList<TEstimatedPositionsListDlg>(*this);
}

void TMainForm::Rastros2Click()
{
    // Hands over to another command instead of ShowList, so the view check and the refresh are
    // left to that command.
    ListarRastros1Click();
}

void TMainForm::Textos2Click()
{
    ShowList<TTextsListDlg>(*this);
}

void TMainForm::Zonas1Click()
{
    ShowInstalledList(*this, &ObjectDialogs::ListZones);
}

void TMainForm::Waypoints2Click()
{
    ShowInstalledList(*this, &ObjectDialogs::ListWaypoints);
}

void TMainForm::SpeedButton14MouseDown(Qt::MouseButton button)
{
    // The filter passes on every button but the left, so a middle press arrives here too and is
    // dropped. The other MouseDown handlers check for the same reason.
    if (button == Qt::RightButton)
        Waypoints2Click();
}

void TMainForm::SpeedButton15MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Rotas2Click();
}

void TMainForm::SpeedButton16MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        cones2Click();
}

void TMainForm::SpeedButton17MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Textos2Click();
}

void TMainForm::SpeedButton18MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Zonas1Click();
}

void TMainForm::SpeedButton19MouseDown(Qt::MouseButton button)
{
    // Opens the same zone list as SpeedButton18.
    if (button == Qt::RightButton)
        Zonas1Click();
}

void TMainForm::SpeedButton27MouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        SpeedButton27Click();
}

void TMainForm::SpeedButton27Click()
{
    // The view is passed as a function, not a pointer, so the list can ask for the active one
    // again if it changes while the list is open.
    TTargetsListDlg::Alvos1Click(this, [this] { return ActiveCanvas(); }, [this] { RefreshChartWindows(); });
}

// ---- clears

void TMainForm::Tudo1Click() { Clear(*this, ClearKind::Everything); }
// The toolbar's clear uses a wider kind than the menu's Tudo1, so the two are not interchangeable.
void TMainForm::SpeedButton20Click() { Clear(*this, ClearKind::EverythingAndRecordings); }
void TMainForm::Alvos2Click() { Clear(*this, ClearKind::Targets); }
// The digit in a name does not tell a clear from a list: Rotas1 clears and Rotas2 lists, but
// PosiesEstimadas1 lists and PosiesEstimadas2 clears. Check the body before wiring one.
void TMainForm::Rotas1Click() { Clear(*this, ClearKind::Routes); }
void TMainForm::cones1Click() { Clear(*this, ClearKind::Icons); }
void TMainForm::Marcao1Click() { Clear(*this, ClearKind::BearingMarks); }
void TMainForm::PosiesEstimadas2Click() { Clear(*this, ClearKind::EstimatedPositions); }
void TMainForm::Rastros1Click() { Clear(*this, ClearKind::Tracks); }
void TMainForm::Textos1Click() { Clear(*this, ClearKind::Texts); }
void TMainForm::ZonaPoligonal1Click() { Clear(*this, ClearKind::Zones); }
void TMainForm::Waypoints1Click() { Clear(*this, ClearKind::Waypoints); }

// Called through FormClearPort. The view is ignored, since the stop command takes none.
void TMainForm::StopTrackRecording(GeoCanvas&)
{
    // the stop command's own: the user's recorder only, its controls showing the stop
    Termina1Click();
}

// ---- further object dialogs, man overboard

void TMainForm::SuperBrowser1Click()
{
    TSuperBrowserDlg::ShowFor(this, ActiveCanvas(), &ChartAtlas, [this] { RefreshChartWindows(); });
}

void TMainForm::MatrizdeObjetos1Click()
{
    ShowList<TObjMatrixDlg>(*this);
}

void TMainForm::DerrotaGC1Click()
{
    if (GeoCanvas* view = ActiveCanvas()) {
        ShowGreatCircleDialog(this, *view);
        RefreshChartWindows();
    }
}

void TMainForm::SpeedButton24Click()
{
    // Redraws only when DropManOverboard reports success.
    if (DropManOverboard(ActiveCanvas(), OwnVessel))
        RefreshChartWindows();
}

// ---- typed coordinates

void TMainForm::CursoremUTM1Click()
{
    CursorInUtm = !CursorInUtm;
    if (QAction* item = MenuItem(QStringLiteral("CursoremUTM1"))) {
        item->setCheckable(true);
        item->setChecked(CursorInUtm);
    }
    // Each chart window holds its own copy of the flag, so changing the form's alone would not
    // alter their readouts.
    for (TMDIChild* child : ChartWindows())
        child->ReadoutSettings.CursorInUtm = CursorInUtm;
}

void TMainForm::ZonaPoligonalporCoordenadas1Click()
{
    GeoCanvas* view = ActiveCanvas();
    if (!view)
        return;
    // Declared outside the editor's block because it is still needed after the dialog is gone. The
    // result of exec is not checked: AddNewPolygonZone receives the edit whichever way the dialog
    // closed.
    ZoneEdit edit;
    edit.colour = 255;
    edit.penStyle = 0;
    edit.penWidth = 1;
    edit.alpha = 128;
    edit.closed = false;
    edit.hatch = edit.transparent = edit.solid = false;
    {
        TPolyEditDlg editor(this, view, edit);
        // a typed zone watches the own ship only
        if (editor.Alarm.CheckListBox1)
            editor.Alarm.CheckListBox1->setEnabled(false);
        editor.exec();
    }
    AddNewPolygonZone(*view, edit);
}

void TMainForm::Derrotaporcoordenadas1Click()
{
    GeoCanvas* view = ActiveCanvas();
    if (!view)
        return;
    {
        TRouteEditDlg editor(this, -1, view->VesselSpeed(), DateTimeToDays(LocalNow()), view, &view->Waypoints(),
                             nullptr);
        editor.exec();
        Route* route = editor.TakeNewRoute();
        // TakeNewRoute leaves this function owning the route, or gives null when there is none. If
        // AddRoute accepts it, the view has it and it must not be deleted here; if AddRoute
        // refuses, it is deleted at once so that it does not leak.
        if (route && !view->AddRoute(route))
            delete route;
    }
    RefreshChartWindows();
}

// Call once, after the menu and bars exist, since names are looked up right away. A second call
// would double every connection: one click on CursoremUTM1 would then flip CursorInUtm from false
// to true and back to false.
void ConnectObjectCommands(TMainForm& form)
{
    ConnectItem(form, "Opes1", &TMainForm::Opes1Click);
    ConnectButton(form, "SpeedButton21", &TMainForm::SpeedButton21Click);
    ConnectItem(form, "Alarmes1", &TMainForm::Alarmes1Click);
    ConnectButton(form, "SpeedButton22", &TMainForm::SpeedButton22Click);
    // the touch panel's alarm button runs the toolbar's command
    ConnectButton(form, "ALMSpeedButton", &TMainForm::SpeedButton22Click);
    ConnectButton(form, "SpeedButton23", &TMainForm::SpeedButton23Click);
    ConnectItem(form, "Alarmeshistria1", &TMainForm::Alarmeshistria1Click);
    ConnectItem(form, "Ajuda2", &TMainForm::Ajuda2Click);
    ConnectItem(form, "Sobre1", &TMainForm::Sobre1Click);
    ConnectItem(form, "HelpAboutItem", &TMainForm::HelpAboutItemClick);
    ConnectItem(form, "ControledeNavegao1", &TMainForm::ControledeNavegao1Click);
    ConnectItem(form, "CarregarCamadaVetorial1", &TMainForm::CarregarCamadaVetorial1Click);
    ConnectItem(form, "AbrirBasesdeConsultaVetorial1", &TMainForm::AbrirBasesdeConsultaVetorial1Click);
    ConnectItem(form, "MenorCaminhoVetorial1", &TMainForm::MenorCaminhoVetorial1Click);

    ConnectItem(form, "Rotas2", &TMainForm::Rotas2Click);
    ConnectItem(form, "cones2", &TMainForm::cones2Click);
    ConnectItem(form, "Marcaes1", &TMainForm::Marcaes1Click);
    ConnectItem(form, "PosiesEstimadas1", &TMainForm::PosiesEstimadas1Click);
    ConnectItem(form, "Rastros2", &TMainForm::Rastros2Click);
    ConnectItem(form, "Textos2", &TMainForm::Textos2Click);
    ConnectItem(form, "Zonas1", &TMainForm::Zonas1Click);
    ConnectItem(form, "Waypoints2", &TMainForm::Waypoints2Click);
    ConnectRightPress(form, "SpeedButton14", &TMainForm::SpeedButton14MouseDown);
    ConnectRightPress(form, "SpeedButton15", &TMainForm::SpeedButton15MouseDown);
    ConnectRightPress(form, "SpeedButton16", &TMainForm::SpeedButton16MouseDown);
    ConnectRightPress(form, "SpeedButton17", &TMainForm::SpeedButton17MouseDown);
    ConnectRightPress(form, "SpeedButton18", &TMainForm::SpeedButton18MouseDown);
    ConnectRightPress(form, "SpeedButton19", &TMainForm::SpeedButton19MouseDown);
    // This button opens its list with either button: the right through the filter, the left
    // through the clicked connection below.
    ConnectRightPress(form, "SpeedButton27", &TMainForm::SpeedButton27MouseDown);
    ConnectButton(form, "SpeedButton27", &TMainForm::SpeedButton27Click);

    ConnectItem(form, "Tudo1", &TMainForm::Tudo1Click);
    ConnectButton(form, "SpeedButton20", &TMainForm::SpeedButton20Click);
    ConnectItem(form, "Alvos2", &TMainForm::Alvos2Click);
    ConnectItem(form, "Rotas1", &TMainForm::Rotas1Click);
    ConnectItem(form, "cones1", &TMainForm::cones1Click);
    ConnectItem(form, "Marcao1", &TMainForm::Marcao1Click);
    ConnectItem(form, "PosiesEstimadas2", &TMainForm::PosiesEstimadas2Click);
    ConnectItem(form, "Rastros1", &TMainForm::Rastros1Click);
    ConnectItem(form, "Textos1", &TMainForm::Textos1Click);
    ConnectItem(form, "ZonaPoligonal1", &TMainForm::ZonaPoligonal1Click);
    ConnectItem(form, "Waypoints1", &TMainForm::Waypoints1Click);

    // SuperBrowser1 is wired where the window makes it
    ConnectItem(form, "MatrizdeObjetos1", &TMainForm::MatrizdeObjetos1Click);
    ConnectItem(form, "DerrotaGC1", &TMainForm::DerrotaGC1Click);
    // Two menu items share one handler.
    ConnectItem(form, "DerrotaGC2", &TMainForm::DerrotaGC1Click);
    ConnectButton(form, "SpeedButton24", &TMainForm::SpeedButton24Click);

    ConnectItem(form, "CursoremUTM1", &TMainForm::CursoremUTM1Click);
    ConnectItem(form, "ZonaPoligonalporCoordenadas1", &TMainForm::ZonaPoligonalporCoordenadas1Click);
    ConnectItem(form, "Derrotaporcoordenadas1", &TMainForm::Derrotaporcoordenadas1Click);
    // Gives the alarm controls their state before the first click; if the options are not loaded
    // yet, it comes from the settings file.
    form.ShowAlarmControls();
}
