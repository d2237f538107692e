#pragma once
// The Garmin and eTrex conversations the transfer dialog runs over the port
// it opened: sending the waypoints and routes, receiving them, receiving the
// track log into a file. The dialog calls them through this interface; the
// serial Garmin link provides the real one.
//
// A transfer runs in three steps: Prepare on the dialog's thread takes what
// a send needs from the object lists, Run on a worker that owns the port
// holds the conversation (it never touches the object lists), and Finish,
// back on the dialog's thread, puts what was received into the lists or the
// track file.
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;

struct GarminTransferJob
{
    int mode = 0;          // TransferMode
    int kind = 0;          // GPS_GARMIN or GPS_ETREX (any kind receives)
    int port = -1;         // the open serial device
    QString trackFile;     // the file a track reception writes
    QIODevice* capture = nullptr;  // raw received bytes go here when set
    const std::atomic<bool>* stop = nullptr;  // set: the worker ends the conversation
    // (done, total) as the conversation goes; called on the worker.
    std::function<void(int, int)> progress;
};

class GarminTransfer
{
public:
    virtual ~GarminTransfer() = default;
    virtual void Prepare(const GarminTransferJob&) {}
    // True when the conversation succeeded.
    virtual bool Run(const GarminTransferJob& job) = 0;
    // The transfer's result, given the conversation's.
    virtual bool Finish(const GarminTransferJob&, bool success) { return success; }
};
