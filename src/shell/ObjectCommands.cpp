/*
 * Carries out the object commands on whatever view, vessel or options object the caller hands in,
 * keeping no state between calls. A clear asks its question first, then ends recording or
 * navigation that depends on the objects, then empties the lists and repaints. Help goes from a
 * search of the program folder to the shell, with one warning for each way it can fail.
 */
#include "shell/ObjectCommands.h"

#include "config/OptionsModel.h"
#include "platform/Messages.h"
#include "platform/ShellOpen.h"
#include "platform/StringTable.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum : int {
    HelpMissingText = 7995,
    HelpMissingCaption = 7996,
};

} // namespace

// Both kinds of Everything share one question, so the user sees the same text whether or not the
// recordings stop.
ClearQuestion ClearQuestionOf(ClearKind kind)
{
    switch (kind) {
    case ClearKind::Everything:
    case ClearKind::EverythingAndRecordings: return {7021, 7031};
    case ClearKind::Targets: return {7095, 7096};
    case ClearKind::Routes: return {7061, 7071};
    case ClearKind::Icons: return {7081, 7091};
    case ClearKind::BearingMarks: return {7141, 7151};
    case ClearKind::EstimatedPositions: return {7161, 7171};
    case ClearKind::Tracks: return {7181, 7191};
    case ClearKind::Texts: return {7101, 7111};
    case ClearKind::Zones: return {7121, 7131};
    case ClearKind::Waypoints: return {7041, 7051};
    }
    // Reached only by a value outside the enumerators; both ids are then 0.
    return {};
}

bool ClearObjects(ClearKind kind, ObjectCommandPort& port)
{
    const ClearQuestion question = ClearQuestionOf(kind);
    // The question comes before the view is looked up, so a Yes with no chart open still returns
    // true.
    if (ShowMessage(LoadStr(question.text), LoadStr(question.caption), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return false;
    GeoCanvas* view = port.ActiveView();
    if (view) {
        switch (kind) {
        case ClearKind::Everything: view->ClearAll(); break;
        case ClearKind::EverythingAndRecordings:
            // The recording has to end before the clear for its track to go with the others.
            port.StopTrackRecording(*view);
            view->ClearAll();
            break;
        case ClearKind::Targets: view->ClearTargets(); break;
        case ClearKind::Routes:
            // the destination stays: only following the route ends
            view->SetActiveRoute(nullptr);
            view->ClearRoutes();
            break;
        case ClearKind::Icons: view->ClearIcons(); break;
        case ClearKind::BearingMarks: view->ClearBearingMarks(); break;
        case ClearKind::EstimatedPositions: view->ClearEstimatedPositions(); break;
        case ClearKind::Tracks:
            port.StopTrackRecording(*view);
            view->ClearTracks();
            break;
        case ClearKind::Texts: view->ClearTexts(); break;
        case ClearKind::Zones: view->ClearZones(); break;
        case ClearKind::Waypoints:
            // Navigation lets go of its waypoint and route before the lists are emptied, so it
            // does not go on naming removed objects. The routes go too, because they are built on
            // waypoints.
            view->SetActiveWaypoint(nullptr);
            view->SetActiveRoute(nullptr);
            view->ClearWaypoints();
            view->ClearRoutes();
            break;
        }
    }
    // a track clear with nothing open has nothing to show anew
    if (view || kind != ClearKind::Tracks)
        port.RefreshChartWindows();
    return true;
}

bool DropManOverboard(GeoCanvas* view, const Vessel& own)
{
    double latitude = 0, longitude = 0;
    // The coordinates are used only when the vessel reports a position; the zeros above never
    // become a waypoint.
    if (!view || !own.GetPositionDegrees(latitude, longitude))
        return false;
    // Arrival radius 0: the leg from the ship to the point has no length, and
    // the navigation runs towards it without the passed or off-track alarms.
    return view->AddWaypoint(QStringLiteral("MOB"), latitude, longitude, false, 0.0, true);
}

QString FindHelpFile(const QString& programFolder)
{
    const QDir folder(programFolder);
    const QStringList present = folder.entryList(QDir::Files | QDir::Readable);
    // The wanted names form the outer loop, so their order decides, not the folder's: with
    // ORVO.HTML and Velmora.PDF both present, the PDF wins. The path returned keeps the spelling
    // found on disk.
    for (const QString& wanted : {QStringLiteral("velmora.pdf"), QStringLiteral("orvo.html")})
        for (const QString& name : present)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                return folder.filePath(name);
    return QString();
}

bool OpenHelp(const QString& programFolder)
{
    const QString file = FindHelpFile(programFolder);
    // The tests run left to right, so the shell is asked only about a file that exists and passes
    // the content check.
    if (!file.isEmpty() && IsOpenableContent(file) && InstalledShellOpener().Open(file))
        return true;
    // Names the file that failed to open, or the path where velmora.pdf was looked for when none
    // was found.
    ShowMessage(LoadStr(HelpMissingText).arg(QDir::toNativeSeparators(
                    file.isEmpty() ? QDir(programFolder).filePath(QStringLiteral("velmora.pdf")) : file)),
                LoadStr(HelpMissingCaption), MB_OK, MB_ICONWARNING);
    return false;
}

bool SwitchAlarms(OptionsModel* options)
{
    if (!options)
        return false;
    // The switch goes through the options' own check box, the same control the user ticks.
    options->UserSetChecked(OptionsControl::CheckBox8, !options->AlarmsOn());
    return true;
}

bool AlarmsOn(const OptionsModel* options)
{
    return !options || options->AlarmsOn();
}
