#pragma once
// The main window's close: the summary written into the log, then every part
// of the run stopped and stored in an order that leaves a complete settings
// file and a complete set of work areas for the next start whatever moment
// the program is killed at.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/StagedFiles.h"

class GeoCanvas;
class Nmea;
struct GarminPvtFix;

// What the close asks of the main window.
class MainWindowClosing
{
public:
    virtual ~MainWindowClosing() = default;
    virtual void Log(const QString& line) = 0;
    // The active chart window's view; null when there is none.
    virtual GeoCanvas* ActiveView() = 0;
    // The NMEA input; null when there is none.
    virtual Nmea* Input() = 0;
    // The options dialog's Garmin USB box (false while the dialog does not exist).
    virtual bool GarminUsbTicked() const = 0;
    // The Garmin USB position stream's last fix; null when there is none.
    virtual const GarminPvtFix* GarminUsbFix() const = 0;
    // No update of the navigation cycle runs after this.
    virtual void StopTimers() = 0;
    virtual void FreeUtmDialog() = 0;
    virtual bool NightVisionOn() const = 0;
    // Night vision off at once: the system colours back, nothing queued.
    virtual void SwitchOffNightVision() = 0;
    // The sharing window's settings kept, its sharing stopped.
    virtual void StopSharing() = 0;
    // Chart windows in the frame's order.
    virtual int ChartWindowCount() const = 0;
    // Stages window index's work area as file, and with withObjects the files
    // of every object list, in staged (the close puts them in place and makes
    // the auto-load set). False when it has no view or any of its files could
    // not be written.
    virtual bool SaveChartWindow(int index, const QString& file, bool withObjects, StagedFiles& staged) = 0;
    // A message the user must see (a box that waits for OK).
    virtual void TellUser(const QString& text) = 0;
    virtual void CloseCompanion() = 0;
    virtual void FreePlugins() = 0;
    // Writes the settings record into the working file.
    virtual void SaveSettings(const QString& workingFile) = 0;
    virtual void FreeToolWindows() = 0;
    virtual void CloseSockets() = 0;
    virtual void ClosePorts() = 0;
    virtual void CloseAutoPilot() = 0;
    virtual void CloseSimulation() = 0;
    virtual void StopKernel() = 0;
    // The user's recording, kept by the active chart window, stops and its file closes.
    virtual void DetachRecordings(GeoCanvas& view) = 0;
    // The black box stops and its file closes, with or without a chart window.
    virtual void DetachBlackBox() = 0;
};

// What the close reads of the settings.
struct CloseChoices
{
    QString ProgramFolder;   // where orvo.ini and redov.ini live
    QString DataFolder;      // the work areas' folder
    QString AutoloadFolder;  // the work areas opened at the next start
    bool RestoreWorkArea = false;
    bool StartApp = false;
    bool NightMode = false;
    double DepthOffset = 0;
};

// The object and own-ship lines of the log (the view lines when view is set).
QStringList CloseSummaryLines(GeoCanvas* view, Nmea* input, bool garminUsbTicked, const GarminPvtFix* usb,
                              double depthOffset);

// What the user is told when the close's work areas could not all be
// saved: each file that failed, by the object it was to hold (else by its
// name), and why.
QString CloseSaveFailedText(const std::vector<StagedFiles::Failure>& failed);

// The whole close, in its order.
void RunMainWindowClose(MainWindowClosing& window, const CloseChoices& choices);

// Called as the close (and the end of the run after it) reaches each step.
// For checking from outside that a kill at any step leaves whole files: while
// the environment variable VELMORA_CLOSE_PAUSE names the step, the process
// logs it and stops itself (SIGSTOP) there, to be killed or continued.
void CloseStepReached(const char* step);
