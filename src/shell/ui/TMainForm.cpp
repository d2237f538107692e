/*
 * Runs the program's frame window: it builds menus, ports and services, shows charts in an MDI
 * area and takes all this down again on close. The constructor loads the settings and creates the
 * timers; activation starts Timer2, whose first tick, unless a hook takes over the update, posts
 * port opening and chart loading as numbered events that customEvent turns back into calls.
 * ActivatedOnce, FirstUpdateDone, autoloading_ and closed_ keep these steps from repeating,
 * overlapping or starting again after the close. Chart windows hold raw pointers to services the
 * frame owns, so they must be deleted before those services.
 */
#include "shell/ui/TMainForm.h"

#include "shell/GpsFix.h"
#include "shell/ChartWindowCommands.h"
#include "shell/ui/ModalOwner.h"
#include "shell/ui/ToolWindowPlacer.h"

#include "charts/ui/TOmniForm.h"
#include "shell/CanvasChartView.h"
#include "shell/ExtItfLinks.h"
#include "links/GpsMonitor.h"
#include "links/ui/TGpsTestDlg.h"
#include "links/ui/TNmeaTestDlg.h"
#include "shell/NmeaInputPorts.h"
#include "config/OptionsModel.h"
#include "config/S57ObjectClasses.h"
#include "config/SettingsFiles.h"
#include "charts/ui/TOziMap2KapForm.h"
#include "config/ui/TPreferDlg.h"
#include "links/Nmea.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/TSuperBrowserDlg.h"
#include "traffic/ui/TCtrlPMAForm.h"
#include "traffic/ui/TCtrlRadarForm.h"
#include "traffic/ui/TTargetsListDlg.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/StringTable.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "shell/PortOpening.h"
#include "shell/ShipPaintTrace.h"
#include "shell/StartupFiles.h"
#include "shell/NightVision.h"
#include "shell/ui/MainWindowNight.h"
#include "shell/ui/MainWindowImportCommands.h"
#include "shell/ui/MainWindowPackageCommands.h"
#include "shell/ui/MainWindowPanels.h"
#include "shell/ui/MainWindowPrint.h"
#include "shell/ui/TideTableCommand.h"
#include "traffic/VesselSettings.h"
#include "vector/S57kernel.h"
#include "view/ChartWorkAreas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "platform/Messages.h"
#include "objects/WorkAreaFiles.h"
#include "view/ui/ChildWin.h"
#include "view/ui/TCloseQueryDlg.h"
#include "vector/ui/VectorChartDialogs.h"
#include "charts/ui/ChartPropertiesDialogs.h"
#include "shell/ui/MainWindowChartCommands.h"
#include "shell/ui/PointEntryMenu.h"
#include "shell/ui/MainWindowInstruments.h"
#include "shell/ui/MainWindowTrackCommands.h"
#include "shell/ui/MainWindowObjectCommands.h"
#include "shell/BlackBox.h"
#include "shell/Plugins.h"
#include <QGuiApplication>
#include <QMenu>
#include <QDir>
#include <utility>

#include <QPointer>
#include <vector>
#include <QScopedValueRollback>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

namespace {

// The vector kernel's class filter as the options dialog drives it.
class KernelClassFilter final : public VectorChartPort
{
public:
    // The leading :: reaches the kernel's global function; without it the method would call
    // itself. The Latin-1 bytes are a temporary that lives just until the call returns.
    void S57AddClassFilter(const QString& acronym) override { ::S57AddClassFilter(acronym.toLatin1().constData()); }
    void S57SetClassFilter(const QString& acronym, bool hidden) override
    {
        ::S57SetClassFilter(acronym.toLatin1().constData(), hidden);
    }
    void S57ResetView() override { ::S57ResetView(); }
};

// The five GPS state glyphs: none, no data, no fix, fix, differential fix.
QIcon GpsStateGlyph(int state)
{
    QPixmap glyph(24, 24);
    // A new QPixmap holds undefined pixels, so it is cleared before the disc is drawn; the corners
    // outside the disc stay transparent on the toolbar.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(GpsStateColour(state));
    painter.drawEllipse(3, 3, 18, 18);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("G"));
    return QIcon(glyph);
}

QString WorkingFile()
{
    return WorkingSettingsPath();
}

} // namespace

// Members are built in the order the class declares them, not the order written here: nmea_ must
// be declared ahead of ports_, which takes a reference to it, and propertiesDialogs_ ahead of
// chartDialogs_, which takes its pointer.
TMainForm::TMainForm(Hooks hooks, QWidget* owner)
    : QMainWindow(owner), hooks_(std::move(hooks)), nmea_(std::make_unique<Nmea>()),
      ports_(std::make_unique<NmeaInputPorts>(*nmea_)), links_(std::make_unique<ExtItfLinks>()),
      vesselSettings_(std::make_unique<VesselSettings>(OwnVessel)),
      vectorCharts_(std::make_unique<KernelClassFilter>()), charts_(std::make_unique<MapChartFactory>()),
      atlasView_(std::make_unique<AtlasView>(ChartAtlas)), tiles_(std::make_unique<TileCache>()),
      workAreas_(std::make_unique<ChartWorkAreas>()),
      propertiesDialogs_(std::make_unique<ChartPropertiesDialogs>(this)),
      chartDialogs_(std::make_unique<VectorChartDialogs>(this, propertiesDialogs_.get()))
{
    setWindowTitle(QStringLiteral("VELMORA"));
    links_->AutoPilotPort().SetInput(nmea_.get());
    // The monitor is made before the GPS test dialog, which takes a reference to it. nmea_ gets a
    // plain pointer, which the destructor takes back.
    monitor_ = std::make_unique<GpsMonitor>();
    nmea_->SetMonitor(monitor_.get());
    gpsTestDlg_ = std::make_unique<TGpsTestDlg>(*monitor_, nmea_.get(), this);
    nmeaTestDlg_ = std::make_unique<TNmeaTestDlg>(nmea_.get(), this);
    links_->SetGpsTestWindow([this] { ShowMonitor(*gpsTestDlg_); });
    ClientArea = new QMdiArea(this);
    ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(ClientArea);
    // an activated chart window hands the overview its view, with a new picture
    connect(ClientArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        // The signal also comes with a null window when none is active. The cast then yields null,
        // as it does for a subwindow that holds something else, and the overview keeps the view it
        // had.
        auto* child = sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
        if (OmniForm && child) {
            OmniForm->SetCanvas(child->Canvas());
            OmniForm->Refresh(true);
        }
    });

    // The menus come first because the lines below use their items: SetGpsState puts an icon on
    // SpeedButton23, and each connect needs an existing sender.
    BuildMenus();
    SetGpsState(0);
    connect(SpeedButton4, &QAction::triggered, this, [this] { SpeedButton4Click(); });
    popupShell_ = std::make_unique<MainWindowPopupShell>([this] { RefreshChartWindows(); },
                                                         [this] { SpeedButton4Click(); });
    // This item is looked up by name and may be absent, in which case nothing is connected.
    if (QAction* password = MenuItem(QStringLiteral("Cadastraratualizarsenha1")))
        connect(password, &QAction::triggered, this, [this] { popupShell_->RestrictedModePassword(); });
    connect(Mares1, &QAction::triggered, this, [this] { Mares1Click(); });
    connect(SuperBrowser1, &QAction::triggered, this,
            [this] { TSuperBrowserDlg::ShowFor(this, ActiveCanvas(), &ChartAtlas, [this] { RefreshChartWindows(); }); });
    connect(ControledePMA1, &QAction::triggered, this, [this] { ControledePMA1Click(); });
    connect(Rastreador1, &QAction::triggered, this, [this] { Rastreador1Click(); });
    connect(Alvos1, &QAction::triggered, this, [this] {
        TTargetsListDlg::Alvos1Click(this, [this] { return ActiveCanvas(); }, [this] { RefreshChartWindows(); });
    });
    connect(ListarRastros1, &QAction::triggered, this, [this] { ListarRastros1Click(); });
    pointEntry_ = new PointEntryMenu(*this, [this] { return ActiveCanvas(); }, [this] { RefreshChartWindows(); },
                                     [this] {
                                         // Each chart window has its own copy of the readout
                                         // settings, so a change is pushed to those already open.
                                         // A window opened later picks up the same values in
                                         // AddChartWindow.
                                         for (TMDIChild* child : ChartWindows()) {
                                             child->ReadoutSettings.XYDisplayOn = XYDisplayOn;
                                             child->ReadoutSettings.XYReferencePoint = XYReferencePoint;
                                         }
                                     });
    connect(VisoNoturna1, &QAction::triggered, this, [this] { VisoNoturna1Click(); });
    connect(FSButton, &QToolButton::clicked, this, [this] { FSButtonClick(); });
    connect(AtualizaPosio1, &QAction::triggered, this, [this] { AtualizaPosio1Click(); });
    connect(Atualizaoautomtica1, &QAction::triggered, this, [this] { Atualizaoautomtica1Click(); });
    positionFile_ = std::make_unique<PositionFileUpdater>(
        QDir(PluginFolder(AppDir())).filePath(QStringLiteral("pos.ini")),
        [](double& latitude, double& longitude) { return OwnVessel.GetPositionDegrees(latitude, longitude); });
    // The port is made first because NightVision is built on a reference to it.
    nightPort_ = std::make_unique<MainWindowNight>(*this);
    night_ = std::make_unique<NightVision>(Settings, *nightPort_);

    // Both timers are created stopped. Timer1 runs only while the automatic position file is on;
    // Timer2 gets its interval in FormCreate and is started by FormActivate.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer2 = new QTimer(this);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    // This must come after the timers and the menus: it sets Timer2's interval and, in touch mode,
    // hides the panels.
    FormCreate();
    ConnectInstrumentsCommands(*this);
    ConnectImportGpsCommands(*this);
    ConnectTrackCommands(*this);
    ConnectMenusCommands(*this);
    ConnectPackageCommands(*this);
    ConnectObjectCommands(*this);
    ConnectChartCommands(*this);
    ConnectPanelsCommands(*this);
}

TMainForm::~TMainForm()
{
    // the application's signals stop reaching a window on its way out
    disconnect(qApp, nullptr, this, nullptr);
    // the chart windows go first: their views reach the services below
    qDeleteAll(ClientArea->findChildren<QMdiSubWindow*>());
    // The dialog was built on a reference to the options model, so it goes before the model. The
    // model in turn refers to the ports, links and vessel settings, and goes while those members
    // still exist.
    preferDlg_.reset();
    options_.reset();
    // Takes back the pointer given in the constructor, so that nmea_ holds none to a destroyed
    // monitor, whichever member is freed first.
    nmea_->SetMonitor(nullptr);
}

void TMainForm::ListarRastros1Click()
{
    // the list shows the tracks of the active chart window; none open, no list
    GeoCanvas* view = ActiveCanvas();
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!view || !dialogs)
        return;
    dialogs->ListTracks(view);
    // tracks loaded, removed or restyled show at once
    RefreshChartWindows();
}

void TMainForm::FormCreate()
{
    // The last party is the options model, null here because LoadOptions makes it later, out of
    // the Settings this call fills. SaveSettingsTo passes the model once it is loaded.
    SettingsParties parties {Settings, *this, *vesselSettings_, ChartAtlas, nullptr};
    LoadSettings(parties);
    Timer2->setInterval(500);
    OwnVessel.SetTag(QStringLiteral("0000"));
    OwnVessel.SetTagPrefix(QStringLiteral("CT"));
    OwnVessel.LoadSymbolOutline(Settings.VesselSymbol.toQString(), AppDir() + QStringLiteral("symbols.ini"));

    const QString working = WorkingFile();
    const QString screenMode = GetPrivateProfileString(QStringLiteral("Screen"), QStringLiteral("Mode"),
                                                       QStringLiteral("0"), 4, working);
    // Only the first character counts: "1" turns touch mode on, while the default "0" leaves the
    // decision to RestrictedMode, which forces it on.
    TouchScreenMode = screenMode.startsWith(QLatin1Char('1')) || RestrictedMode;
    // A folder entry that is missing or empty gets a default below the program folder: "Data"
    // becomes AppDir() followed by "Data". An entry that has a value is left as it is.
    for (const char* key : {"Data", "Omni", "Log"}) {
        const QString name = QString::fromLatin1(key);
        // not synced: the working copy is synced when the settings are stored
        if (GetPrivateProfileString(QStringLiteral("Directories"), name, QString(), 253, working).isEmpty())
            WritePrivateProfileString(QStringLiteral("Directories"), name, AppDir() + name, working);
    }
    CursorInUtm = false;
    XYDisplayOn = false;
    nmea_->Subscribe(30000);
    // absent: no simulation
    SimulationFile.Open(QFile::encodeName(AppDir() + QStringLiteral("simula.trk")).constData(), true);
    // Clears chart0.bmp to chart49.bmp out of the program folder. QFile::remove just returns false
    // for a file that does not exist, so gaps in the numbering do no harm.
    for (int i = 0; i < 50; ++i)
        QFile::remove(AppDir() + QStringLiteral("chart%1.bmp").arg(i));
    if (TouchScreenMode) {
        menuBar()->hide();
        SpeedPanel->hide();
        ObjectPanel->hide();
        statusBar()->hide();
        // Qt hides a visible window when its flags change. FormCreate runs inside the constructor,
        // before the window is shown, so the frame can be dropped here without a second show.
        setWindowFlag(Qt::FramelessWindowHint, true);
    }
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes on losing activation as well as on gaining it, hence the second test.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window manager that leaves the focus elsewhere never activates the
    // new window: the plotter must still start following the GPS.
    if (!ActivatedOnce)
        QTimer::singleShot(0, this, [this] {
            // Tested again when the event loop gets here, because the window may have been
            // activated or hidden since the call was queued.
            if (!ActivatedOnce && isVisible())
                FormActivate();
        });
}

void TMainForm::FormActivate()
{
    // The close question hands activation back after the close has stopped
    // the timers and freed the tool windows: a closed window starts neither
    // again (a tool window made then would also keep the program running).
    if (closed_)
        return;
    // Set again at each activation, so the tide item follows whether the vector kernel is running
    // at that moment.
    Mares1->setVisible(S57KernelActive);
    // Posted at each activation, which is harmless: CreateToolWindows makes only the windows that
    // are still missing.
    PostUserMessage(WM_TOOL_WINDOWS);
    // Starting a running QTimer begins its interval afresh, so without this test frequent
    // activations would keep putting off the next update.
    if (!Timer2->isActive()) {
        Timer2->start();
        // The first update opens the ports and loads the work areas: it runs
        // as soon as the window is up, not a tick later, so that the chart
        // and the first fix come that much sooner.
        if (!ActivatedOnce)
            QTimer::singleShot(0, this, [this] {
                // The call was queued, and the window may have been closed before it runs.
                if (closed_)
                    return;
                if (hooks_.UpdateDueNow)
                    hooks_.UpdateDueNow();
                Timer2Timer();
            });
    }
    // Recording starts at the first activation only, and only if the working settings file enables
    // it.
    if (!ActivatedOnce && BlackBoxEnabled(WorkingFile()))
        StartBlackBox();
    // Set last, because the early update and the recorder start above both depend on it still
    // being false during the first activation.
    ActivatedOnce = true;
}

// Gives null when no hook is set or the hook has no recorder. The methods below test for that, so
// recording commands then do nothing and the recorder counts as not recording.
BlackBox* TMainForm::BlackBoxUnit() const
{
    return hooks_.BlackBoxUnit ? hooks_.BlackBoxUnit() : nullptr;
}

bool TMainForm::IsBlackBoxRecording() const
{
    const BlackBox* box = BlackBoxUnit();
    return box && box->IsRecording();
}

void TMainForm::StartBlackBox()
{
    if (BlackBox* box = BlackBoxUnit())
        box->Start(WorkingFile());
}

void TMainForm::StopBlackBox()
{
    if (BlackBox* box = BlackBoxUnit())
        box->Stop();
}

void TMainForm::SetBlackBoxParams(int interval, int deltaCourse, double deltaDistance, bool andLogic, int colour)
{
    if (BlackBox* box = BlackBoxUnit())
        box->SetParams(interval, deltaCourse, deltaDistance, andLogic, colour);
}

void TMainForm::Timer2Timer()
{
    // a progress window of the autoload lets the timer through: the update
    // waits for the next tick, on whole chart windows
    if (autoloading_)
        return;
    // A RunUpdate hook takes over the whole update. Without one, only the first tick does any work
    // here, the deferred start; later ticks just refresh the traffic windows.
    if (hooks_.RunUpdate)
        hooks_.RunUpdate();
    else if (!FirstUpdateDone) {
        FirstUpdateDone = true;
        PostDeferredStart();
        BuildPluginMenu();
        // Follows BuildPluginMenu because finding a plug-in switches the automatic position file
        // on, and EnableTimer1 starts the timer only when it is on.
        EnableTimer1();
    }
    RefreshTrafficWindows();
}

// Posts the slow steps instead of calling them, so the timer tick returns at once. Qt delivers
// posted events of equal priority in the order they were posted: the external program and the
// sockets, if enabled, then the ports, and the charts last.
void TMainForm::PostDeferredStart()
{
    LoadOptions();
    if (Settings.StartApp)
        PostUserMessage(WM_LAUNCH_APP);
    if (Settings.ExtItfEnabled)
        PostUserMessage(WM_EXT_SOCKETS);
    PostUserMessage(WM_OPEN_PORTS);
    PostUserMessage(WM_AUTOLOAD);
}

void TMainForm::PostUserMessage(int message)
{
    // The message number travels in the event type, counted up from QEvent::User, which is 1000:
    // message 9 is sent as 1009, and customEvent subtracts 1000 to get 9 again. The event must
    // come from new, because Qt deletes it after delivery.
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(QEvent::User + message)));
}

void TMainForm::customEvent(QEvent* event)
{
    const int message = static_cast<int>(event->type()) - static_cast<int>(QEvent::User);
    // Numbers 1 to 11 belong to this window and go no further, even when dropped after the close.
    // Other custom events are left to the base class.
    if (message >= 1 && message <= 11) {
        // a message posted before the close and delivered after it
        if (!closed_)
            Dispatch(message);
    }
    else
        QMainWindow::customEvent(event);
}

void TMainForm::Dispatch(int message)
{
    switch (message) {
    case WM_AUTOLOAD: AutoloadCharts(); break;
    // A hook that was not supplied is an empty std::function, and calling one throws, hence the
    // test here and for the sockets.
    case WM_LAUNCH_APP: if (hooks_.LaunchExtApp) hooks_.LaunchExtApp(); break;
    case WM_RELOAD_ATLAS: ReloadAtlas(this); break;
    case WM_TOOL_WINDOWS: CreateToolWindows(); break;
    case WM_EXT_SOCKETS: if (hooks_.OpenExtSockets) hooks_.OpenExtSockets(); break;
    case WM_OPEN_PORTS: OpenPorts(); break;
    case WM_REGROUP: RegroupInstruments(); break;
    case WM_GROW: GrowInstruments(); break;
    case WM_SHRINK: ShrinkInstruments(); break;
    default: break;
    }
}

bool TMainForm::AutoloadCharts()
{
    // While this is true Timer2Timer returns at once. The rollback restores the old value however
    // the function is left, so an exception cannot leave the updates blocked.
    const QScopedValueRollback<bool> autoloading(autoloading_, true);
    // before anything of the data folders is read
    RemoveLeftBesideFiles(AppDir(), WorkAreaDataFolder());
    const QStringList areas = AutoloadWorkAreasAtStart();
    for (const QString& area : areas) {
        WriteLog("Autoload %s", area.toUtf8().constData());
        OpenChartWindow(area);
    }
    double latitude = 0, longitude = 0;
    // A chart the user opened before the first update already shows what he
    // wants: a second window at the ship would only cover it.
    if (areas.isEmpty() && ChartWindows().isEmpty() && OwnVessel.GetPositionDegrees(latitude, longitude)) {
        QString file;
        // A negative index means no chart was found at the ship. In that case, or when the chart
        // has no file name, the file is cleared, but the window is still opened and centred on the
        // ship.
        const int best = ChartAtlas.BestChartAt(latitude, longitude);
        if (best < 0 || !ChartAtlas.GetChartFileName(best, file))
            file.clear();
        OpenChartWindowArea(file, latitude, longitude);
        if (GeoCanvas* view = ActiveCanvas()) {
            view->CenterOn(latitude, longitude);
            view->SetAutoChart(true);
        }
        RefreshChartWindows();
        // the window opened at the ship is the start's first picture of it,
        // a whole update before the next repaint of the update
        if (ShipPaintTraceOn())
            if (const GeoCanvas* view = ActiveCanvas())
                TraceShipPaint(*view, &NmeaInput());
    }
    return true;
}

void TMainForm::OpenPorts()
{
    // The slots are read from options_ below, so the model has to exist, even if this message
    // arrives without the deferred start.
    LoadOptions();
    std::array<ExtraPortChoice, 16> extra;
    for (int slot = 0; slot < 16; ++slot)
        extra[static_cast<std::size_t>(slot)] = {options_->ExtraPortChecked(slot), options_->ExtraPortSpeed(slot)};
    OpenMainPorts(
        *ports_, *links_, Settings, WorkingFile(), extra,
        [this](int slot) {
            // The check box for a slot is found by counting on from COM1CheckBox: slot 0 is
            // COM1CheckBox itself and slot 3 the third value after it. The enumerators of the port
            // check boxes must therefore stay consecutive and in slot order.
            options_->UserSetChecked(
                static_cast<OptionsControl>(static_cast<int>(OptionsControl::COM1CheckBox) + slot), false);
        },
        PortFailure::Retry,
        [this](const QString& port, int speed) {
            // The retry object and its callback are set up at the first failure and kept; a later
            // failure just starts it again with the new port and speed.
            if (!gpsRetry_) {
                gpsRetry_ = std::make_unique<GpsPortRetry>(*ports_, [] { return Settings.GpsSerialPort.toQString(); });
                gpsRetry_->SetOpened([this](const QString& opened) {
                    // The speed is read from the settings when the port opens, not kept from the
                    // failed attempt. The message stays for 30 seconds.
                    statusBar()->showMessage(GpsPortRetry::OpenedText(opened, Settings.GpsSerialSpeed.toQString().toInt()),
                                             30000);
                });
            }
            gpsRetry_->Start(port, speed);
        });
}

void TMainForm::ShowMonitor(QWidget& window)
{
    ShowAboveModal(window, *this);
    // The placer is made in CreateToolWindows, so it may not exist yet; the monitor is then shown
    // where it is.
    if (toolPlacer_)
        toolPlacer_->ShowClear(&window);
}

void TMainForm::CreateToolWindows()
{
    // Each part is guarded by its own pointer, so the method can run any number of times. The
    // placer is first because the windows below are added to it.
    if (!toolPlacer_)
        toolPlacer_ = new ToolWindowPlacer(*this);
    if (!alarmBanner_ && hooks_.MakeAlarmBanner)
        alarmBanner_ = hooks_.MakeAlarmBanner(this);
    if (!OmniForm) {
        OmniForm = new TOmniForm(this, WorkingFile());
        OmniForm->RepaintMainWindow = [this] { RefreshChartWindows(); };
        if (TouchScreenMode)
            OmniForm->move(TouchOverviewPlace(*this, OmniForm->frameGeometry().width()));
        else
            toolPlacer_->Add(OmniForm);
        // Chart windows opened before the overview existed were given a null one by
        // AddChartWindow, so they are handed the real one now.
        for (TMDIChild* child : ChartWindows())
            child->SetOverview(OmniForm);
        OmniForm->SetCanvas(ActiveCanvas());
        OmniForm->VisibilityChanged = [this](bool) { ShowOverviewControls(); };
        OmniForm->show();
    }
    ShowOverviewControls();
    // both wait hidden below the toolbar, beside the overview, for their menu commands
    const auto activeCanvas = [this] { return ActiveCanvas(); };
    // The traffic windows get a function, not a canvas, so they can ask for the active chart when
    // they need it. The overview holds one canvas and has to be told of each change by the
    // subWindowActivated handler.
    if (!CtrlPMAForm) {
        CtrlPMAForm = new TCtrlPMAForm(this, CpaMarker, OwnVessel);
        toolPlacer_->Add(CtrlPMAForm);
        CtrlPMAForm->SetCanvas(activeCanvas);
        // The check mark follows the window's own report, so it stays right when the window is
        // hidden by other means than its menu item.
        CtrlPMAForm->VisibilityChanged = [this](bool shown) { ControledePMA1->setChecked(shown); };
    }
    if (!CtrlRadarForm) {
        CtrlRadarForm = new TCtrlRadarForm(this);
        toolPlacer_->Add(CtrlRadarForm);
        CtrlRadarForm->SetCanvas(activeCanvas);
        CtrlRadarForm->RepaintMainWindow = [this] { RefreshChartWindows(); };
        CtrlRadarForm->VisibilityChanged = [this](bool shown) { Rastreador1->setChecked(shown); };
    }
    // the Garmin USB console, shown on demand, opens in the same row
    if (QWidget* garmin = findChild<QWidget*>(QStringLiteral("GarminUSBCtrlForm")); garmin && garmin->isWindow())
        toolPlacer_->Add(garmin);
    CreateInstrumentWindows();
}

namespace {

// A tool window's menu command: hides it when shown, else shows it; the check
// mark then tells which.
void ToggleToolWindow(QWidget* window, QAction* item)
{
    if (window) {
        if (window->isVisible())
            window->hide();
        else {
            window->show();
            window->raise();
        }
    }
    // A checkable action has already flipped its mark when it is triggered. Setting it from the
    // window corrects that: if the window has not been made yet, the mark comes off again.
    item->setChecked(window && window->isVisible());
}

} // namespace

void TMainForm::ControledePMA1Click()
{
    if (CtrlPMAForm && !CtrlPMAForm->isVisible())
        CtrlPMAForm->SetCanvas([this] { return ActiveCanvas(); });
    ToggleToolWindow(CtrlPMAForm, ControledePMA1);
}

void TMainForm::Rastreador1Click()
{
    ToggleToolWindow(CtrlRadarForm, Rastreador1);
}

void TMainForm::RefreshTrafficWindows()
{
    // The PMA window is ticked even while hidden; the radar window is ticked only while it is
    // shown.
    if (CtrlPMAForm)
        CtrlPMAForm->Timer1Timer();
    if (CtrlRadarForm && CtrlRadarForm->isVisible())
        CtrlRadarForm->Timer1Timer();
}

void TMainForm::LoadOptions()
{
    // The deferred start, the port opening and the options dialog all call this, and whichever
    // comes first makes the model. Later calls return here, so edits held in the model are not
    // loaded over.
    if (options_)
        return;
    options_ = std::make_unique<OptionsModel>(
        Settings, OptionsModel::Services {*ports_, *links_, *vectorCharts_, *this, *vesselSettings_},
        S57ObjectClassList(), WorkingFile());
    options_->Load();
    options_->SetSaver([this](const QString& file) { SaveSettingsTo(file); });
    ShowAlarmControls();
}

TPreferDlg& TMainForm::OptionsDialog()
{
    LoadOptions();
    // its widgets only show the model: made when first shown, they show all it holds by then
    if (!preferDlg_)
        preferDlg_ = std::make_unique<TPreferDlg>(*options_, TPreferDlg::DialogChoosers(), this);
    return *preferDlg_;
}

void TMainForm::ShowOptions()
{
    // Called for its effect: it makes preferDlg_ if needed, and the lines below rely on it.
    OptionsDialog();
    GeoCanvas* view = ActiveCanvas();
    // The adapter refers to the active view and lives only as long as the dialog is open. With no
    // chart window open the dialog gets a null canvas.
    optionsView_ = view ? std::make_unique<CanvasChartView>(*view) : nullptr;
    preferDlg_->SetCanvas(optionsView_.get());
    preferDlg_->ShowControls();
    preferDlg_->exec();
    // The dialog outlives this call, so it gives up the pointer before the adapter is freed.
    preferDlg_->SetCanvas(nullptr);
    optionsView_.reset();
}

void TMainForm::SaveSettingsTo(const QString& file)
{
    // A model that is missing or not yet loaded is passed as null, so unloaded values do not take
    // part in the save.
    SettingsParties parties {Settings, *this, *vesselSettings_, ChartAtlas,
                             options_ && options_->Loaded() ? options_.get() : nullptr};
    ::SaveSettings(parties, file);
}

void TMainForm::SetGpsState(int state)
{
    gpsState_ = state;
    SpeedButton23->setIcon(GpsStateGlyph(state));
    ShowTouchGpsState(state);
}

// ---- chart windows

namespace {

// The geographic point at the centre of a view; false when it has none.
bool ViewCentre(const GeoCanvas& view, double& latitude, double& longitude)
{
    const ViewRect& r = view.ClientRect();
    // Halving by multiplying with 0.5 keeps the half pixel: edges 0 and 801 give 400.5, where a
    // whole-number division would give 400.
    return view.ScreenToGeo((r.Left + r.Right) * 0.5, (r.Top + r.Bottom) * 0.5, latitude, longitude, r);
}

} // namespace

TMDIChild* TMainForm::AddChartWindow(TMDIChild* child)
{
    // Maximising the new window gives the maximised one back its normal
    // size; a view keeps its corner when resized, so each open window is
    // centred again where it was (its work area is saved by its centre).
    struct Shown { QPointer<TMDIChild> window; double latitude, longitude; };
    // The centres are taken before the new window is added, because adding and maximising it is
    // what shifts them. The QPointer turns null if a window is deleted in the meantime.
    std::vector<Shown> shown;
    for (TMDIChild* other : ChartWindows()) {
        double latitude = 0, longitude = 0;
        if (other->Canvas() && ViewCentre(*other->Canvas(), latitude, longitude))
            shown.push_back({other, latitude, longitude});
    }
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->ReadoutSettings.CursorInUtm = CursorInUtm;
    child->ReadoutSettings.XYDisplayOn = XYDisplayOn;
    child->ReadoutSettings.XYReferencePoint = XYReferencePoint;
    // Counted before the window is added, so the first one is number 0 when its restored geometry
    // is worked out.
    const int opened = int(ClientArea->subWindowList().size());
    QMdiSubWindow* sub = ClientArea->addSubWindow(child);
    // Set on the frame as well as on the chart widget, so closing frees both and no empty frame
    // stays in the MDI area.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // the size the restore button gives back, set before the window is maximised
    sub->setGeometry(RestoredChartGeometry(ClientArea->viewport()->size(), opened));
    if (GeoCanvas* view = child->Canvas()) {
        // A chart without a title is shown under its id. With no current chart the window title is
        // left alone.
        if (const ViewChart* chart = view->CurrentChart())
            sub->setWindowTitle(chart->GetTitle().isEmpty() ? chart->GetChartId() : chart->GetTitle());
    }
    child->SetOverview(OmniForm);
    sub->showMaximized();
    ClientArea->setActiveSubWindow(sub);
    for (const Shown& s : shown) {
        double latitude = 0, longitude = 0;
        GeoCanvas* view = s.window ? s.window->Canvas() : nullptr;
        // Centres again only if the point really moved, which spares the untouched views a
        // needless change.
        if (view && ViewCentre(*view, latitude, longitude) && (latitude != s.latitude || longitude != s.longitude))
            view->CenterOn(s.latitude, s.longitude);
    }
    return child;
}

TMDIChild* TMainForm::OpenChartWindow(const QString& path, bool user)
{
    // These are borrowed pointers to objects the frame keeps, which is why the destructor deletes
    // the chart windows before its members go.
    ViewServices services;
    services.Charts = charts_.get();
    services.Atlas = atlasView_.get();
    services.Vessel = &OwnVessel;
    services.WorkAreas = workAreas_.get();
    services.Tiles = tiles_.get();
    services.ChartDialogs = chartDialogs_.get();
    auto* child = new TMDIChild(nullptr, services, path, user);
    child->SetPopupPorts(ChartWindow::PopupPorts{popupShell_.get(), nullptr, ScaleBox(), nullptr});
    // the view is made at the window's first size: what it centred on (the
    // chart, or the work area's centre) is centred again at the size shown
    GeoCanvas* view = child->Canvas();
    double latitude = 0, longitude = 0;
    // Must be read before AddChartWindow, which resizes the view. If the view has no geographic
    // centre there is nothing to restore and it stays as it is.
    const bool centred = ViewCentre(*view, latitude, longitude);
    AddChartWindow(child);
    if (centred)
        view->CenterOn(latitude, longitude);
    return child;
}

TMDIChild* TMainForm::OpenChartWindowArea(const QString& path, double latitude, double longitude, bool user)
{
    TMDIChild* child = OpenChartWindow(path, user);
    // Has to follow OpenChartWindow, which centres the view on the chart or work area and would
    // otherwise override the requested point.
    child->Canvas()->CenterOn(latitude, longitude);
    return child;
}

QList<TMDIChild*> TMainForm::ChartWindows() const
{
    QList<TMDIChild*> windows;
    // Creation order does not change when the user switches windows, so an index given to
    // SaveChartWindow means the same window throughout a run of saves. Activation order would
    // shuffle it.
    for (QMdiSubWindow* sub : ClientArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<TMDIChild*>(sub->widget()))
            windows << child;
    return windows;
}

void TMainForm::Mares1Click()
{
    ShowTideTable(this, ActiveCanvas());
}

void TMainForm::SpeedButton4Click()
{
    ShowPrintDialog(this, ActiveCanvas());
}

GeoCanvas* TMainForm::ActiveCanvas()
{
    // the current window, also while the frame itself is not the active window
    QMdiSubWindow* sub = ClientArea->currentSubWindow();
    if (!sub)
        sub = ClientArea->activeSubWindow();
    auto* child = sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
    // Null when no chart window is open or the current subwindow is not a chart, so callers must
    // test the result before they use it.
    return child ? child->Canvas() : nullptr;
}

void TMainForm::RefreshChartWindows()
{
    const QList<TMDIChild*> windows = ChartWindows();
    // Goes from the newest window to the oldest. The index is signed, so the loop ends at -1 and
    // an empty list is never entered.
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        windows.at(i)->Repaint();
}

// ---- plug-ins

void TMainForm::BuildPluginMenu()
{
    if (pluginsBuilt_)
        return;
    pluginsBuilt_ = true;
    // The first existing entry, or null in an empty menu, where insertAction appends. Inserting
    // each plug-in before this same entry keeps them in the order found: A and B ahead of X give
    // A, B, X.
    QAction* before = Plugins1->actions().value(0);
    for (const PluginEntry& plugin : FindPlugins(PluginFolder(AppDir()))) {
        // Taken before the append, so it is the position the program gets in PluginList. The click
        // handler captures it, so the list must not be reordered afterwards.
        const int index = static_cast<int>(PluginList.size());
        PluginList.append(plugin.Program);
        auto* item = new QAction(plugin.Title, Plugins1);
        item->setObjectName(QStringLiteral("Plugin%1").arg(index));
        connect(item, &QAction::triggered, this, [this, index] { Plugins1Click(index); });
        Plugins1->insertAction(before, item);
    }
    Plugins1->menuAction()->setVisible(!PluginList.isEmpty());
    if (!PluginList.isEmpty()) {
        // Setting the mark from code does not emit triggered, so the updater is switched on
        // separately. Timer1 is left to EnableTimer1.
        Atualizaoautomtica1->setChecked(true);
        positionFile_->SetAutomatic(true);
    }
}

void TMainForm::Plugins1Click(int index)
{
    // the hourglass while it starts; a failure's message box shows the arrow
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so the one set above must be taken off exactly once.
    // The flag allows RunPlugin to call arrow early and the line at the end to call it again
    // without removing someone else's cursor.
    bool waiting = true;
    const auto arrow = [&waiting] {
        if (std::exchange(waiting, false))
            QGuiApplication::restoreOverrideCursor();
    };
    RunPlugin(
        PluginList.value(index),
        [](double& latitude, double& longitude) { return OwnVessel.GetPositionDegrees(latitude, longitude); },
        arrow);
    arrow();
}

void TMainForm::AtualizaPosio1Click()
{
    positionFile_->UpdateNow();
}

void TMainForm::Atualizaoautomtica1Click()
{
    // The action has changed its mark before it is triggered, so this reads the new state.
    positionFile_->SetAutomatic(Atualizaoautomtica1->isChecked());
    // the menu is open to the user only once the updates run: on, the file
    // is written from now on
    if (positionFile_->Automatic())
        EnableTimer1();
    else
        Timer1->stop();
}

void TMainForm::EnableTimer1()
{
    // the automatic position file is its only work (the fly-outs have a
    // clock of their own): off, nothing wakes the program for it
    if (!closed_ && positionFile_->Automatic() && !Timer1->isActive())
        Timer1->start();
}

void TMainForm::Timer1Timer()
{
    positionFile_->Tick();
}

// ---- settings ports

int TMainForm::ScreenWidth() const
{
    // Gives 0 when the window has no screen.
    return screen() ? screen()->geometry().width() : 0;
}

int TMainForm::ScreenHeight() const
{
    return screen() ? screen()->geometry().height() : 0;
}

int TMainForm::SpeedPanelHeight() const
{
    // A hidden panel takes no room and counts as 0, as in touch mode, where FormCreate hides it.
    return SpeedPanel->isVisible() ? SpeedPanel->height() : 0;
}

void TMainForm::SetInstrumentGeometry(int index, const InstrumentGeometry& geometry)
{
    // An index outside the array is ignored, so a bad number cannot write past its end.
    if (index >= 0 && index < kInstrumentWindows)
        instruments_[static_cast<std::size_t>(index)] = geometry;
}

void TMainForm::ChooseNightPalette(int scheme)
{
    night_->ChoosePalette(scheme);
}

void TMainForm::VisoNoturna1Click()
{
    // the item and the button show the state, not the click: the step decides
    nightPort_->ShowNightChecked(night_->On());
    night_->Press();
}

void TMainForm::SwitchOffNightVision()
{
    night_->SwitchOff();
}

// ---- close

bool TMainForm::FormCloseQuery()
{
    TCloseQueryDlg question(this);
    return AskToClose(question);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A further close event after a finished close is accepted without asking again or repeating
    // the shutdown.
    if (closed_) {
        event->accept();
        return;
    }
    // Ignoring the event is what keeps a Qt window open; nothing has been stopped or freed by
    // then.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose()
{
    CloseChoices choices;
    choices.ProgramFolder = AppDir();
    choices.DataFolder = WorkAreaDataFolder();
    choices.AutoloadFolder = AutoloadFolder();
    choices.RestoreWorkArea = Settings.RestoreWorkArea;
    choices.StartApp = Settings.StartApp;
    choices.NightMode = Settings.NightMode;
    choices.DepthOffset = Settings.DepthOffset;
    RunMainWindowClose(*this, choices);
    // From here on activation, posted messages and EnableTimer1 do nothing, so late events cannot
    // bring the timers or tool windows back.
    closed_ = true;
}

void TMainForm::Log(const QString& line)
{
    // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
    // stands.
    WriteLog("%s", line.toUtf8().constData());
}

bool TMainForm::GarminUsbTicked() const
{
    // Counts as not ticked until the options model has been made.
    return options_ && options_->GarminUsb();
}

const GarminPvtFix* TMainForm::GarminUsbFix() const
{
    return hooks_.GarminUsbFix ? hooks_.GarminUsbFix() : nullptr;
}

void TMainForm::StopKernel()
{
    S57KernelStop();
}

void TMainForm::StopTimers()
{
    // The window's own timers stop first, then those behind the hook, if one is set.
    Timer1->stop();
    Timer2->stop();
    if (hooks_.StopTimers)
        hooks_.StopTimers();
}

bool TMainForm::NightVisionOn() const
{
    return night_->On();
}

int TMainForm::ChartWindowCount() const
{
    return static_cast<int>(ChartWindows().size());
}

bool TMainForm::SaveChartWindow(int index, const QString& file, bool withObjects, StagedFiles& staged)
{
    const QList<TMDIChild*> windows = ChartWindows();
    // The index counts in the creation order of ChartWindows. One out of range, or a window
    // without a view, gives null, and the method returns false without saving.
    GeoCanvas* view = index >= 0 && index < windows.size() ? windows.at(index)->Canvas() : nullptr;
    if (!view)
        return false;
    return view->SaveWorkArea(file, ExitSaveOptions(withObjects, &staged));
}

void TMainForm::TellUser(const QString& text)
{
    ShowMessage(text, QStringLiteral("VELMORA"), MB_OK, MB_ICONWARNING);
}

void TMainForm::FreeToolWindows()
{
    // The dialog is freed here but the options model stays, so the settings can still be saved
    // with its values.
    preferDlg_.reset();
    delete alarmBanner_;
    alarmBanner_ = nullptr;
    // the chart windows outlive it: they stop reaching it first
    for (TMDIChild* child : ChartWindows())
        child->SetOverview(nullptr);
    // The callback is dropped first, so that nothing during the delete calls ShowOverviewControls.
    if (OmniForm)
        OmniForm->VisibilityChanged = nullptr;
    delete OmniForm;
    delete CtrlPMAForm;
    // Cleared so that RefreshTrafficWindows and the menu commands see no window, and
    // CreateToolWindows could tell it is missing.
    CtrlPMAForm = nullptr;
    delete CtrlRadarForm;
    CtrlRadarForm = nullptr;
    FreeInstrumentWindows();
}

void TMainForm::ClosePorts()
{
    // Only the ports are closed. The object itself stays until the destructor, since the links and
    // dialogs hold pointers to it.
    nmea_->ClosePorts();
}

void TMainForm::CloseAutoPilot()
{
    links_->AutoPilotClose();
}

void TMainForm::CloseSimulation()
{
    // Ends what FormCreate opened; there may have been no simulation file at all.
    SimulationFile.Close();
}

void TMainForm::DetachRecordings(GeoCanvas& view)
{
    view.DetachRecordingTrack(TrackRecorder);
}
