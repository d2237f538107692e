// Fuzz target of the AIS payload decoder: random payloads and lengths, and
// the payload fields of the sentences of real feeds.
#include "traffic/Ais.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void DecodeAllWays(const std::string& payload, int fillBits)
{
    const int length = static_cast<int>(payload.size());
    Ais::DecodeMessage(payload.c_str(), length, fillBits);
    // A length beyond the text meets its terminating NUL.
    Ais::DecodeMessage(payload.c_str(), length + 1, fillBits);
    if (length > 0)
        Ais::DecodeMessage(payload.c_str(), length - 1, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The whole input as one payload; its length picks the fill bits.
    DecodeAllWays(input, static_cast<int>(size % 7));

    // Each line as a sentence ("!AIVDM,1,1,,A,<payload>,<fill>*hh"): its
    // payload field with its fill bits, or else the line itself.
    std::size_t from = 0;
    while (from < input.size()) {
        std::size_t end = input.find('\n', from);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(from, end - from);
        from = end + 1;
        std::size_t field = 0;
        std::size_t at = 0;
        while (field < 5 && (at = line.find(',', at)) != std::string::npos) {
            ++at;
            ++field;
        }
        if (field == 5) {
            const std::size_t stop = line.find(',', at);
            const std::string payload = line.substr(at, stop == std::string::npos ? std::string::npos : stop - at);
            const int fill = stop != std::string::npos && stop + 1 < line.size() ? line[stop + 1] - '0' : 0;
            DecodeAllWays(payload, fill);
        } else {
            DecodeAllWays(line, 0);
        }
    }
    return 0;
}
