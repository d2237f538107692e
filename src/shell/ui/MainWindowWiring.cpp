/*
 * Ties the main window to the navigation cycle, the NMEA events, the alarm presentation and the
 * device links. Timer2Tick starts a pass of the cycle, and the port methods here supply what it
 * asks for: options, chart views, alarms, readouts, voice and autopilot sentences. The frame
 * reaches the wiring only through the hooks that MakeHooks builds, each of which tests that the
 * wiring exists. The constructor puts callbacks into objects that belong to the form, and the
 * destructor takes them out again because the form lives longer.
 */
#include "shell/ui/MainWindowWiring.h"

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>

#include "shell/ExtItfLinks.h"
#include "config/OptionsModel.h"
#include "config/Settings.h"
#include "links/CliSrvSharing.h"
#include "links/GpsMonitor.h"
#include "links/Nmea.h"
#include "links/LibusbTransport.h"
#include "links/ui/TCliSrvFormDlg.h"
#include "links/ui/TGarminUSBCtrlForm.h"
#include "links/ui/TGarminUSBMsgForm.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "objects/ActiveLeg.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "shell/ArrivalQuestionPlace.h"
#include "shell/Globals.h"
#include "shell/NavigationValues.h"
#include "shell/ShipPaintTrace.h"
#include "shell/ui/AlarmForm.h"
#include "shell/ui/AlarmHistoryForm.h"
#include "shell/ui/TInstrumentForm.h"
#include "shell/ui/TNewPanelForm.h"
#include "shell/ui/TTopPanelForm.h"
#include "traffic/Vessel.h"
#include "view/ui/ChildWin.h"

namespace {

// The arrival question just shown, moved clear of the own ship and the route
// ahead in the chart window the navigator looks at.
void PlaceArrivalQuestion(TMainForm& form, const QString& text)
{
    // The box is recognised by its text among the visible top-level windows; if several match, the
    // last one found is moved.
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible() && shown->text() == text)
            box = shown;
    GeoCanvas* view = form.ActiveCanvas();
    TMDIChild* window = nullptr;
    for (TMDIChild* child : form.ChartWindows())
        if (child->Canvas() == view)
            window = child;
    double lat = 0, lon = 0;
    ViewPoint ship;
    // Without a box, a chart window or a ship position that projects to the screen, the question
    // stays where it was shown.
    if (!box || !window || !OwnVessel.GetPositionDegrees(lat, lon)
        || !view->GeoToScreen(lat, lon, ship, view->ClientRect(), DatumShift::On))
        return;
    const QWidget* area = window->ChartArea();
    // GeoToScreen gives points inside the chart area, but a top-level box is moved in desktop
    // coordinates, so every point goes through this mapping.
    const auto global = [area](double x, double y) { return area->mapToGlobal(QPointF(x, y)).toPoint(); };
    std::vector<QPoint> ahead;
    if (ActiveRoute) {
        // The walk advances a local copy, so the route's current leg is not changed; it ends when
        // no further waypoint is returned. Points that do not project are left out.
        int leg = CurrentLeg();
        for (const WayPoint* point = ActiveRoute->WaypointAfter(leg); point;
             point = ActiveRoute->WaypointAfter(++leg)) {
            ViewPoint at;
            if (point->GetPositionDegrees(lat, lon)
                && view->GeoToScreen(lat, lon, at, view->ClientRect(), DatumShift::On))
                ahead.push_back(global(at.X, at.Y));
        }
    }
    // the frame the window manager adds is not known before it is mapped
    constexpr int TitleBar = 30;
    // Until it is framed, a window reports the same size with and without its frame. A box of 300
    // x 120 is then counted as 300 x 150.
    QSize size = box->frameGeometry().size();
    if (size == box->size())
        size.rheight() += TitleBar;
    constexpr int Margin = 40;
    box->move(ArrivalQuestionPlace(QRect(global(0, 0), area->size()), size, global(ship.X, ship.Y), ahead, Margin));
}

} // namespace

// Members are built in the order the header declares them, not in the order listed here.
// presentation_ takes player_, and blackBox_ and extItf_ take parts of cycle_, so those must stay
// declared after what they use.
MainWindowWiring::MainWindowWiring(TMainForm& form)
    : form_(form),
      readouts_(form.SpeedButton23),
      history_(new TAlarmHistoryForm(&form)),
      timer3_(new QTimer(&form)),
      presentation_(*this, player_),
      events_(form.NmeaInput(), *this),
      cycle_(*this),
      extItf_(form, cycle_.Gps, [this] { RefreshChartWindows(); })
{
    // This connection has no context object, so it lasts as long as the timer, which the form owns
    // and which outlives the wiring. The destructor has to stop the timer, or a tick would reach a
    // freed cycle.
    QObject::connect(timer3_, &QTimer::timeout, [this] { cycle_.Timer3Timer(); });
    form_.NmeaInput().SetHandler(
        [this](int code, const SentenceEvent& record) { return events_.OnNmeaEvent(code, record); });
    // sharing works whether or not its window is ever shown
    sharing_ = std::make_unique<CliSrvSharing>(&form_.NmeaInput(), AppDir() + QStringLiteral("redov.ini"),
                                               AppDir() + QStringLiteral("tcpiplog.txt"),
                                               [] { return std::string(Settings.GpsSerialPort.c_str()); });
    sharing_->SetConsumerPeriod(CliSrvSharing::kConsumerPeriodMs);
    // The dialog works on *sharing_, so it is declared after it in the header and destroyed before
    // it. MainWindow frees the wiring before the form, so these owned windows are gone before the
    // form deletes its own children.
    sharingDlg_ = std::make_unique<TCliSrvFormDlg>(*sharing_, &form_);
    form_.Links().SetClientServerWindow([this] { form_.ShowMonitor(*sharingDlg_); });
    // The Garmin USB console owns the position stream the own ship reads.
    garminUsb_ = std::make_unique<TGarminUSBCtrlForm>(
        cycle_.Gps.GarminPvt, [] { return std::make_unique<LibusbTransport>(); },
        [this] { return form_.Options() && form_.Options()->GarminUsb(); }, AppDir() + QStringLiteral("redov.ini"),
        &form_);
    garminUsbMsg_ = std::make_unique<TGarminUSBMsgForm>(&form_);
    form_.Links().SetGarminPvt(&garminUsb_->Stream());
    // A link that is lost says so until it is back, which stays a while.
    const LinkRetry::Notice notice = [this](const QString& text, bool down) {
        // A timeout of 0 keeps the text until another message replaces or clears it; a link that
        // is back gets 30000 ms, half a minute.
        form_.statusBar()->showMessage(text, down ? 0 : kLinkBackShownMs);
    };
    form_.NmeaInput().SetLinkNotice(notice);
    form_.Links().AutoPilotPort().SetLinkNotice(notice);
    sharing_->Clients().SetLinkNotice(notice);
    garminUsb_->Stream().SetLinkNotice(notice);
}

MainWindowWiring::~MainWindowWiring()
{
    // the input object outlives this: it must not call into a freed handler
    form_.NmeaInput().SetHandler({});
    form_.NmeaInput().SetLinkNotice({});
    // The notices given to sharing_ and garminUsb_ are not cleared here: the wiring owns both
    // objects, and the notices go with them.
    form_.Links().AutoPilotPort().SetLinkNotice({});
    // The form's links would otherwise keep a callback to sharingDlg_ and a pointer to the stream
    // inside garminUsb_, both freed right after this body.
    form_.Links().SetClientServerWindow(nullptr);
    form_.Links().SetGarminPvt(nullptr);
    timer3_->stop();
}

void MainWindowWiring::Timer2Tick()
{
    // the options dialog may have changed the period since the last tick
    cycle_.UpdateTimer = form_.UpdateTimer;
    cycle_.Timer2Timer();
}

QWidget* MainWindowWiring::MakeAlarmBanner(QWidget* parent)
{
    // One banner serves all calls, and the parent of a later call is ignored. If the window has
    // deleted the banner, the QPointer reads null and the next call makes a new one.
    if (!banner_) {
        banner_ = new TAlarmForm(parent, history_);
        banner_->Area = [this] { return BannerArea(); };
        banner_->KeepClear = [this] { return BannerKeepClear(); };
    }
    return banner_;
}

QRect MainWindowWiring::BannerArea() const
{
    // An empty rectangle means there is no visible chart area to lie on. Otherwise the result is
    // in the form's coordinates, the same ones BannerKeepClear uses, so the two can be compared
    // directly.
    const QMdiArea* charts = form_.ClientArea;
    if (!charts || !charts->isVisible())
        return {};
    return QRect(charts->mapTo(&form_, QPoint(0, 0)), charts->size());
}

std::vector<QRect> MainWindowWiring::BannerKeepClear() const
{
    std::vector<QRect> clear;
    // Null and hidden widgets are skipped, so the touch panels may be passed without a test. mapTo
    // needs the form to be an ancestor of the widget.
    const auto add = [&](const QWidget* w) {
        if (w && w->isVisible())
            clear.emplace_back(w->mapTo(&form_, QPoint(0, 0)), w->size());
    };
    if (form_.ClientArea)
        for (const TInstrumentForm* instrument : form_.ClientArea->findChildren<TInstrumentForm*>())
            add(instrument);
    // the touch layout's panels and their buttons (MOB among them)
    add(TopPanelForm);
    add(NewPanelForm);
    return clear;
}

void MainWindowWiring::SendAutopilotSentences()
{
    // The sentence choices are the options dialog's: none before it exists.
    NavigationChoices choices{false, false, false, false, false};
    if (const OptionsModel* options = form_.Options())
        choices = {options->SentenceChecked(0), options->SentenceChecked(1), options->SentenceChecked(2),
                   options->SentenceChecked(3), options->SentenceChecked(4)};
    AutoPilot& pilot = form_.Links().AutoPilotPort();
    pilot.SetChoices(choices);
    pilot.SendNavigationSentences(&OwnVessel, ActiveWaypoint, PreviousWaypoint);
}

void MainWindowWiring::MonitorLogLine(const QString& line)
{
    form_.Monitor().AddLogLine(line);
}

void MainWindowWiring::ShowFixAge(int milliseconds)
{
    form_.Monitor().SetNavigationText(QStringLiteral("%1 ms").arg(milliseconds));
}

void MainWindowWiring::StopTimers()
{
    timer3_->stop();
}

std::vector<GeoCanvas*> MainWindowWiring::ChartViews()
{
    // the active window's view first, then the others from the newest
    std::vector<GeoCanvas*> views;
    GeoCanvas* active = form_.ActiveCanvas();
    if (active)
        views.push_back(active);
    const QList<TMDIChild*> windows = form_.ChartWindows();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        GeoCanvas* view = windows.at(i)->Canvas();
        if (view && view != active)
            views.push_back(view);
    }
    return views;
}

CycleOptions MainWindowWiring::Options()
{
    // Without an options model the defaults of CycleOptions stand.
    CycleOptions options;
    if (const OptionsModel* model = form_.Options()) {
        options.Alarms = model->AlarmsOn();
        options.AlarmSound = model->AlarmSoundOn();
        options.GarminUsb = model->GarminUsb();
        options.AutoRemoveInterval = model->AutoRemoveInterval();
    }
    return options;
}

int MainWindowWiring::Timer3Interval()
{
    // 0 stands for a stopped timer, matching SetTimer3Interval, so a value read here can be handed
    // back there unchanged.
    return timer3_->isActive() ? timer3_->interval() : 0;
}

void MainWindowWiring::SetTimer3Interval(int milliseconds)
{
    // a 0 ms timer would fire without pause: 0 stops it
    if (milliseconds <= 0) {
        timer3_->stop();
        return;
    }
    // Starting a running timer begins its period again, so setting the same interval also puts off
    // the next tick.
    timer3_->start(milliseconds);
}

bool MainWindowWiring::PresentAlarm(int code, const QString& text, const QString& name, Zone* zone,
                                    GeoCanvas* view, double depth)
{
    presentation_.Present(code, text, name, zone, view, depth);
    // Read after Present has run, so that the answer can cover the alarm just presented.
    return presentation_.AlarmSoundStarted();
}

bool MainWindowWiring::ShowAlarmBanner(const QString& text, int durationMs, QRgb colour)
{
    // False also when no banner has been made yet or it has been freed.
    return banner_ && banner_->ShowAlarm(text, durationMs, colour);
}

void MainWindowWiring::HideAlarmBanner()
{
    if (banner_)
        banner_->HideAlarm();
}

void MainWindowWiring::PlayAlarmSound(const QString& wave)
{
    // An empty name would leave the path of the SOUNDS folder itself, which exists() accepts,
    // hence the separate test. A missing file is passed over silently.
    const QString path = AppDir() + QStringLiteral("SOUNDS/") + wave;
    if (!wave.isEmpty() && QFile::exists(path))
        player_.PlayFile(path);
}

void MainWindowWiring::AskNextWaypoint(const QString& text, const QString& caption,
                                       std::function<void(bool)> answered)
{
    // Only Yes counts as true; any other answer reaches the callback as false.
    ShowMessageLater(text, caption, MB_YESNO, MB_ICONQUESTION,
                     [answered = std::move(answered)](int answer) { answered(answer == IDYES); });
    // Must follow the call above, since the box is looked up among the windows already visible.
    PlaceArrivalQuestion(form_, text);
}

void MainWindowWiring::WriteReadouts(const NavigationValues& values, const UpdateDepth& depth)
{
    const OptionsModel* options = form_.Options();
    // The texts and the active flag both come from this one input, so the readouts cannot mix two
    // states of the cycle.
    const ReadoutInput input = CurrentReadoutInput(values, depth, form_.NmeaInput().UseVDO,
                                                   cycle_.Gps.GpsLossDeadReckoning, cycle_.Gps.Look());
    const QString separator = ReadoutSeparator(options ? options->DecimalSeparatorText() : QString());
    readouts_.Show(MakeReadoutTexts(input, separator), input.KernelActive);
}

void MainWindowWiring::SpeakCourse(const NavigationValues& values, bool alarmSoundStarted, double elapsedMs)
{
    // Step decides from this snapshot of the course and of what the player is doing. An empty file
    // name means nothing is spoken this time; otherwise the file joins the voice queue instead of
    // being played through PlayFile as alarm sounds are.
    VoiceUpdate update;
    update.Valid = values.Valid;
    update.Bearing = values.Bearing;
    update.Deviation = values.Deviation;
    update.Destination = ActiveWaypoint;
    update.AlarmSoundStarted = alarmSoundStarted;
    update.AlarmPlaying = player_.AlarmPlaying();
    update.VoicePending = player_.VoicePending();
    update.ElapsedMs = elapsedMs;
    const QString file = voice_.Step(update, {Settings.SpeakInterval, Settings.CourseDeviaSpeak,
                                              Settings.MagneticDeclination});
    if (!file.isEmpty())
        player_.QueueVoice(AppDir() + QStringLiteral("SOUNDS/") + file);
}

void MainWindowWiring::TellUser(const QString& text)
{
    ShowMessageLater(text, LoadStr(7261), MB_OK, MB_ICONWARNING);
}

void MainWindowWiring::RefreshChartWindows()
{
    // The windows are refreshed first, then the trace, when it is on, goes over the same views
    // that the cycle gets from ChartViews.
    form_.RefreshChartWindows();
    if (ShipPaintTraceOn())
        for (GeoCanvas* view : ChartViews())
            TraceShipPaint(*view, &form_.NmeaInput());
}

AlarmBanner* MainWindowWiring::Banner()
{
    // Null before MakeAlarmBanner has run and again once the window has freed the banner, so
    // callers must test it.
    return banner_;
}

bool MainWindowWiring::AlarmsOn()
{
    return Options().Alarms;
}

bool MainWindowWiring::AlarmSoundOn()
{
    return Options().AlarmSound;
}

// MakeHooks runs while form_ is being built, before wiring_ exists. The hooks therefore capture
// this and look wiring_ up when they are called; capturing its value here would not work.
MainWindow::MainWindow() : form_(MakeHooks()), wiring_(std::make_unique<MainWindowWiring>(form_)) {}

TMainForm::Hooks MainWindow::MakeHooks()
{
    // the wiring is made right after the frame; the frame calls none of these
    // before its event loop runs
    TMainForm::Hooks hooks;
    hooks.RunUpdate = [this] {
        if (wiring_)
            wiring_->Timer2Tick();
    };
    hooks.UpdateDueNow = [this] {
        if (wiring_)
            wiring_->Cycle().UpdateDueNow();
    };
    hooks.MakeAlarmBanner = [this](QWidget* parent) -> QWidget* {
        return wiring_ ? wiring_->MakeAlarmBanner(parent) : nullptr;
    };
    hooks.StopTimers = [this] {
        if (wiring_)
            wiring_->StopTimers();
    };
    // The pointer leads into the cycle itself, so it holds only as long as the wiring does.
    hooks.GarminUsbFix = [this]() -> const GarminPvtFix* { return wiring_ ? &wiring_->Cycle().Gps.GarminPvt : nullptr; };
    hooks.SwitchedToDeadReckoning = [this] {
        return wiring_ && wiring_->Cycle().Gps.GpsLossDeadReckoning;
    };
    hooks.LaunchExtApp = [this] {
        if (wiring_)
            wiring_->ExtItf().LaunchExtApp();
    };
    hooks.OpenExtSockets = [this] {
        if (wiring_)
            wiring_->ExtItf().OpenExtSockets();
    };
    hooks.CloseCompanion = [this] {
        if (wiring_)
            wiring_->ExtItf().CloseCompanion();
    };
    hooks.StopSharing = [this] {
        if (wiring_) {
            // Saved before Stop, so the stored settings are those in force while sharing was still
            // running.
            wiring_->Sharing().SaveSettings();
            wiring_->Sharing().Stop();
        }
    };
    hooks.BlackBoxUnit = [this]() -> BlackBox* { return wiring_ ? &wiring_->BlackBox() : nullptr; };
    hooks.CloseSockets = [this] {
        if (wiring_)
            wiring_->ExtItf().CloseSockets();
    };
    return hooks;
}
