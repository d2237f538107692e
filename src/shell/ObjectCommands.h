#pragma once
// What the main window's object commands run without a window: clearing a
// kind of object after its question, the man-overboard waypoint, the help
// file and the navigation alarms switch. The window only wires its controls
// to these.
#include <QString>

class GeoCanvas;
class OptionsModel;
class Vessel;

// The kinds the "Limpar" menu and the object bar's "Limpa" remove.
enum class ClearKind {
    Everything,              // "Tudo": the track being recorded stays
    EverythingAndRecordings, // "Limpa": the recordings stop first, so every track goes
    Targets,
    Routes,
    Icons,
    BearingMarks,
    EstimatedPositions,
    Tracks,
    Texts,
    Zones,
    Waypoints,
};

// The question a clear asks: text and caption ids of the string table.
struct ClearQuestion {
    int text = 0;
    int caption = 0;
};
ClearQuestion ClearQuestionOf(ClearKind kind);

// What a clear reaches of the main window.
class ObjectCommandPort
{
public:
    virtual ~ObjectCommandPort() = default;
    // The active chart window's view; null when none is open.
    virtual GeoCanvas* ActiveView() = 0;
    // Stops the user's track recording (the black box records on).
    virtual void StopTrackRecording(GeoCanvas& view) = 0;
    virtual void RefreshChartWindows() = 0;
};

// Asks the kind's question; on Yes removes the kind from the active view's
// lists (none open: nothing) and repaints. True when answered Yes.
bool ClearObjects(ClearKind kind, ObjectCommandPort& port);

// A waypoint "MOB" at the own ship's position, made the destination; false
// without a view or a position.
bool DropManOverboard(GeoCanvas* view, const Vessel& own);

// The help file of the program folder: "velmora.pdf", else "orvo.html"
// (names in any case); empty when neither is there.
QString FindHelpFile(const QString& programFolder);
// Opens it with the shell; with none, or when the shell refuses it, says so.
bool OpenHelp(const QString& programFolder);

// Switches the navigation alarms held by the options; false while the options
// do not exist yet (nothing changes then).
bool SwitchAlarms(OptionsModel* options);
// Whether the alarms are on: the options' setting, on until they exist.
bool AlarmsOn(const OptionsModel* options);
