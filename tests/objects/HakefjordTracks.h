#pragma once
// Tracks of the Hakefjord sailing log as the user's recorder keeps them: every
// whole-second RMC fix offered, one record each `interval` seconds (0: every
// fix). Null when the log is absent.
#include "shell/Globals.h"
#include "shell/RmcFixes.h"
#include "TestSupport.h"
#include "objects/Track.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

inline std::unique_ptr<Track> RecordHakefjord(const QTemporaryDir& folder, int interval)
{
    const QString nmea = ::testsupport::DataDir(QStringLiteral("nmea/raw"));
    const QString log = QDir(nmea).filePath(QStringLiteral("Hakefjord.log"));
    if (nmea.isEmpty() || !QFile::exists(log))
        return nullptr;
    const std::vector<RmcFix> fixes = RmcFixes(log, "GP", true);
    auto track = std::make_unique<Track>(folder.filePath(QStringLiteral("Hakefjord%1.trk").arg(interval)));
    track->SetTimeInterval(interval);
    track->SetCourseDelta(0);
    track->SetDistanceDelta(0);
    track->SetAndLogic(interval == 0); // all rules off with AND: every fix
    track->SetMaxRecords(1000000);
    TrackRecorder.Attach(track.get());
    for (const RmcFix& f : fixes)
        TrackRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                  " ");
    TrackRecorder.Detach();
    track->CloseFile();
    return track;
}
