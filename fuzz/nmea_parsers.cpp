// Every sentence parser on every line of the input, then the input object's
// dispatch of each recognised line (AIS and route assembly, own-ship AIS
// decoding, the sentence a Furuno PFEC carries), as the read thread hands
// them over. A line without CR LF gets one.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    Nmea nmea;
    nmea.Subscribe(NMEA_DATA);
    nmea.SetHandler([&nmea](int, const SentenceEvent&) { return static_cast<int>(nmea.VdmPayload.size()); });
    std::size_t from = 0;
    while (from < all.size()) {
        std::size_t end = all.find('\n', from);
        end = end == std::string_view::npos ? all.size() : end + 1;
        std::string line(all.substr(from, end - from));
        from = end;
        RunParsers(line);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        line += "\r\n";
        const LineRecognition r = RecogniseLine(line);
        if (r.verdict != LineVerdict::Sentence)
            continue;
        SentenceEvent event;
        event.kind = r.kind;
        event.text = line.substr(r.textStart);
        nmea.UseVDO = (line.size() & 1) != 0;
        nmea.OnPortMessage(NMEA_DATA, event);
        nmea.FeedSentence(line);
    }
    std::string rmc;
    nmea.GetLastRmc(rmc);
    nmea.ParseBlock(std::string(all));
    return 0;
}
