#pragma once
// The Garmin and eTrex conversations the transfer dialog runs over the port
// it opened: sending the waypoints and routes, receiving them, receiving the
// track log into a file. The dialog calls them through this interface; the
// serial Garmin link provides the real one.
#include <QString>

class QIODevice;

struct GarminTransferJob
{
    int mode = 0;          // TransferMode
    int kind = 0;          // GPS_GARMIN or GPS_ETREX (any kind receives)
    int port = -1;         // the open serial device
    QString trackFile;     // the file a track reception writes
    QIODevice* capture = nullptr;  // raw received bytes go here when set
};

class GarminTransfer
{
public:
    virtual ~GarminTransfer() = default;
    // True when the transfer succeeded.
    virtual bool Run(const GarminTransferJob& job) = 0;
};

// Stands in until the serial Garmin link is part of the program: it sends
// and receives nothing, logs that, and reports failure, so that the dialog
// never announces a transfer that did not happen.
class GarminTransferUnavailable : public GarminTransfer
{
public:
    bool Run(const GarminTransferJob& job) override;
};
