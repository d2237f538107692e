#pragma once
// The sharing clients' dispatcher: at each tick it hands a few received
// sentences to the NMEA input or, in relay mode, to this installation's own
// send queue. A received sentence equal to one this installation sent in the
// last ten seconds is its own coming back and is dropped.
//
// Position sentences (RMC, GGA, GLL, VTG) from the network move the fix only
// when the GPS port is "TCPIP"; so with a serial GPS a shared feed neither
// moves the ship nor clears its fix when it falls silent.
#include "links/ShareQueues.h"

#include <cstdint>
#include <string>

class Nmea;

class ShareDispatcher
{
public:
    static constexpr int kDefaultPerTick = 20;
    static constexpr std::int64_t kSilenceMs = 10000;

    ShareDispatcher(ShareSentenceQueue& received, ShareEchoFilter& echo) : received_(received), echo_(echo) {}

    // Where sentences go; any may be absent (null, or relay without a server).
    struct Targets {
        Nmea* Input = nullptr;
        std::string GpsSerialPort;
        bool RelayOnly = false;
        ShareSentenceQueue* SendQueue = nullptr;  // null while the server does not listen
    };

    // The GPS port setting that makes the network the GPS.
    static bool IsNetworkGps(const std::string& port);

    // One tick: at most perTick sentences. Returns how many were taken.
    int DispatchReceived(const Targets& targets, int perTick, std::int64_t now);

    std::int64_t LastDispatchTick = 0;
    std::uint64_t Echoes = 0;

private:
    ShareSentenceQueue& received_;
    ShareEchoFilter& echo_;
};
