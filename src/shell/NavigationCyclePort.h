#pragma once
// What the navigation cycle asks of the main window: its chart windows, its
// queued user messages, the options dialog, the alarm banner and sound, the
// GPS glyph, the readouts, the spoken course, the arrival question and its
// timers. The main window implements it; tests hand in a fake.
#include <QRgb>
#include <QString>

#include <functional>
#include <vector>

class GeoCanvas;
class Nmea;
class Zone;
struct NavigationValues;
struct UpdateDepth;

// What the options dialog holds that the cycle reads while the dialog exists.
struct CycleOptions
{
    bool Alarms = false;          // "alarmes ativos"
    bool AlarmSound = false;      // "alarme sonoro"
    bool GarminUsb = false;       // the GPS comes from the Garmin USB stream
    QString AutoRemoveInterval;   // minutes, as typed
};

class NavigationCyclePort
{
public:
    virtual ~NavigationCyclePort() = default;

    // The views of the chart windows in the frame's window order: the active
    // window's first. Empty when no chart window is open.
    virtual std::vector<GeoCanvas*> ChartViews() = 0;
    // The program's NMEA input, null when there is none.
    virtual Nmea* NmeaInput() = 0;

    // Posts user message n to the main window (handled after this update).
    virtual void PostUserMessage(int n) = 0;

    // The options part of the settings is loaded at the first update and
    // kept for the whole run; loading it sets the alarm buttons from it.
    virtual bool OptionsLoaded() = 0;
    virtual void LoadOptions() = 0;
    virtual CycleOptions Options() = 0;

    virtual void BuildPluginMenu() = 0;
    virtual void EnableTimer1() = 0;
    // "Enviar Derrotas e Waypoints do PC -> GPS".
    virtual void SetUploadMenuEnabled(bool enabled) = 0;
    // The autopilot timer; interval 0 stops it.
    virtual int Timer3Interval() = 0;
    virtual void SetTimer3Interval(int milliseconds) = 0;
    virtual void SendAutopilotSentences() = 0;

    // Presents the alarm check's result (code 0: none); true when it started
    // an alarm sound. view: the active chart window's; depth: this update's.
    virtual bool PresentAlarm(int code, const QString& text, const QString& name, Zone* zone, GeoCanvas* view,
                              double depth) = 0;
    // The alarm banner: whether it exists, showing a timed text (true when
    // shown) and hiding it.
    virtual bool AlarmBannerExists() = 0;
    virtual bool ShowAlarmBanner(const QString& text, int durationMs, QRgb colour) = 0;
    virtual void HideAlarmBanner() = 0;
    virtual void PlayAlarmSound(const QString& wave) = 0;

    // The NMEA monitor, when it is open: a log line and the fix age.
    virtual void MonitorLogLine(const QString& line) = 0;
    virtual void ShowFixAge(int milliseconds) = 0;
    // The GPS button's glyph and the touch panel's, for GPS state 0 to 4.
    virtual void ShowGpsState(int state) = 0;

    // The navigation readouts and the spoken course, with this update's values.
    virtual void WriteReadouts(const NavigationValues& values, const UpdateDepth& depth) = 0;
    virtual void SpeakCourse(const NavigationValues& values, bool alarmSoundStarted, double elapsedMs) = 0;
    // The navigation button of the touch panel.
    virtual void SetNavigationButtonCaption(const QString& caption) = 0;
    // The arrival question, asked without waiting for its answer: answered
    // runs with true for Yes when the user gives it.
    virtual void AskNextWaypoint(const QString& text, const QString& caption,
                                 std::function<void(bool)> answered) = 0;
    // A failure the user must know of (a recorder that cannot write), told
    // without waiting for the user.
    virtual void TellUser(const QString& text) = 0;

    virtual void RefreshChartWindows() = 0;
};
