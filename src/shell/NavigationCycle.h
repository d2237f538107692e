#pragma once
// The periodic navigation cycle: the update timer's gate and one update, the
// fixed sequence of steps that moves everything that changes with time (dead
// reckoning, sensors, alarms, the GPS fix, track offers, chart following,
// readouts, arrival, silent targets) and ends in one repaint of the chart
// windows. Every step reads time from the program's clocks.
#include "objects/Trackmanager.h"
#include "shell/GpsFix.h"
#include "shell/NavigationValues.h"
#include "shell/SimulationReplay.h"

#include <QString>

#include <cstdint>

class NavigationCyclePort;

class NavigationCycle : public TrackRecordingListener
{
public:
    static constexpr std::int64_t kTickMs = 500;

    explicit NavigationCycle(NavigationCyclePort& port);
    ~NavigationCycle() override;
    NavigationCycle(const NavigationCycle&) = delete;
    NavigationCycle& operator=(const NavigationCycle&) = delete;

    // The update timer's tick: runs an update when one is due; true when it ran.
    bool Timer2Timer();
    // Makes an update due at the next tick, whatever the time since the last
    // one: the start's update (ports, work areas) waits for no period.
    void UpdateDueNow();
    // The autopilot timer's tick.
    void Timer3Timer();
    // Starts the target whose activation time has just come.
    void MarkRecentTarget();

    void RecordNotWritten(TrackManager& recorder, Track& track) override;

    // Milliseconds between updates (the settings' update period).
    int UpdateTimer = 1000;
    std::int64_t LastUpdateTick = 0;
    bool FirstUpdateDone = false;
    TrackManager BlackBoxRecorder;
    bool BlackBoxNavigatingOnly = false;

    GpsFix Gps;
    WaypointArrival Arrival;
    // simula.trk (the program's SimulationFile), while open: one line per update.
    SimulationReplay Simulation;

private:
    void RunUpdate(double seconds);
    void MoveTargets(double seconds);
    // Depth and its flags: valid, timed out, from the chart.
    void ReadDepth(double& depth, bool& valid, bool& stale, bool& fromCharts);
    void ReadHeadingAndDimensions();
    void OfferTrackRecords(bool fixApplied, double seconds, double depth);
    void RemoveSilentTargets();
    // The targets' closest points of approach for the windows of this update.
    void FillTargetCpas();
    void ShowNavigationButton();

    NavigationCyclePort& port_;
    int navigationButton_ = -1;  // the caption shown: 0 idle, 1 navigating
    Track* toldTrack_ = nullptr; // the last track whose write failure was told
    double unofferedSeconds_ = 0; // updates without a fix to offer since the last offer
};
