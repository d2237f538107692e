// Every sentence parser on every line of the input, then the input object's
// dispatch of each recognised line (AIS and route assembly, own-ship AIS
// decoding, the sentence a Furuno PFEC carries), as the read thread hands
// them over. A line without CR LF gets one. An input is its first few lines:
// the seeds are the real logs cut into short pieces, so each run is cheap.
#include "FuzzLines.h"
#include "links/Nmea.h"
#include "links/Nmeaparsers.h"
#include "links/Sentence.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void RunParsers(std::string_view text)
{
    RmcValues rmc;
    ParseRmcText(text, rmc);
    GllValues gll;
    ParseGllText(text, gll);
    GgaValues gga;
    ParseGgaText(text, gga);
    VtgValues vtg;
    ParseVtgText(text, vtg);
    double value = 0;
    ParseDbtText(text, value);
    ParseHeadingText(text, value);
    DptValues dpt;
    ParseDptText(text, dpt);
    TtmValues ttm;
    if (ParseTtmText(text, ttm)) {
        TtmOffset offset;
        TtmOffsetFrom(ttm, 89.95, 10.0, offset);
        TtmOffsetFrom(ttm, -45.0, std::nullopt, offset);
    }
    VdmFragment vdm;
    ParseVdmText(text, vdm);
    WplValues wpl;
    ParseWplText(text, wpl);
    RteValues rte;
    ParseRteText(text, rte);
    RtcValues rtc;
    ParseRtcText(text, rtc);
    std::string inner;
    ParsePfecText(text, inner);
}

// A longer input costs no more than its first lines.
constexpr int MaxLines = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    Nmea nmea;
    nmea.Subscribe(NMEA_DATA);
    nmea.SetHandler([&nmea](int, const SentenceEvent&) { return static_cast<int>(nmea.VdmPayload.size()); });
    std::size_t from = 0;
    for (int n = 0; n < MaxLines && from < all.size(); ++n) {
        std::string line = fuzzlines::NextLine(all, from);
        RunParsers(line);
        nmea.UseVDO = (n & 1) != 0;
        if (fuzzlines::HandOver(nmea, line))
            nmea.FeedSentence(line);
    }
    std::string rmc;
    nmea.GetLastRmc(rmc);
    nmea.ParseBlock(std::string(all.substr(0, from)));
    return 0;
}
