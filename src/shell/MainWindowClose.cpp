/*
 * Writes a summary of the session into the log, then shuts the program down step by step through
 * the MainWindowClosing interface. RunMainWindowClose holds the order: summary, timers, work
 * areas, settings, then links, kernel and recordings. Work areas are collected in one StagedFiles
 * object and put in place together, or discarded together with a message to the user built by
 * CloseSaveFailedText. CloseStepReached is called ahead of the named steps, so the process can be
 * halted just before any of them.
 */
#include "shell/MainWindowClose.h"

#include "links/Nmea.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/StagedFiles.h"
#include "platform/StringTable.h"
#include "platform/WrittenBeside.h"
#include "shell/Globals.h"
#include "shell/GpsFix.h"
#include "shell/StartupFiles.h"
#include "view/Geocanvas.h"
#include "view/ViewChart.h"
#include "objects/WorkAreaFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

QString F(double value)
{
    return FormatDecimalText(value, 6);
}

QString YesNo(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

// A flag that is off becomes an empty text, so the spaces around it stay in the line.
QString Flag(bool on, const char* text)
{
    return on ? QString::fromLatin1(text) : QString();
}

// Appends two lines about the view, and a third when a chart lies under its centre.
void ViewLines(GeoCanvas& view, QStringList& lines)
{
    const ViewRect& rect = view.ClientRect();
    double half = 0;
    view.ViewHalfHeightDistance(half);
    GeoBounds bounds;
    view.ScreenRectToGeoBounds(rect, bounds);
    double latitude = 0, longitude = 0;
    // The centre is converted from the middle of the screen, not averaged from the bounds above;
    // the two differ in a projection where latitude is not linear.
    view.ScreenToGeo((rect.Left + rect.Right) * 0.5, (rect.Top + rect.Bottom) * 0.5, latitude, longitude, rect);
    lines << QStringLiteral("Tela s=%1M %2 (%3 %4 %5 %6)")
                 .arg(F(half), Flag(view.GetCourseUp(), "UP"), F(bounds.West), F(bounds.North), F(bounds.East),
                      F(bounds.South));
    lines << QStringLiteral("Centro %1 %2 (%3 %4 %5 %6)")
                 .arg(F(latitude), F(longitude), Flag(view.GetAutoChart(), "AL"),
                      Flag(view.GetAutoChartScroll(), "AS"), Flag(view.GetRelativeMove(), "MR"),
                      Flag(view.GetBestChart(), "MC"));
    if (const ViewChart* chart = view.ChartAt(latitude, longitude)) {
        // The chart's file may have gone since it was loaded; its date is then left empty.
        const QFileInfo file(chart->GetFilePath());
        lines << QStringLiteral("Carta %1 s=%2 d=%3 ed=%4 (%5)")
                     .arg(chart->GetChartId(), F(chart->GetScale()), F(0), chart->GetEditionDate(),
                          file.isFile() ? file.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                        : QString());
    }
}

} // namespace

QStringList CloseSummaryLines(GeoCanvas* view, Nmea* input, bool garminUsbTicked, const GarminPvtFix* usb,
                              double depthOffset)
{
    QStringList lines;
    double latitude = 0, longitude = 0;
    OwnVessel.GetPositionDegrees(latitude, longitude);
    double heading = 0;
    bool headingValid = false;
    OwnVessel.GetHeading(heading, headingValid);
    const int mode = OwnVessel.GetPositionMode();
    // Any mode other than 2 and 4 is written as F.
    const QChar modeLetter = mode == 2 ? QLatin1Char('E') : mode == 4 ? QLatin1Char('G') : QLatin1Char('F');

    lines << QStringLiteral("Tot. alvs %1").arg(TargetList.Count())
          << QStringLiteral("Tot. wpts %1").arg(WaypointList.Count())
          << QStringLiteral("Tot. rtes %1").arg(RouteList.Count())
          << QStringLiteral("Tot. zons %1").arg(ZoneList.Count())
          << QStringLiteral("Tot. trks %1").arg(TrackList.Count());
    // The texts belong to the view while the other lists are global, so this count is left out
    // when there is no chart window.
    if (view)
        lines << QStringLiteral("Tot. txts %1").arg(view->Texts().Count());
    lines << QStringLiteral("Tot. icns %1").arg(IconList.Count());
    if (view)
        ViewLines(*view, lines);

    // The line is built from two pieces, each with its own arg() call and its own numbering from
    // %1. A marker added to one piece does not shift those of the other.
    lines << QStringLiteral("Nave lat=%1 lon=%2 %3 %4 %5 (W=%6 H=%7 aX=%8 aY=%9)")
                 .arg(F(latitude), F(longitude), QString(modeLetter),
                      Flag(input && input->UseVDO, "VDO"), OwnVessel.IsVectorSymbol() ? QStringLiteral("VECTOR")
                                                                                     : QStringLiteral("SIMB"),
                      F(OwnVessel.GetVectorWidthMeters()), F(OwnVessel.GetVectorHeightMeters()),
                      F(OwnVessel.AntennaOffsetX()), F(OwnVessel.AntennaOffsetY()))
                 + QStringLiteral(" cog=%1 sog=%2 hdg=%3 %4 magdcl=%5 wpt=%6 rte=%7")
                       .arg(F(OwnVessel.GetCourse()), F(OwnVessel.GetSpeed()), F(heading), YesNo(headingValid),
                            F(OwnVessel.MagneticVariation()),
                            ActiveWaypoint ? ActiveWaypoint->GetName() : QString(),
                            ActiveRoute ? ActiveRoute->GetName() : QString());
    // An empty fix stands in for a null one, so the USB line has the same fields whether or not
    // the stream exists.
    const GarminPvtFix noFix;
    const GarminPvtFix& pvt = usb ? *usb : noFix;
    lines << QStringLiteral("USB %1 %2 lat=%3 lon=%4 cog=%5 sog=%6")
                 .arg(YesNo(garminUsbTicked), YesNo(pvt.Valid), F(pvt.Latitude), F(pvt.Longitude), F(pvt.Course),
                      F(pvt.Speed));

    // Without an input, the && skips the calls and these initial values are what gets logged:
    // depth 0, timeout N, avail N.
    double depth = 0, sounderHeading = 0;
    bool depthStale = false, headingStale = false, isTrue = false;
    const bool depthOk = input && input->GetDepth(depth, 1, depthStale, depthOffset);
    lines << QStringLiteral("NmeaGetDepth depth=%1 offset=%2 timeout=%3 avail=%4")
                 .arg(F(depth), F(depthOffset), YesNo(depthStale), YesNo(depthOk));
    const bool headingOk = input && input->GetHeading(sounderHeading, 1, headingStale, isTrue);
    lines << QStringLiteral("NmeaGetHeading hdg=%1 timeout=%2 avail=%3")
                 .arg(F(sounderHeading), YesNo(headingStale), YesNo(headingOk));
    return lines;
}

QString CloseSaveFailedText(const std::vector<StagedFiles::Failure>& failed)
{
    QStringList lines;
    for (const StagedFiles::Failure& failure : failed) {
        const QString file = QFileInfo(failure.Path).fileName();
        // A failure with What "Rotas" and Path "/dados/a.dat" gives "- Rotas (a.dat)", followed by
        // a colon and the reason if there is one. Without a What, the file name stands alone.
        QString line = failure.What.isEmpty() ? file : QStringLiteral("%1 (%2)").arg(failure.What, file);
        const QString why = WriteErrorText(failure.Error);
        if (!why.isEmpty())
            line += QStringLiteral(": ") + why;
        lines << QStringLiteral("- ") + line;
    }
    // With no failures listed, the sentence ends in a plain full stop and the list's heading is
    // left out.
    const QString which = lines.isEmpty() ? QStringLiteral(".")
                                          : QStringLiteral(". Não foram gravados:\n") + lines.join(QLatin1Char('\n'));
    return QStringLiteral("A área de trabalho não pôde ser gravada%1\nOs arquivos anteriores foram mantidos: "
                          "a próxima partida abre a última área de trabalho gravada.")
        .arg(which);
}

void CloseStepReached(const char* step)
{
    // Read once, at the first call; a later change of the variable within the process has no
    // effect.
    static const QByteArray paused = qgetenv("VELMORA_CLOSE_PAUSE");
    if (paused.isEmpty() || paused != step)
        return;
    // The log entry and the message must go out before the signal: once stopped, the process runs
    // nothing more until it is continued.
    WriteLog("Fechamento parado em %s", step);
    std::fprintf(stderr, "VELMORA: close paused at %s\n", step);
    std::fflush(stderr);
    std::raise(SIGSTOP);
}

void RunMainWindowClose(MainWindowClosing& window, const CloseChoices& choices)
{
    // May be null. The same pointer is used again near the end to detach the recordings, so no
    // step in between may destroy the active chart window.
    GeoCanvas* view = window.ActiveView();
    CloseStepReached("Summary");
    // The summary comes first because it reads the view, the input and the USB fix, which the
    // later steps stop or free.
    for (const QString& line : CloseSummaryLines(view, window.Input(), window.GarminUsbTicked(), window.GarminUsbFix(),
                                                 choices.DepthOffset))
        window.Log(line);

    CloseStepReached("StopTimers");
    // Stopped before anything is freed, so that no navigation update runs against parts already
    // gone.
    window.StopTimers();
    CloseStepReached("FreeUtmDialog");
    window.FreeUtmDialog();
    // switched off here, once: a queued step could arrive after the windows are gone
    if (window.NightVisionOn() || choices.NightMode) {
        CloseStepReached("SwitchOffNightVision");
        window.SwitchOffNightVision();
    }
    CloseStepReached("StopSharing");
    window.StopSharing();

    // Everything the close writes replaces the old as a whole, and only when
    // every window was saved: the windows' work areas (the last session's)
    // and the object files they name are staged beside the old ones and put
    // in place together, then the auto-load set; a kill or a failed write
    // leaves the old files and the old set for the next start.
    if (choices.RestoreWorkArea) {
        const QString extension = LoadStr(7561);
        StagedFiles staged;
        QStringList saved;
        QStringList failed;
        // Runs from the last window to the first. The object files are shared, so they are
        // requested with one window only: first stays 1 until a save succeeds. With three windows
        // where index 2 fails, index 1 is asked for the objects and index 0 is not. The loop goes
        // on after a failure, so that the user's message can name every file that failed.
        for (int index = window.ChartWindowCount() - 1, first = 1; index >= 0; --index) {
            const QString file = QDir(choices.DataFolder)
                                     .filePath(QStringLiteral("lastSession%1.%2").arg(index).arg(extension));
            CloseStepReached(QStringLiteral("Save%1").arg(index).toLatin1().constData());
            if (window.SaveChartWindow(index, file, first != 0, staged)) {
                first = 0;
                // The staged path is kept, since the final name does not hold the new contents
                // until Commit.
                saved << staged.StagedPath(file);
            } else {
                failed << file;
            }
        }
        CloseStepReached("PublishWorkAreas");
        // what could not be written, and why, before the set is discarded
        std::vector<StagedFiles::Failure> why = staged.Failures();
        // Both tests are needed: failed holds the windows that reported a failure, while
        // AllWritten speaks for the staged files themselves.
        bool published = failed.isEmpty() && staged.AllWritten();
        if (published) {
            // Commit is handed over as a callback, so PublishAutoloadSet determines when the
            // staged files go into place. errno has to be read straight after the call, before
            // another library call can overwrite it.
            published = PublishAutoloadSet(choices.AutoloadFolder, saved, QDateTime::currentDateTime(),
                                           [&staged] { return staged.Commit(); });
            // the commit's own reason, else the one the publishing kept
            const int error = errno;
            if (!published)
                why.push_back({QString(), choices.AutoloadFolder, staged.LastError() ? staged.LastError() : error});
        }
        if (!published) {
            staged.Discard();
            // A window can fail without leaving an entry in staged, for instance when it has no
            // view. Its file is added with error 0 so that it is still named; the none_of test
            // keeps a file already listed from appearing twice.
            for (const QString& file : failed)
                if (std::none_of(why.begin(), why.end(), [&file](const auto& f) { return f.Path == file; }))
                    why.push_back({QString(), file, 0});
            QStringList files;
            for (const StagedFiles::Failure& failure : why)
                files << failure.Path;
            // The log gets full paths, while the user's message shows file names only.
            WriteLog("Área de trabalho não gravada: %s", qUtf8Printable(files.join(QLatin1Char(' '))));
            window.TellUser(CloseSaveFailedText(why));
        }
    } else {
        CloseStepReached("PublishWorkAreas");
        // With restoring switched off, an empty set is published, so no work area from this
        // session is handed on to the next start.
        PublishAutoloadSet(choices.AutoloadFolder, {}, QDateTime::currentDateTime());
    }

    if (choices.StartApp) {
        CloseStepReached("CloseCompanion");
        window.CloseCompanion();
    }
    CloseStepReached("FreePlugins");
    window.FreePlugins();
    const QString working = QDir(choices.ProgramFolder).filePath(QStringLiteral("redov.ini"));
    CloseStepReached("SaveSettings");
    // The working file has to be written before StoreWorkingSettings runs, which is given just the
    // folder that holds it.
    window.SaveSettings(working);
    CloseStepReached("StoreSettings");
    StoreWorkingSettings(choices.ProgramFolder);
    CloseStepReached("FreeToolWindows");
    window.FreeToolWindows();
    CloseStepReached("CloseSockets");
    window.CloseSockets();
    CloseStepReached("ClosePorts");
    window.ClosePorts();
    CloseStepReached("CloseAutoPilot");
    window.CloseAutoPilot();
    CloseStepReached("CloseSimulation");
    window.CloseSimulation();
    CloseStepReached("StopKernel");
    window.StopKernel();
    // The user's recording hangs on a chart window and needs a view to be detached from; without
    // one there is nothing to do here.
    if (view) {
        CloseStepReached("DetachRecordings");
        window.DetachRecordings(*view);
    }
    // the black box records without any chart window too
    window.DetachBlackBox();
}
