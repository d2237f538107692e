/*
 * Holds one serial conversation with the unit, sending or receiving according to the job's mode.
 * Prepare fills plan_ from the object lists, Run talks to the unit using only plan_, reception_
 * and track_, and Finish moves what came in to the lists or the track file. Those three members
 * carry the data between the calls, so the calls must come in that order for one job.
 */
#include "links/GarminSerialTransfer.h"

#include "links/GarminLink.h"
#include "links/GarminTrackFile.h"
#include "links/TransferRules.h"
#include "objects/ObjectLists.h"
#include "objects/Track.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <QIODevice>

namespace garmin {
namespace {

const char* ListResultText(GarminLink::ListResult r)
{
    switch (r) {
    case GarminLink::ListResult::Complete:
        return "completa";
    case GarminLink::ListResult::NoAnswer:
        return "sem resposta ao comando";
    case GarminLink::ListResult::Incomplete:
        return "incompleta";
    case GarminLink::ListResult::RefusedRecord:
        return "com registro recusado";
    }
    return "";
}

// Reduces a list's result to a yes or no: only Complete passes, and the other results are logged
// under the list's name, so callers can chain lists with &&.
bool Whole(GarminLink::ListResult r, const char* what)
{
    if (r != GarminLink::ListResult::Complete)
        WriteLog("Garmin: lista de %s %s", what, ListResultText(r));
    return r == GarminLink::ListResult::Complete;
}

} // namespace

void GarminSerialTransfer::Prepare(const GarminTransferJob& job)
{
    // Cleared in every mode, so a plan left from an earlier send does not stay behind a reception.
    plan_ = {};
    if (job.mode == TRANSFER_SEND)
        plan_ = BuildSendPlan(WaypointList, RouteList, job.kind == GPS_ETREX, LocalNow());
}

bool GarminSerialTransfer::Run(const GarminTransferJob& job)
{
    GarminLink link(job.port);
    link.SetStopFlag(job.stop);
    // The lambda copies the device pointer, not the device, which must therefore stay open for as
    // long as link exists.
    if (job.capture)
        link.SetCapture([device = job.capture](const std::uint8_t* bytes, std::size_t count) {
            device->write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count));
        });
    switch (job.mode) {
    case TRANSFER_SEND:
        return Send(link, job);
    case TRANSFER_RECEIVE:
        return Receive(link, job);
    case TRANSFER_RECEIVE_TRACK:
        return ReceiveTrack(link, job);
    default:
        return false;
    }
}

bool GarminSerialTransfer::Send(GarminLink& link, const GarminTransferJob& job)
{
    const int total = static_cast<int>(plan_.routes.size() + plan_.waypoints.size());
    // Captured by reference, so changing it between the lists makes the progress run on over both.
    // With 10 route entries and 5 waypoints, a sent of 3 in the second list is reported as 13 of
    // 15.
    int before = 0;
    const auto progress = [&](int sent, int) {
        if (job.progress)
            job.progress(before + sent, total);
    };
    if (!plan_.routes.empty() && !link.SendList(kCmdRoutes, plan_.routes, progress)) {
        WriteLog("Garmin: envio das rotas falhou");
        return false;
    }
    before = static_cast<int>(plan_.routes.size());
    if (!plan_.waypoints.empty() && !link.SendList(kCmdWaypoints, plan_.waypoints, progress)) {
        WriteLog("Garmin: envio dos waypoints falhou");
        return false;
    }
    return true;
}

bool GarminSerialTransfer::Receive(GarminLink& link, const GarminTransferJob& job)
{
    // Starts from an empty reception, so records of an earlier job cannot mix with these.
    reception_ = GarminReception(job.kind == GPS_ETREX);
    const auto take = [this](const GarminPacket& p) { return reception_.TakeRecord(p); };
    const auto progress = [&job](int done, int total) {
        if (job.progress)
            job.progress(done, total);
    };
    return Whole(link.ReceiveList(kCmdRoutes, take, progress), "rotas")
        && Whole(link.ReceiveList(kCmdWaypoints, take, progress), "waypoints");
}

bool GarminSerialTransfer::ReceiveTrack(GarminLink& link, const GarminTransferJob& job)
{
    track_.clear();
    const auto take = [this](const GarminPacket& p) {
        if (p.id != kPidTrackPoint)
            return true;  // track headers and the like carry no point
        // A track point that does not parse is refused by returning false, not skipped, so a track
        // with a gap is not taken for a whole one.
        const std::optional<TrackPointRecord> point = ParseTrackPointRecord(p.data);
        if (point)
            track_.push_back(*point);
        return point.has_value();
    };
    const auto progress = [&job](int done, int total) {
        if (job.progress)
            job.progress(done, total);
    };
    return Whole(link.ReceiveList(kCmdTrackLog, take, progress), "rastro");
}

bool GarminSerialTransfer::Finish(const GarminTransferJob& job, bool success)
{
    switch (job.mode) {
    case TRANSFER_RECEIVE:
        reception_.Apply(WaypointList, RouteList);
        // Emptied once applied, so another Finish would not put the same records into the lists
        // again.
        reception_ = GarminReception(false);
        return success;
    case TRANSFER_RECEIVE_TRACK: {
        std::vector<TrackPointRecord> points;
        // The swap leaves track_ empty on each of the return paths below.
        points.swap(track_);
        if (!success)
            return false;
        // A whole log without points counts as success, and the track file is left alone.
        if (points.empty()) {
            WriteLog("Garmin: o rastro recebido não tem pontos");
            return true;
        }
        if (!WriteTrackFile(job.trackFile, points))
            return false;
        // The track belongs to this function until Append returns 1. When loading fails, || skips
        // Append, so the delete below meets a track that was not offered to the list.
        auto* track = new Track;
        if (!track->LoadFromFile(job.trackFile) || TrackList.Append(track) != 1) {
            WriteLog("Garmin: o rastro %s não pôde ser carregado", job.trackFile.toUtf8().constData());
            delete track;
            return false;
        }
        return true;
    }
    default:
        return success;
    }
}

} // namespace garmin
