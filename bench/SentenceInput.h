#pragma once
// Sentences through the program's input path, for benchmarks that time it:
// recognition of each line, the input object's parsing, and every complete
// AIS message decoded as the main window decodes it.
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "traffic/Ais.h"

#include <string>
#include <vector>

namespace bench {

// One pass of the lines (each ended by CR LF) through recognition and the
// input object; the number of sentences handed over.
inline std::size_t Dispatch(Nmea& nmea, const std::vector<std::string>& lines)
{
    std::size_t events = 0;
    SentenceEvent event;
    for (const std::string& line : lines) {
        const LineRecognition r = RecogniseLine(line);
        if (r.verdict != LineVerdict::Sentence)
            continue;
        event.kind = r.kind;
        event.text.assign(line, r.textStart);
        nmea.OnPortMessage(NMEA_DATA, event);
        ++events;
    }
    return events;
}

// Decodes every complete AIS message the input object hands its owner, as
// the main window does; counts those that decode.
inline void DecodeAisForOwner(Nmea& nmea, std::size_t& decoded)
{
    nmea.Subscribe(NMEA_DATA);
    nmea.SetHandler([&nmea, &decoded](int, const SentenceEvent& e) {
        if (e.kind == KIND_VDM
            && Ais::DecodeMessage(nmea.VdmPayload.data(), static_cast<int>(nmea.VdmPayload.size()),
                                  nmea.VdmFillBits))
            ++decoded;
        return 1;
    });
}

} // namespace bench
