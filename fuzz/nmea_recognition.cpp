// Recognition of received lines: the input is cut into lines as a port
// delivers them, each recognised and, when it is a sentence, split into
// fields.
#include "links/Sentence.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t from = 0;
    while (from < all.size()) {
        std::size_t end = all.find('\n', from);
        end = end == std::string_view::npos ? all.size() : end + 1;
        const std::string_view line = all.substr(from, end - from);
        from = end;
        const LineRecognition r = RecogniseLine(line);
        if (r.verdict != LineVerdict::Sentence)
            continue;
        if (r.textStart > line.size() || line.size() - r.textStart > kMaxSentenceText)
            __builtin_trap();
        const NmeaFields fields(line.substr(r.textStart));
        for (std::size_t i = 0; i <= fields.count(); ++i)
            (void)fields[i];
    }
    return 0;
}
