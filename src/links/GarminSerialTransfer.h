#pragma once
// The Garmin and eTrex conversations over the serial link:
//   - send: the route list (command 4), then, when that went through, the
//     free waypoints (command 7); a list with nothing in it is not sent;
//   - receive: the routes, then, when they came whole, the waypoints;
//   - track: the track log into the job's track file.
// A conversation succeeds only when every list it asked for came whole (or
// every packet it sent was acknowledged). Received waypoints and routes go
// into the object lists even when the conversation broke off; a track file
// is written only from a whole track log.
#include "links/GarminConversation.h"
#include "links/GarminTransfer.h"

#include <vector>

namespace garmin {

class GarminLink;

class GarminSerialTransfer : public GarminTransfer
{
public:
    void Prepare(const GarminTransferJob& job) override;
    bool Run(const GarminTransferJob& job) override;
    bool Finish(const GarminTransferJob& job, bool success) override;

private:
    bool Send(GarminLink& link, const GarminTransferJob& job);
    bool Receive(GarminLink& link, const GarminTransferJob& job);
    bool ReceiveTrack(GarminLink& link, const GarminTransferJob& job);

    GarminSendPlan plan_;
    GarminReception reception_{false};
    std::vector<TrackPointRecord> track_;
};

} // namespace garmin
