/*
 * Moves sentences from the received queue to the NMEA input or the relay queue, a bounded number
 * per tick. Each one passes the echo filter first, so in relay mode a sentence this installation
 * sent is not sent round again.
 */
#include "links/ShareDispatcher.h"

#include "links/Nmea.h"
#include "links/Sentence.h"

#include <QString>

#include <algorithm>

bool ShareDispatcher::IsNetworkGps(const std::string& port)
{
    return QString::fromStdString(port).compare(QStringLiteral("TCPIP"), Qt::CaseInsensitive) == 0;
}

namespace {

bool IsPositionSentence(const std::string& sentence)
{
    std::string_view address(sentence);
    const std::size_t start = address.find_first_of("$!");
    if (start != std::string_view::npos)
        address.remove_prefix(start + 1);
    // For "$GPRMC,1" the start mark went above and the cut at the comma leaves "GPRMC".
    address = address.substr(0, address.find_first_of(",*"));
    switch (KindOfAddress(address)) {
    case KIND_RMC: case KIND_GGA: case KIND_GLL: case KIND_VTG:
        return true;
    default:
        return false;
    }
}

} // namespace

int ShareDispatcher::DispatchReceived(const Targets& targets, int perTick, std::int64_t now)
{
    const bool networkGps = IsNetworkGps(targets.GpsSerialPort);
    // A negative perTick becomes 0 before the cast, which would otherwise make it a huge count.
    const int n = static_cast<int>(std::min(received_.Size(), static_cast<std::size_t>(std::max(perTick, 0))));
    if (n > 0) {
        // Silence is measured from here; restarting the time when the fix is cleared spaces any
        // further clearing by kSilenceMs.
        LastDispatchTick = now;
    } else if (targets.Input && networkGps && targets.Input->FixValid && now - LastDispatchTick > kSilenceMs) {
        // the network is the GPS and it fell silent
        LastDispatchTick = now;
        targets.Input->FixValid = false;
    }
    for (int i = 0; i < n; ++i) {
        const std::string sentence = received_.TakeFirst();
        if (echo_.IsEcho(sentence, now)) {
            ++Echoes;
            continue;
        }
        if (targets.RelayOnly) {
            if (targets.SendQueue)
                targets.SendQueue->Add(sentence);
        } else if (targets.Input && (networkGps || !IsPositionSentence(sentence))) {
            targets.Input->FeedSentence(sentence);
        }
    }
    return n;
}
