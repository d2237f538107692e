#pragma once
// What the settings code asks of the rest of the program: the main window,
// the own ship, the chart view, the instrument links, the vector charts and
// the shell's actions. Each is a small interface so that the loaders, the
// writer and the options model run without windows, ports or sockets; the
// program hands in the real objects, tests hand in fakes.
#include <QString>

// The geometry of one instrument window, in pixels.
struct InstrumentGeometry
{
    int Width = 0;
    int Height = 0;
    int Top = 0;
    int Left = 0;
    bool Visible = false;
};

// The thirteen instrument windows, in the order their keys are read and written.
inline constexpr int kInstrumentWindows = 13;

// What the main window keeps of the settings.
class MainWindowSettings
{
public:
    virtual ~MainWindowSettings() = default;
    // Milliseconds between navigation updates.
    virtual int UpdatePeriod() const = 0;
    virtual void SetUpdatePeriod(int milliseconds) = 0;
    // The "Botões Pequenos" menu item's check; the command toggles the small toolbar.
    virtual bool SmallButtons() const = 0;
    virtual void RunSmallButtonsCommand() = 0;
    // Screen size in pixels and the height of the toolbar panel.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual int SpeedPanelHeight() const = 0;
    // Geometry used when the instrument window of that index is created.
    virtual void SetInstrumentGeometry(int index, const InstrumentGeometry& geometry) = 0;
    // The window's present geometry; false when that window does not exist.
    virtual bool InstrumentGeometryOf(int index, InstrumentGeometry& geometry) const = 0;
    // The own ship was switched to dead reckoning after the GPS was lost.
    virtual bool SwitchedToDeadReckoning() const = 0;
};

// The catalogue's chart folders, as the settings file writes them.
class ChartFolderSettings
{
public:
    virtual ~ChartFolderSettings() = default;
    virtual int DirectoryCount() const = 0;
    virtual bool GetDirectory(int index, QString& path) const = 0;
};

// The own ship's values that live in the settings file.
class OwnVesselSettings
{
public:
    virtual ~OwnVesselSettings() = default;
    // 1 fixed, 2 dead reckoning, 4 GPS.
    virtual int Mode() const = 0;
    virtual void SetMode(int mode) = 0;
    virtual QString Contact() const = 0;
    virtual void SetContact(const QString& contact) = 0;
    virtual bool OrientedSymbol() const = 0;
    virtual void SetOrientedSymbol(bool on) = 0;
    virtual bool ProtectedSymbol() const = 0;
    virtual void SetProtectedSymbol(bool on) = 0;
    // Zoom of the own-ship symbol.
    virtual double SymbolZoom() const = 0;
    virtual void SetSymbolZoom(double zoom) = 0;
    // True-scale width and length, metres.
    virtual double VectorWidth() const = 0;
    virtual double VectorHeight() const = 0;
    virtual void SetVectorSize(double width, double height) = 0;
    // Antenna offsets, metres, signed.
    virtual double AntennaOffsetX() const = 0;
    virtual double AntennaOffsetY() const = 0;
    virtual void SetAntennaOffsetX(double metres) = 0;
    virtual void SetAntennaOffsetY(double metres) = 0;
    // Position in degrees; HasPosition is false until one is set.
    virtual bool HasPosition() const = 0;
    virtual double Latitude() const = 0;
    virtual double Longitude() const = 0;
    virtual void SetPosition(double latitude, double longitude) = 0;
    // Degrees, west positive.
    virtual double MagneticVariation() const = 0;
    virtual void SetMagneticVariation(double degrees) = 0;
};

// The chart view the options dialog acts on (the active chart window's).
// The setters write the chart switches of the settings record shared by every
// chart window; those that can fail say so.
class ChartViewPort
{
public:
    virtual ~ChartViewPort() = default;
    virtual void SetRelativeMove(bool on) = 0;
    virtual void SetAutoChart(bool on) = 0;
    virtual void SetAutoChartScroll(bool on) = 0;
    virtual void SetBestChart(bool on) = 0;
    virtual bool SetQuilt(bool on) = 0;
    virtual bool SetAlways1To1(bool on) = 0;
    virtual bool SetPickObjects(bool on) = 0;
    virtual bool SetPaintScale(bool on) = 0;
    virtual void SetCourseUp(bool on) = 0;
    // The next paint renders the chart layer again.
    virtual void ForceRender() = 0;
    virtual void FreeTileCache() = 0;
    // Every target of the view's target list shows its name, or not.
    virtual void SetTargetsShowName(bool on) = 0;
};

// The NMEA input's ports: the GPS port and the extra input ports.
class InputPorts
{
public:
    virtual ~InputPorts() = default;
    // The GPS port and every extra port close.
    virtual void ClosePorts() = 0;
    // Opens the GPS port; a name that is no serial port opens nothing and succeeds.
    virtual bool OpenPort(const QString& port, int speed) = 0;
    // Opens the GPS port again when it is closed, the extra ports untouched.
    virtual bool RetryPort(const QString& port, int speed) = 0;
    // Extra input ports, slots 0..15.
    virtual bool OpenAuxPort(int slot, const QString& port, int speed) = 0;
    virtual void CloseAuxPort(int slot) = 0;
    virtual bool AuxPortOpen(int slot) const = 0;
    // The port's device exists and can be opened now.
    virtual bool PortExists(const QString& port) const = 0;
    // The NMEA input takes the own position from AIS own-ship reports.
    virtual void SetUseVDO(bool on) = 0;
};

// The other instrument links: the autopilot output, the Garmin USB position
// stream, the external-interface server and the two instrument windows the
// dialog opens.
class InstrumentLinks
{
public:
    virtual ~InstrumentLinks() = default;

    virtual void AutoPilotClose() = 0;
    virtual bool AutoPilotOpen(const QString& port, const QString& speed) = 0;

    // Garmin USB position stream: running or waiting for a restart.
    virtual bool PvtActive() const = 0;
    virtual void StartPvt() = 0;
    virtual void StopPvt() = 0;

    // The external-interface server (on 127.0.0.1): whether it exists, and
    // closing it and listening again on a port (created when missing). False
    // with a reason when it cannot listen.
    virtual bool ExtItfServerExists() const = 0;
    virtual bool RestartExtItfServer(int port, QString& error) = 0;

    // The NMEA monitor and the NMEA sharing window, shown modally.
    virtual void ShowGpsTest() = 0;
    virtual void ShowClientServer() = 0;
};

// The vector chart kernel's class filter and view.
class VectorChartPort
{
public:
    virtual ~VectorChartPort() = default;
    virtual void S57AddClassFilter(const QString& acronym) = 0;
    virtual void S57SetClassFilter(const QString& acronym, bool hidden) = 0;
    // The next drawing rebuilds the kernel's palette and view.
    virtual void S57ResetView() = 0;
};

// The shell's actions the dialog starts: black box, night vision, repaint.
class ShellActions
{
public:
    virtual ~ShellActions() = default;
    virtual bool IsBlackBoxRecording() const = 0;
    // Reads its rules from the working file's [BlackBox] keys.
    virtual void StartBlackBox() = 0;
    virtual void StopBlackBox() = 0;
    virtual void SetBlackBoxParams(int interval, int deltaCourse, double deltaDistance,
                                   bool andLogic, int colour) = 0;
    // The palette chosen in the dialog (0 to 4): the night-vision controller
    // takes it to the matching level (0 and 1 are day palettes) and sets the
    // record's NightMode and ColourScheme.
    virtual void ChooseNightPalette(int scheme) = 0;
    virtual void RefreshChartWindows() = 0;
};
