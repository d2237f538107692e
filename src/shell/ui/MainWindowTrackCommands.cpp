// The main window's track recording commands: start, stop, the toolbar's
// toggle with its short confirmations, event marks, the recording track's
// dialog and loading a track file.
#include "shell/ui/MainWindowTrackCommands.h"

#include "links/Nmea.h"
#include "objects/Track.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "shell/TrackCommands.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/TransientNotice.h"
#include "view/Geocanvas.h"

#include <QFileDialog>

namespace {

// "Atenção"
constexpr int kCaptionId = 7261;

void Enable(TMainForm& form, const char* name, bool enabled)
{
    if (QAction* item = form.MenuItem(QLatin1String(name)))
        item->setEnabled(enabled);
}

} // namespace

// Enables stop and disables start only after a successful start. With false those two are left
// alone, so a failed attempt cannot change them, and only the edit item is brought in line with
// the recorder.
void TMainForm::ShowRecordingState(bool started)
{
    if (started) {
        Enable(*this, "Termina1", true);
        Enable(*this, "IniciaGravao1", false);
    }
    Enable(*this, "Editaratual1", TrackRecorder.IsRecording());
}

bool TMainForm::StartTrackRecording(bool ask)
{
    const TrackStart start = StartUserTrack(ActiveCanvas(), TrackRecorder, ask);
    const bool started = start.Outcome == TrackStartOutcome::Started;
    ShowRecordingState(started);
    // Only a track file that could not be made is reported here; the other outcomes just return
    // false.
    if (start.Outcome == TrackStartOutcome::NoFile)
        ShowMessage(TrackFileFailedText(start.File), LoadStr(kCaptionId), MB_OK, MB_ICONERROR);
    if (started)
        RefreshChartWindows();
    return started;
}

void TMainForm::IniciaGravao1Click()
{
    StartTrackRecording(true);
}

void TMainForm::Termina1Click()
{
    // Stopping comes first, because ShowRecordingState below asks the recorder whether it still
    // records.
    StopUserTrack(TrackRecorder);
    Enable(*this, "Termina1", false);
    Enable(*this, "IniciaGravao1", true);
    // setChecked does not emit clicked, so SpeedButton30Click is not run again from here.
    if (QAbstractButton* button = BarButton(QStringLiteral("SpeedButton30")))
        button->setChecked(false);
    ShowRecordingState(false);
    RefreshChartWindows();
}

void TMainForm::SpeedButton30Click()
{
    // A checkable button has already changed state when clicked arrives, so checked means that a
    // start was just asked for. Without the button the method goes on to stop.
    QAbstractButton* button = BarButton(QStringLiteral("SpeedButton30"));
    if (button && button->isChecked()) {
        // the confirmation tells what happened, so it comes after the attempt
        if (StartTrackRecording(false))
            ShowTransientMessage(LoadStr(995), TransientNoticeLayout::Milliseconds, this);
        else
            button->setChecked(false);
        return;
    }
    Termina1Click();
    ShowTransientMessage(LoadStr(996), TransientNoticeLayout::Milliseconds, this);
}

void TMainForm::Evento1Click()
{
    if (GeoCanvas* view = ActiveCanvas()) {
        double depth = 0;
        bool stale = false;
        // a look that does not age the depth values
        if (!NmeaInput().GetDepth(depth, 0, stale, Settings.DepthOffset))
            depth = 0;
        // Taken before the name is asked for, so the mark holds the vessel, depth and time of the
        // press. If the user types for 20 seconds, the mark is not 20 seconds late.
        const EventPress press = TakeEventPress(OwnVessel, depth, LocalNow());
        if (!press.Fixed) {
            ShowMessage(EventMarkNoFixText(), LoadStr(kCaptionId), MB_OK, MB_ICONWARNING);
        } else {
            QString text = EventMarkName(WaypointList);
            // Cancelling the name records nothing.
            if (InputQuery(LoadStr(3901), LoadStr(3911), text))
                RecordEventMark(*view, TrackRecorder, press, text);
        }
    }
    RefreshChartWindows();
}

void TMainForm::Editaratual1Click()
{
    // Null when the recorder has no track attached; then only the refresh is done.
    if (Track* track = TrackRecorder.AttachedTrack())
        track->EditProperties(-1);
    RefreshChartWindows();
}

void TMainForm::CarregarRastro1Click()
{
    const QString folder = TrackOpenFolder();
    const QString filter = TrackOpenFilter();
    // An installed ChooseTrackFile answers in place of the real dialog.
    const QString path = ChooseTrackFile ? ChooseTrackFile(this, folder, filter)
                                         : QFileDialog::getOpenFileName(this, QString(), folder, filter);
    // Looked up after the dialog, whose event loop may have closed the chart window. The tests
    // below run left to right, so LoadTrack is called only with a path and a view.
    GeoCanvas* view = ActiveCanvas();
    if (path.isEmpty() || !view || !view->LoadTrack(path))
        return;
    // Indexes start at 0, so the last of 3 tracks is number 2.
    view->CenterOnTrack(view->TrackCount() - 1);
    RefreshChartWindows();
}

void ConnectTrackCommands(TMainForm& form)
{
    const struct {
        const char* name;
        void (TMainForm::*handler)();
    } items[] = {
        {"IniciaGravao1", &TMainForm::IniciaGravao1Click}, {"Termina1", &TMainForm::Termina1Click},
        {"Evento1", &TMainForm::Evento1Click},             {"Editaratual1", &TMainForm::Editaratual1Click},
        {"CarregarRastro1", &TMainForm::CarregarRastro1Click},
    };
    // The lambda copies the method pointer because the table ends with this function; names the
    // window lacks are skipped.
    for (const auto& item : items)
        if (QAction* action = form.MenuItem(QLatin1String(item.name)))
            QObject::connect(action, &QAction::triggered, &form, [&form, handler = item.handler] { (form.*handler)(); });
    const struct {
        const char* name;
        // SpeedButton31 shares the handler of the Evento1 menu item, so both mark events in the
        // same way.
        void (TMainForm::*handler)();
    } buttons[] = {{"SpeedButton30", &TMainForm::SpeedButton30Click}, {"SpeedButton31", &TMainForm::Evento1Click}};
    for (const auto& button : buttons)
        if (QAbstractButton* control = form.BarButton(QLatin1String(button.name)))
            QObject::connect(control, &QAbstractButton::clicked, &form,
                             [&form, handler = button.handler] { (form.*handler)(); });
    // a toggle: down while recording from it
    if (QAbstractButton* control = form.BarButton(QStringLiteral("SpeedButton30")))
        control->setCheckable(true);
    // nothing to stop until a recording starts
    Enable(form, "Termina1", TrackRecorder.IsRecording());
    Enable(form, "IniciaGravao1", true);
    // Editing needs a recording track, so the item starts in the state that ShowRecordingState
    // later maintains.
    Enable(form, "Editaratual1", TrackRecorder.IsRecording());
}
