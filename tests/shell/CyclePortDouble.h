#pragma once
// A main window for the navigation cycle: it records what the cycle asks of
// it, in order, and answers from fields the test sets.
#include "ClockDouble.h"
#include "ObjectListsReset.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "shell/Globals.h"
#include "shell/NavigationCycle.h"
#include "shell/NavigationCyclePort.h"
#include "shell/NavigationReadouts.h"
#include "shell/NavigationValues.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct Banner
{
    QString text;
    int durationMs = 0;
    QRgb colour = 0;
    qint64 atMs = 0;
};

class CyclePortDouble : public NavigationCyclePort
{
public:
    std::vector<GeoCanvas*> views;
    Nmea* nmea = nullptr;
    // the cycle's GPS, whose look the readouts take; none: current
    const GpsFix* gps = nullptr;
    bool optionsExist = false;
    CycleOptions options;
    bool bannerExists = true;
    bool answerYes = true;
    // Keeps the arrival questions open (their answers in pendingAnswers)
    // instead of answering answerYes at once.
    bool holdAnswers = false;
    std::vector<std::function<void(bool)>> pendingAnswers;
    int timer3 = 0;

    std::vector<int> posted;
    std::vector<int> alarmCodes; // every update's alarm check, 0 for none
    std::vector<Banner> banners;
    QStringList sounds, monitorLines, questions, told;
    std::vector<int> glyphs;
    std::vector<NavigationValues> readouts;
    // what the readouts were made from at each of them
    std::vector<ReadoutInput> readoutInputs;
    QStringList captions;
    int repaints = 0;
    int autopilotSends = 0;
    int presented = 0;

    std::vector<GeoCanvas*> ChartViews() override { return views; }
    Nmea* NmeaInput() override { return nmea; }
    void PostUserMessage(int n) override { posted.push_back(n); }
    bool OptionsLoaded() override { return optionsExist; }
    void LoadOptions() override { optionsExist = true; }
    CycleOptions Options() override { return options; }
    void BuildPluginMenu() override {}
    void EnableTimer1() override {}
    void SetUploadMenuEnabled(bool) override {}
    int Timer3Interval() override { return timer3; }
    void SetTimer3Interval(int ms) override { timer3 = ms; }
    void SendAutopilotSentences() override { ++autopilotSends; }
    bool PresentAlarm(int code, const QString&, const QString&, Zone*, GeoCanvas*, double) override
    {
        ++presented;
        alarmCodes.push_back(code);
        return false;
    }
    bool AlarmBannerExists() override { return bannerExists; }
    bool ShowAlarmBanner(const QString& text, int durationMs, QRgb colour) override
    {
        banners.push_back({text, durationMs, colour, MonotonicMs()});
        return true;
    }
    void HideAlarmBanner() override {}
    void PlayAlarmSound(const QString& wave) override { sounds << wave; }
    void MonitorLogLine(const QString& line) override { monitorLines << line; }
    void ShowFixAge(int) override {}
    void ShowGpsState(int state) override { glyphs.push_back(state); }
    void WriteReadouts(const NavigationValues& values, const UpdateDepth& depth) override
    {
        readouts.push_back(values);
        readoutInputs.push_back(CurrentReadoutInput(values, depth, false, false, gps ? gps->Look() : FixLook::Current));
    }
    void SpeakCourse(const NavigationValues&, bool, double) override {}
    void SetNavigationButtonCaption(const QString& caption) override { captions << caption; }
    void AskNextWaypoint(const QString& text, const QString&, std::function<void(bool)> answered) override
    {
        questions << text;
        if (holdAnswers)
            pendingAnswers.push_back(std::move(answered));
        else
            answered(answerYes);
    }
    void TellUser(const QString& text) override { told << text; }
    void RefreshChartWindows() override { ++repaints; }

    int BannersWith(const QString& start) const
    {
        int n = 0;
        for (const Banner& b : banners)
            n += b.text.startsWith(start) ? 1 : 0;
        return n;
    }
};

// Hands one received line to the input object as its GPS port's read thread
// would: recognised with its CR LF, checksum checked, on the port "COM1".
inline bool FeedLine(Nmea& nmea, const std::string& line)
{
    const std::string received = line + "\r\n";
    const LineRecognition r = RecogniseLine(received);
    if (r.verdict != LineVerdict::Sentence)
        return false;
    SentenceEvent event;
    event.kind = r.kind;
    event.text = received.substr(r.textStart);
    event.received = line.substr(line.find_first_of("$!"));
    event.portName = "COM1";
    nmea.OnPortMessage(NMEA_DATA, event);
    return true;
}

// A depth sentence of whole metres: the locale's decimal comma must not
// reach the sentence (it would split the field).
inline std::string Sounding(int metres)
{
    const std::string body = "SDDPT," + std::to_string(metres) + ".0,0.0";
    return "$" + body + "*" + NmeaChecksum(body);
}

// The program-wide state a cycle runs on: a fake clock, empty lists, default
// settings with a GPS port, the own ship in GPS mode with no speed.
class CycleFixture : public ::testing::Test
{
protected:
    ClockDouble clock;
    SettingsRecord savedSettings = Settings;
    CyclePortDouble port;
    Nmea nmea;

    void SetUp() override
    {
        testsupport::EmptyObjectLists();
        Settings = SettingsRecord{};
        Settings.GpsSerialPort = "COM1";
        Settings.VisualAlarmDuration = 5;
        port.nmea = &nmea;
        port.options.Alarms = true;
        port.options.AlarmSound = true;
        port.options.AutoRemoveInterval = QStringLiteral("10");
        OwnVessel.SetPosition(-22.5, -43.0, 10);
        OwnVessel.SetSpeed(0);
        OwnVessel.SetCourse(0);
        OwnVessel.SetMagneticVariation(0);
        OwnVessel.SetPositionMode(4);
        OwnVessel.ClearLegOrigin();
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        Settings = savedSettings;
        OwnVessel.SetPositionMode(2);
    }
};
