#pragma once
// TMainForm: the program's main window, the frame every chart window opens
// in. It loads the settings at its creation and defers the rest of the start
// to messages it posts itself once the event loop runs: the tool windows at
// every activation; the companion program, the sockets, the ports and the
// first chart windows after the first navigation update. Closing it asks
// first, then stops and stores the run.
#include <QAbstractButton>
#include <QAction>
#include <QHash>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "config/SettingsPorts.h"
#include "shell/GpsPortRetry.h"
#include "shell/MainMenuLayout.h"
#include "shell/MainWindowClose.h"

class PointEntryMenu;
class PositionFileUpdater;
class QMenu;
class ChartWorkAreas;
namespace ChartWindow {
class PopupShellPort;
}
class ViewChartDialogs;
class ExtItfLinks;
class GpsMonitor;
class TGpsTestDlg;
class TNmeaTestDlg;
class MapChartFactory;
class MainWindowNight;
class NightVision;
class AtlasView;
class BlackBox;
class Nmea;
class NmeaInputPorts;
class OptionsModel;
class QMdiArea;
class QToolBar;
class QToolButton;
class TileCache;
class TMDIChild;
class ToolWindowPlacer;
class TOziMap2KapForm;
class TPreferDlg;
class VesselSettings;

class TMainForm final : public QMainWindow, public MainWindowSettings, public ShellActions,
                        private MainWindowClosing
{
public:
    // The main window's messages to itself.
    enum UserMessage : int {
        WM_AUTOLOAD = 1,      // AutoloadCharts
        WM_LAUNCH_APP = 2,    // LaunchExtApp
        WM_REGROUP = 4,       // RegroupInstruments
        WM_RELOAD_ATLAS = 3,  // ReloadAtlas
        WM_TOOL_WINDOWS = 5,  // CreateToolWindows
        WM_EXT_SOCKETS = 7,   // OpenExtSockets
        WM_OPEN_PORTS = 8,    // OpenPorts
        WM_GROW = 9,          // GrowInstruments
        WM_SHRINK = 10,       // ShrinkInstruments
    };

    // What other parts of the program plug in; each may stay empty.
    struct Hooks
    {
        // Timer2's tick: the navigation cycle. Empty: the first tick runs the deferred start.
        std::function<void()> RunUpdate;
        // Makes the next RunUpdate run an update at once.
        std::function<void()> UpdateDueNow;
        std::function<void()> LaunchExtApp;
        std::function<void()> OpenExtSockets;
        // The alarm banner, made once by CreateToolWindows with this window as parent.
        std::function<QWidget*(QWidget* parent)> MakeAlarmBanner;
        // The close stops the timers of what plugged in beside Timer2.
        std::function<void()> StopTimers;
        // Whether the GPS step fell back to dead reckoning: the cycle owns that state.
        std::function<bool()> SwitchedToDeadReckoning;
        // The Garmin USB position stream's last fix, which the cycle keeps.
        std::function<const GarminPvtFix*()> GarminUsbFix;
        // The close's ends of the external interface.
        std::function<void()> CloseCompanion;
        std::function<void()> CloseSockets;
        std::function<void()> StopSharing;
        // The black box the cycle feeds; null until the wiring exists.
        std::function<BlackBox*()> BlackBoxUnit;
    };

    explicit TMainForm(Hooks hooks = {}, QWidget* owner = nullptr);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // ---- chart windows; user: the user chose the chart (no automatic choice replaces it)
    TMDIChild* OpenChartWindow(const QString& path, bool user = false);
    TMDIChild* OpenChartWindowArea(const QString& path, double latitude, double longitude, bool user = false);
    // The active chart window's view; null when none is open.
    GeoCanvas* ActiveCanvas();
    QList<TMDIChild*> ChartWindows() const;

    // A menu item or a toolbar button by its name (its objectName, the name the
    // commands use); null when the window has none of that name.
    QAction* MenuItem(const QString& name) const { return findChild<QAction*>(name); }
    // A button of the toolbar or the object bar by its design name, else the window's first button of that name.
    QAbstractButton* BarButton(const QString& name) const;

    // ---- the deferred start
    // Posted by the first due update: the options dialog is made, then the
    // companion, the sockets (each when configured), the ports and the charts.
    void PostDeferredStart();
    void PostUserMessage(int message);
    void Dispatch(int message);
    bool AutoloadCharts();
    void OpenPorts();
    void CreateToolWindows();

    // The options part of the settings, loaded at the first update; the
    // dialog that shows it is made when "Opções" first shows it (null until then).
    TPreferDlg* PreferDlg() const { return preferDlg_.get(); }
    void LoadOptions();
    // What the options dialog holds; null until the first update loads it.
    const OptionsModel* Options() const { return options_.get(); }
    OptionsModel* Options() { return options_.get(); }
    // The options dialog, made on the first call.
    TPreferDlg& OptionsDialog();
    void ShowOptions();
    // The GPS state shown by SpeedButton23 (0..4).
    void SetGpsState(int state);
    int GpsState() const { return gpsState_; }

    Nmea& NmeaInput() { return *nmea_; }
    ExtItfLinks& Links() { return *links_; }
    GpsMonitor& Monitor() { return *monitor_; }
    TGpsTestDlg* GpsTestDlg() const { return gpsTestDlg_.get(); }
    QWidget* AlarmBanner() const { return alarmBanner_; }

    // ---- MainWindowSettings
    int UpdatePeriod() const override { return UpdateTimer; }
    void SetUpdatePeriod(int milliseconds) override { UpdateTimer = milliseconds; }
    bool SmallButtons() const override;
    void RunSmallButtonsCommand() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    int SpeedPanelHeight() const override;
    void SetInstrumentGeometry(int index, const InstrumentGeometry& geometry) override;
    bool InstrumentGeometryOf(int index, InstrumentGeometry& geometry) const override;
    bool SwitchedToDeadReckoning() const override
    {
        return hooks_.SwitchedToDeadReckoning && hooks_.SwitchedToDeadReckoning();
    }

    // ---- ShellActions
    void ChooseNightPalette(int scheme) override;
    bool IsBlackBoxRecording() const override;
    // A new file at every start; the options dialog's box follows the outcome.
    void StartBlackBox() override;
    void StopBlackBox() override;
    void SetBlackBoxParams(int interval, int deltaCourse, double deltaDistance, bool andLogic,
                           int colour) override;
    void RefreshChartWindows() override;

    // ---- plug-ins
    // The plug-in items from the plugins folder, once per run, with the
    // position file written automatically when there is any.
    void BuildPluginMenu();
    // The item at that place in the menu: its plug-in runs with the ship's position.
    void Plugins1Click(int index);
    void AtualizaPosio1Click();
    void Atualizaoautomtica1Click();
    // Every update starts the 500-ms timer of the position file.
    void EnableTimer1();
    void Timer1Timer();
    QStringList PluginList;
    QMenu* Plugins1 = nullptr;
    QAction* AtualizaPosio1 = nullptr;
    QAction* Atualizaoautomtica1 = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- night vision
    NightVision& Night() { return *night_; }
    // "Visão Noturna", "Noturna": one level darker after the click has finished.
    void VisoNoturna1Click();

    // ---- chart-window, hyper-chart and view commands (MainWindowChartCommands.cpp)
    void AbrirCarta1Click();
    void SpeedButton1Click();
    void AbrirGridMercator1Click();
    void FecharCarta1Click();
    void Sair1Click();
    void SpeedButton29Click();
    void AbrirVorovAzezi1Click();
    void SpeedButton2Click();
    void SalvarVorovAzezi1Click();
    void SpeedButton3Click();
    void WindowCascadeItemClick();
    void WindowTileItemClick();
    void WindowArrangeItemClick();
    void WindowMinimizeItemClick();
    void CartanaTelaInteira1Click();
    // "Volta Tela Normal": back from full screen, and day at once from any night level.
    void FSButtonClick();
    void SpeedButton5Click();
    void Grid1Click();
    void RadaDore1Click();
    void SpeedButton11Click();
    // The chart catalogue rebuilt while the control's text announces it.
    void ReloadAtlas(QWidget* control);
    // ---- end of the chart-window commands

    // ---- export packages and CSV waypoints (MainWindowPackageCommands.cpp)
    void Exportar1Click();
    void Importar1Click();
    void ExportarparaCSV1Click();
    void ImportardeCSV1Click();
    void ExportarparaXLSRaymarine1Click();

    int UpdateTimer = 1000;
    // Without a cycle plugged in, the first tick runs the deferred start once.
    bool FirstUpdateDone = false;
    bool ActivatedOnce = false;

    QMdiArea* ClientArea = nullptr;
    QWidget* SpeedPanel = nullptr;
    QToolButton* SpeedButton23 = nullptr;  // GPS state
    QAction* AbrirCarta1 = nullptr;        // "Abrir Carta"
    QAction* Opcoes1 = nullptr;            // "Opções"
    QAction* SpeedButton4 = nullptr;       // "Imprime"
    QAction* VisoNoturna1 = nullptr;       // "Visão Noturna", checked while on
    QToolButton* SpeedButton13 = nullptr;  // "Noturna", down while on
    QToolButton* FSButton = nullptr;       // "Volta Tela Normal", shown while on
    void SpeedButton4Click();
    QAction* OziImport1 = nullptr;         // the OZI conversion window
    QAction* Mares1 = nullptr;             // "Tábua de Marés", while the vector kernel runs
    QAction* SuperBrowser1 = nullptr;      // the object browser
    QAction* ControledePMA1 = nullptr;     // the approach panel shown or hidden
    QAction* Rastreador1 = nullptr;        // the target plot shown or hidden
    QAction* Alvos1 = nullptr;             // the target list
    QAction* ListarRastros1 = nullptr;     // the track list
    void ListarRastros1Click();
    void Mares1Click();
    void ControledePMA1Click();
    void Rastreador1Click();
    // At every update: the approach panel's tick (shown or hidden) and the
    // target plot's repaint while it shows.
    void RefreshTrafficWindows();
    PointEntryMenu* pointEntry_ = nullptr; // "Waypoint UTM", "Posição XY", "Waypoint XY"
    TOziMap2KapForm* OziMap2KapForm = nullptr;
    QTimer* Timer2 = nullptr;

    // ---- instrument windows and the navigation control panel (MainWindowInstruments.cpp)
    // The main menu's show/hide toggles, one per instrument window.
    void LatLon1Click();
    void SOG1Click();
    void COG1Click();
    void BRG1Click();
    void DTG1Click();
    void XTE1Click();
    void TTG1Click();
    void ETA1Click();
    void WPTDestino1Click();
    void DerrotaDestino1Click();
    void DPT1Click();
    void dDPT1Click();
    void HDG1Click();
    void ToggleInstrument(int index);
    void Todos1Click();
    void Nenhum1Click();
    // The visible windows in one column under the Lat/Lon window.
    void Agrupa1Click();
    void Default1Click();
    void RegroupInstruments();
    void GrowInstruments();
    void ShrinkInstruments();
    // The toolbar's "CtrlNav": down brings the Lat/Lon window to the right and shows all.
    void SpeedButton12Click();
    // Made once; every call regroups.
    void CreateInstrumentWindows();
    void FreeInstrumentWindows();
    // ---- import and GPS transfer commands (MainWindowImportCommands.cpp,
    // MainWindowGpsTransfer.cpp; ConnectImportGpsCommands wires them)
    void ImportarPoligonaisUTM1Click();
    void ImportarPoligonaisLatLon1Click();
    void ImportarOZIMAP1Click();
    void ImportardeKML1Click();
    void GPSUpDerrotasWptsClick();
    void GPSDownDerrotasWptsClick();
    void GPSDownRastroClick();
    void UpDownGarminUSBClick();
    // The transfer dialog of a mode (1 track log into fileName, 2 send,
    // 3 receive) with the ports handed over while it is open.
    void GpsTransfer(int mode, const QString& fileName);
    // ---- track recording commands (MainWindowTrackCommands.cpp)
    // A recording on the active view, the track's dialog first with ask; false
    // when none started (a file that cannot be made is said so).
    bool StartTrackRecording(bool ask);
    void IniciaGravao1Click();
    // Stops the user's recording (not the black box), with or without a view.
    void Termina1Click();
    void SpeedButton30Click();
    void Evento1Click();
    void Editaratual1Click();
    void CarregarRastro1Click();
    // Asks for the track file to load (parent, folder, filter); empty: the file dialog.
    std::function<QString(QWidget*, const QString&, const QString&)> ChooseTrackFile;
    void ShowRecordingState(bool started);
    // ---- menus, bars and menu state (MainWindowMenus.cpp)
    QWidget* ObjectPanel = nullptr;
    void BuildMenus();
    // Places and sizes every button for the layout of "Botões Pequenos", then the texts.
    void LayoutToolbar();
    void LocaliseCaptions();
    // The buttons where the window's and the object bar's sizes put them.
    void PlaceBars();
    // Where the bars' buttons go at the window's present size and layout.
    BarGeometry BarPlaces() const;
    // Each bar button's width for its whole caption (none in the small layout).
    QHash<QString, int> BarCaptionWidths(bool small) const;
    void BarradeFerramentas1Click();
    void BarradeObjetos1Click();
    void BarradeStatus1Click();
    void BotesPequenos1Click();
    void SpeedButton13Click();
    void UpdateMenuItems();
    // The click commands: an action armed on the active chart window.
    void RunChartClick(const QString& command);
    void Waypoints3Click();
    void Derrota1Click();
    void cone1Click();
    void Texto1Click();
    void ZonaPoligonal2Click();
    void ZonaCircular2Click();
    void PosioEstimada1Click();
    void Marcao2Click();
    void Alvo1Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton28Click();
    void SpeedButton14Click();
    void SpeedButton15Click();
    void SpeedButton16Click();
    void SpeedButton17Click();
    void SpeedButton18Click();
    void SpeedButton19Click();
    // ---- object commands: lists, clears, man overboard, typed coordinates,
    // options, alarms, help (MainWindowObjectCommands.cpp)
    void Opes1Click();
    void SpeedButton21Click();
    void Alarmes1Click();
    void SpeedButton22Click();
    // Alarmes1, SpeedButton22 and the touch panel's ALMSpeedButton from the setting.
    void ShowAlarmControls();
    // RadaDore1, SpeedButton11 and the touch panel's OMNISpeedButton from
    // whether the overview shows.
    void ShowOverviewControls();
    // A monitor (the GPS test, Cliente/Servidor) shown above the modal dialog
    // that opened it, clear of the bars, readouts and tool windows.
    void ShowMonitor(QWidget& window);
    void SpeedButton23Click();
    void Alarmeshistria1Click();
    void Ajuda2Click();
    void Sobre1Click();
    void HelpAboutItemClick();
    void ControledeNavegao1Click() {}
    void CarregarCamadaVetorial1Click() {}
    void AbrirBasesdeConsultaVetorial1Click() {}
    void MenorCaminhoVetorial1Click() {}
    void Rotas2Click();
    void cones2Click();
    void Marcaes1Click();
    void PosiesEstimadas1Click();
    void Rastros2Click();
    void Textos2Click();
    void Zonas1Click();
    void Waypoints2Click();
    void SpeedButton14MouseDown(Qt::MouseButton button);
    void SpeedButton15MouseDown(Qt::MouseButton button);
    void SpeedButton16MouseDown(Qt::MouseButton button);
    void SpeedButton17MouseDown(Qt::MouseButton button);
    void SpeedButton18MouseDown(Qt::MouseButton button);
    void SpeedButton19MouseDown(Qt::MouseButton button);
    void SpeedButton27MouseDown(Qt::MouseButton button);
    void SpeedButton27Click();
    void Tudo1Click();
    void SpeedButton20Click();
    void Alvos2Click();
    void Rotas1Click();
    void cones1Click();
    void Marcao1Click();
    void PosiesEstimadas2Click();
    void Rastros1Click();
    void Textos1Click();
    void ZonaPoligonal1Click();
    void Waypoints1Click();
    void SuperBrowser1Click();
    void MatrizdeObjetos1Click();
    void DerrotaGC1Click();
    void SpeedButton24Click();
    void CursoremUTM1Click();
    void ZonaPoligonalporCoordenadas1Click();
    void Derrotaporcoordenadas1Click();
    // The user's track recording stops for a track clear; the black box records on.
    void StopTrackRecording(GeoCanvas& view);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void Timer2Timer();
    TMDIChild* AddChartWindow(TMDIChild* child);
    void SaveSettingsTo(const QString& file);
    BlackBox* BlackBoxUnit() const;
    // Where the chart area starts beside the object bar, 0 without it.

    // ---- MainWindowClosing
    void Log(const QString& line) override;
    GeoCanvas* ActiveView() override { return ActiveCanvas(); }
    Nmea* Input() override { return nmea_.get(); }
    bool GarminUsbTicked() const override;
    const GarminPvtFix* GarminUsbFix() const override;
    void StopTimers() override;
    void FreeUtmDialog() override {}
    bool NightVisionOn() const override;
    void SwitchOffNightVision() override;
    void StopSharing() override { if (hooks_.StopSharing) hooks_.StopSharing(); }
    int ChartWindowCount() const override;
    bool SaveChartWindow(int index, const QString& file, bool withObjects, StagedFiles& staged) override;
    void TellUser(const QString& text) override;
    void CloseCompanion() override { if (hooks_.CloseCompanion) hooks_.CloseCompanion(); }
    void FreePlugins() override {}
    void SaveSettings(const QString& workingFile) override { SaveSettingsTo(workingFile); }
    void FreeToolWindows() override;
    void CloseSockets() override { if (hooks_.CloseSockets) hooks_.CloseSockets(); }
    void ClosePorts() override;
    void CloseAutoPilot() override;
    void CloseSimulation() override;
    void StopKernel() override;
    void DetachRecordings(GeoCanvas& view) override;
    void DetachBlackBox() override { StopBlackBox(); }

    Hooks hooks_;
    // the monitor outlives the input object that writes to it
    ToolWindowPlacer* toolPlacer_ = nullptr; // a child of this window
    std::unique_ptr<GpsMonitor> monitor_;
    std::unique_ptr<Nmea> nmea_;
    std::unique_ptr<NmeaInputPorts> ports_;
    // A GPS port that did not open at start, tried again until it does.
    std::unique_ptr<GpsPortRetry> gpsRetry_;
    std::unique_ptr<ExtItfLinks> links_;
    std::unique_ptr<VesselSettings> vesselSettings_;
    std::unique_ptr<VectorChartPort> vectorCharts_;
    std::unique_ptr<OptionsModel> options_;
    std::unique_ptr<TPreferDlg> preferDlg_;
    std::unique_ptr<ChartViewPort> optionsView_;
    std::unique_ptr<MapChartFactory> charts_;
    std::unique_ptr<AtlasView> atlasView_;
    std::unique_ptr<TileCache> tiles_;
    std::unique_ptr<MainWindowNight> nightPort_;
    // the buttons' places last given, for the resizes that give the same ones again
    QHash<QString, QRect> placedButtons_;
    std::unique_ptr<NightVision> night_;
    std::unique_ptr<ChartWorkAreas> workAreas_;
    // what editing at a bare point of a chart window opens
    std::unique_ptr<ViewChartDialogs> propertiesDialogs_;
    std::unique_ptr<ViewChartDialogs> chartDialogs_;
    std::unique_ptr<ChartWindow::PopupShellPort> popupShell_;
    // the NMEA monitor and the test feeder live for the whole run
    std::unique_ptr<TGpsTestDlg> gpsTestDlg_;
    std::unique_ptr<TNmeaTestDlg> nmeaTestDlg_;
    std::array<InstrumentGeometry, kInstrumentWindows> instruments_ {};
    QWidget* alarmBanner_ = nullptr;
    int gpsState_ = 0;
    std::unique_ptr<PositionFileUpdater> positionFile_;
    bool pluginsBuilt_ = false;
    bool closed_ = false;
    bool autoloading_ = false;  // AutoloadCharts is opening its chart windows
};

// Connects the menu tree's and the bars' own commands and the menu state.
void ConnectMenusCommands(TMainForm& form);
