#pragma once
// What joins the main window to the navigation cycle, the NMEA events and the
// alarm presentation: the window's answers to each of them, the alarm banner
// and history, the sound player and the autopilot timer. MainWindow holds the
// frame and its wiring together; the program makes one.
#include <QObject>
#include <QRgb>

#include <QPointer>
#include <memory>
#include <vector>

#include "shell/AlarmPresentation.h"
#include "shell/BlackBox.h"
#include "shell/CourseVoice.h"
#include "shell/NavigationCycle.h"
#include "shell/NavigationCyclePort.h"
#include "shell/NmeaEvents.h"
#include "shell/ui/ExtItfWiring.h"
#include "shell/ui/MainWindowPanels.h"
#include "shell/ui/MainWindowReadouts.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/WavePlayer.h"

class CliSrvSharing;
class TCliSrvFormDlg;
class TGarminUSBCtrlForm;
class TGarminUSBMsgForm;
class QTimer;
class TAlarmForm;
class TAlarmHistoryForm;

class MainWindowWiring final : public NavigationCyclePort, public NmeaEventsPort, public AlarmPresentationPort
{
public:
    // How long the status bar says that a lost link is back.
    static constexpr int kLinkBackShownMs = 30000;

    explicit MainWindowWiring(TMainForm& form);
    ~MainWindowWiring() override;
    MainWindowWiring(const MainWindowWiring&) = delete;
    MainWindowWiring& operator=(const MainWindowWiring&) = delete;

    // Timer2's tick; the banner the tool windows make; the close's timer stop.
    void Timer2Tick();
    QWidget* MakeAlarmBanner(QWidget* parent);
    void StopTimers();
    // The banner lies across the bottom of the charts' area, clear of the
    // instrument windows and the touch layout's panels.
    QRect BannerArea() const;
    std::vector<QRect> BannerKeepClear() const;

    NavigationCycle& Cycle() { return cycle_; }
    ExtItfWiring& ExtItf() { return extItf_; }
    CliSrvSharing& Sharing() { return *sharing_; }
    TGarminUSBCtrlForm& GarminUSBCtrlForm() { return *garminUsb_; }
    TAlarmHistoryForm* AlarmHistoryForm() const { return history_; }
    const MainWindowReadouts& Readouts() const { return readouts_; }

    // ---- NavigationCyclePort
    std::vector<GeoCanvas*> ChartViews() override;
    Nmea* NmeaInput() override { return &form_.NmeaInput(); }
    void PostUserMessage(int n) override { form_.PostUserMessage(n); }
    bool OptionsLoaded() override { return form_.Options() != nullptr; }
    void LoadOptions() override { form_.LoadOptions(); }
    CycleOptions Options() override;
    void BuildPluginMenu() override { form_.BuildPluginMenu(); }
    void EnableTimer1() override { form_.EnableTimer1(); }
    void SetUploadMenuEnabled(bool) override {}
    int Timer3Interval() override;
    void SetTimer3Interval(int milliseconds) override;
    void SendAutopilotSentences() override;
    bool PresentAlarm(int code, const QString& text, const QString& name, Zone* zone, GeoCanvas* view,
                      double depth) override;
    bool AlarmBannerExists() override { return !banner_.isNull(); }
    bool ShowAlarmBanner(const QString& text, int durationMs, QRgb colour) override;
    void HideAlarmBanner() override;
    void PlayAlarmSound(const QString& wave) override;
    void MonitorLogLine(const QString& line) override;
    void ShowFixAge(int milliseconds) override;
    void ShowGpsState(int state) override { form_.SetGpsState(state); }
    void WriteReadouts(const NavigationValues& values, const UpdateDepth& depth) override;
    void SpeakCourse(const NavigationValues& values, bool alarmSoundStarted, double elapsedMs) override;
    void SetNavigationButtonCaption(const QString& caption) override { ShowTouchNavigationCaption(caption); }
    void AskNextWaypoint(const QString& text, const QString& caption,
                         std::function<void(bool)> answered) override;
    void TellUser(const QString& text) override;
    void RefreshChartWindows() override;

    // ---- NmeaEventsPort
    GeoCanvas* ActiveCanvas() override { return form_.ActiveCanvas(); }
    // The update repaints every window anyway: nothing more to do.
    void MarkChartWindows() override {}

    // ---- AlarmPresentationPort
    AlarmBanner* Banner() override;
    bool AlarmsOn() override;
    bool AlarmSoundOn() override;
    TrackManager* BlackBoxRecorder() override { return &cycle_.BlackBoxRecorder; }

    ::BlackBox& BlackBox() { return blackBox_; }

private:
    TMainForm& form_;
    WavePlayer player_;
    CourseVoice voice_;
    MainWindowReadouts readouts_;
    TAlarmHistoryForm* history_ = nullptr;
    // The main window frees the banner at its close; the pointer follows it.
    QPointer<TAlarmForm> banner_;
    QTimer* timer3_ = nullptr;
    AlarmPresentation presentation_;
    NmeaEvents events_;
    NavigationCycle cycle_;
    // stopped before the cycle that feeds it goes
    ::BlackBox blackBox_ {cycle_.BlackBoxRecorder, cycle_.BlackBoxNavigatingOnly};
    ExtItfWiring extItf_;
    std::unique_ptr<CliSrvSharing> sharing_;
    std::unique_ptr<TCliSrvFormDlg> sharingDlg_;
    std::unique_ptr<TGarminUSBCtrlForm> garminUsb_;
    std::unique_ptr<TGarminUSBMsgForm> garminUsbMsg_;
};

// The main window with its wiring, made in that order and freed in the
// reverse one.
class MainWindow
{
public:
    MainWindow();
    TMainForm& Form() { return form_; }
    MainWindowWiring& Wiring() { return *wiring_; }

private:
    TMainForm::Hooks MakeHooks();
    TMainForm form_;
    std::unique_ptr<MainWindowWiring> wiring_;
};
