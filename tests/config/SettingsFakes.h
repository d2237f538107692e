/*
 * Stands in, purely in memory, for the interfaces through which settings loading and the options
 * model reach the rest of the program. The fakes append their calls to a CallLog held by
 * reference, so the log must outlive them, and sharing one log keeps the order of calls between
 * different fakes. The view and the shell also write into a SettingsRecord they hold by reference,
 * which lets a test see a call's effect in the record itself. A test first sets the public fields
 * that decide whether an open, a start or a switch succeeds, then runs the code and reads the log
 * and the fields.
 */
#pragma once
// Fakes of the main window, the own ship, the chart view, the instrument
// links, the vector charts and the shell's actions, for the settings tests.
// Every action (not the queries) is noted in one shared call list, so a test
// can say which were called, in order, or that none was.
#include "config/SettingsPorts.h"
#include "config/Settings.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// An entry is the call's name followed by its arguments, separated by blanks, with a bool written
// as 1 or 0, as in "SetQuilt 1". Tests match on this text, so changing a format breaks them.
struct CallLog
{
    QStringList Calls;
    void Note(const QString& call) { Calls.append(call); }
};

class FakeMainWindow final : public MainWindowSettings
{
public:
    explicit FakeMainWindow(CallLog& log) : log_(log) {}
    int UpdatePeriod() const override { return Period; }
    void SetUpdatePeriod(int ms) override { Period = ms; }
    bool SmallButtons() const override { return Small; }
    // A toggle, not a setter: a second run would bring the large buttons back. Callers have to
    // look at SmallButtons() first, and tests set Small to false before a new load.
    void RunSmallButtonsCommand() override
    {
        log_.Note(QStringLiteral("SmallButtons"));
        Small = !Small;
    }
    // The expected window sizes in the settings file tests are fractions of this 1280 by 1024
    // screen, so they change with it.
    int ScreenWidth() const override { return 1280; }
    int ScreenHeight() const override { return 1024; }
    int SpeedPanelHeight() const override { return 40; }
    // The index must lie below kInstrumentWindows, as the array access is unchecked. Exists
    // records which windows have been given a geometry.
    void SetInstrumentGeometry(int index, const InstrumentGeometry& g) override
    {
        Geometry[static_cast<std::size_t>(index)] = g;
        Exists[static_cast<std::size_t>(index)] = true;
    }
    // Fills g even when it returns false; for a window that was never placed that is the zeroed
    // initial value.
    bool InstrumentGeometryOf(int index, InstrumentGeometry& g) const override
    {
        g = Geometry[static_cast<std::size_t>(index)];
        return Exists[static_cast<std::size_t>(index)];
    }
    bool SwitchedToDeadReckoning() const override { return SwitchedToDR; }

    int Period = 0;
    bool Small = false;
    bool SwitchedToDR = false;
    std::array<InstrumentGeometry, kInstrumentWindows> Geometry{};
    std::array<bool, kInstrumentWindows> Exists{};

private:
    CallLog& log_;
};

// Writes the chart switches of the record it is given, as the view does.
class FakeView final : public ChartViewPort
{
public:
    FakeView(CallLog& log, SettingsRecord& settings) : log_(log), s_(settings) {}
    void SetRelativeMove(bool on) override { Set("SetRelativeMove", s_.RelativeMove, on); }
    void SetAutoChart(bool on) override { Set("SetAutoChart", s_.AutoChart, on); }
    void SetAutoChartScroll(bool on) override { Set("SetAutoChartScroll", s_.AutoChartScroll, on); }
    void SetBestChart(bool on) override { Set("SetBestChart", s_.BestChart, on); }
    // The four setters that return a bool consult Refuse; the void ones ignore it, so naming
    // SetCourseUp there has no effect.
    bool SetQuilt(bool on) override { return Refusable("SetQuilt", s_.ChartQuilt, on); }
    bool SetAlways1To1(bool on) override { return Refusable("SetAlways1To1", s_.Always1To1, on); }
    bool SetPickObjects(bool on) override { return Refusable("SetPickObjects", s_.PickObjects, on); }
    bool SetPaintScale(bool on) override { return Refusable("SetPaintScale", s_.PaintScale, on); }
    void SetCourseUp(bool on) override { Set("SetCourseUp", s_.CourseUp, on); }
    void ForceRender() override { log_.Note(QStringLiteral("ForceRender")); }
    void FreeTileCache() override { log_.Note(QStringLiteral("FreeTileCache")); }
    void SetTargetsShowName(bool on) override
    {
        log_.Note(QStringLiteral("SetTargetsShowName %1").arg(on));
    }

    // Setters named here report failure and change nothing.
    QSet<QString> Refuse;

private:
    void Set(const char* name, bool& field, bool on)
    {
        log_.Note(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(on));
        field = on;
    }
    // A refusal is still logged, for example "SetQuilt 1 refused", and the record keeps its old
    // value, so a caller must use the result to put its check box right.
    bool Refusable(const char* name, bool& field, bool on)
    {
        if (Refuse.contains(QLatin1String(name))) {
            log_.Note(QStringLiteral("%1 %2 refused").arg(QLatin1String(name)).arg(on));
            return false;
        }
        Set(name, field, on);
        return true;
    }
    CallLog& log_;
    SettingsRecord& s_;
};

// One object serves both interfaces, so port calls and instrument calls share one state and one
// set of present ports.
class FakeLinks final : public InputPorts, public InstrumentLinks
{
public:
    explicit FakeLinks(CallLog& log) : log_(log) {}
    void ClosePorts() override
    {
        log_.Note(QStringLiteral("ClosePorts"));
        AuxOpen.fill(false);
    }
    bool OpenPort(const QString& port, int speed) override
    {
        log_.Note(QStringLiteral("OpenPort %1 %2").arg(port).arg(speed));
        // A name without "COM" and without a leading slash opens unconditionally, as "TCPIP" does;
        // "COM3" or "/dev/ttyUSB0" opens only when listed in Present.
        return !port.contains(QLatin1String("COM")) && !port.startsWith(QLatin1Char('/'))
                   ? true
                   : Present.contains(port);
    }
    bool RetryPort(const QString& port, int speed) override
    {
        log_.Note(QStringLiteral("RetryPort %1 %2").arg(port).arg(speed));
        // Unlike OpenPort, this has no exception for network names: "TCPIP" fails here unless it
        // is in Present.
        return Present.contains(port);
    }
    bool OpenAuxPort(int slot, const QString& port, int speed) override
    {
        log_.Note(QStringLiteral("OpenAuxPort %1 %2 %3").arg(slot).arg(port).arg(speed));
        const bool ok = Present.contains(port);
        // A failed open leaves the slot closed even if it was open before. Slots run from 0 to 31,
        // the size of AuxOpen.
        AuxOpen[static_cast<std::size_t>(slot)] = ok;
        return ok;
    }
    void CloseAuxPort(int slot) override
    {
        log_.Note(QStringLiteral("CloseAuxPort %1").arg(slot));
        AuxOpen[static_cast<std::size_t>(slot)] = false;
    }
    bool AuxPortOpen(int slot) const override { return AuxOpen[static_cast<std::size_t>(slot)]; }
    bool PortExists(const QString& port) const override { return Present.contains(port); }
    void SetUseVDO(bool on) override
    {
        log_.Note(QStringLiteral("SetUseVDO %1").arg(on));
        UseVDO = on;
    }
    void AutoPilotClose() override { log_.Note(QStringLiteral("AutoPilotClose")); }
    bool AutoPilotOpen(const QString& port, const QString& speed) override
    {
        log_.Note(QStringLiteral("AutoPilotOpen %1 %2").arg(port, speed));
        // "GPS" is accepted without being in Present, since it names the GPS connection rather
        // than a device.
        return port == QLatin1String("GPS") || Present.contains(port);
    }
    bool PvtActive() const override { return Pvt; }
    void StartPvt() override
    {
        log_.Note(QStringLiteral("StartPvt"));
        Pvt = true;
    }
    void StopPvt() override
    {
        log_.Note(QStringLiteral("StopPvt"));
        Pvt = false;
    }
    bool ExtItfServerExists() const override { return ServerExists; }
    bool RestartExtItfServer(int port, QString& error) override
    {
        log_.Note(QStringLiteral("RestartExtItfServer %1").arg(port));
        // The server counts as existing even when the port turns out busy, so after a failure the
        // caller sees both an error and a server object.
        ServerExists = true;
        if (BusyPorts.contains(port)) {
            error = QStringLiteral("Address in use");
            return false;
        }
        return true;
    }
    void ShowGpsTest() override { log_.Note(QStringLiteral("ShowGpsTest")); }
    void ShowClientServer() override { log_.Note(QStringLiteral("ShowClientServer")); }

    QSet<QString> Present;  // ports that exist and open
    QSet<int> BusyPorts;    // ports another program listens on
    std::array<bool, 32> AuxOpen{};
    bool UseVDO = false;
    bool Pvt = false;
    bool ServerExists = false;

private:
    CallLog& log_;
};

class FakeVectorCharts final : public VectorChartPort
{
public:
    explicit FakeVectorCharts(CallLog& log) : log_(log) {}
    // Goes to Added and not to the log, so a check that no S57 call was logged is not upset by the
    // class list being filled.
    void S57AddClassFilter(const QString& acronym) override { Added.append(acronym); }
    void S57SetClassFilter(const QString& acronym, bool hidden) override
    {
        log_.Note(QStringLiteral("S57SetClassFilter %1 %2").arg(acronym).arg(hidden));
    }
    void S57ResetView() override { log_.Note(QStringLiteral("S57ResetView")); }

    QStringList Added;

private:
    CallLog& log_;
};

class FakeShell final : public ShellActions
{
public:
    FakeShell(CallLog& log, SettingsRecord& settings) : log_(log), s_(settings) {}
    bool IsBlackBoxRecording() const override { return Recording; }
    void StartBlackBox() override
    {
        log_.Note(QStringLiteral("StartBlackBox"));
        // With BlackBoxStarts false the start is logged but recording stays off, so a caller
        // learns of the failure only by asking IsBlackBoxRecording().
        Recording = BlackBoxStarts;
    }
    void StopBlackBox() override
    {
        log_.Note(QStringLiteral("StopBlackBox"));
        Recording = false;
    }
    void SetBlackBoxParams(int interval, int deltaCourse, double deltaDistance, bool andLogic,
                           int colour) override
    {
        log_.Note(QStringLiteral("SetBlackBoxParams %1 %2 %3 %4 %5")
                      .arg(interval).arg(deltaCourse).arg(deltaDistance).arg(andLogic).arg(colour));
    }
    void ChooseNightPalette(int scheme) override
    {
        log_.Note(QStringLiteral("ChooseNightPalette %1").arg(scheme));
        // Schemes from 2 upwards count as night: scheme 1 clears NightMode and scheme 2 sets it.
        // Both fields change together, so the record stays consistent.
        s_.NightMode = scheme >= 2;
        s_.ColourScheme = scheme;
    }
    void RefreshChartWindows() override { log_.Note(QStringLiteral("RefreshChartWindows")); }

    bool Recording = false;
    bool BlackBoxStarts = true;

private:
    CallLog& log_;
    SettingsRecord& s_;
};
