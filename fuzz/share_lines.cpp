// The sharing connection's splitter fed in pieces whose sizes the input's
// first bytes choose: every sentence it gives starts with "$" or "!", holds
// no line end and fits a sentence event; nothing waits beyond the line limit.
#include "links/Sentence.h"
#include "links/ShareLineSplitter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // a few kilobytes hold many sentences and more than the line limit
    size = std::min<std::size_t>(size, 8193);
    const std::size_t piece = 1 + data[0] % 64;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ShareLineSplitter splitter;
    std::vector<std::string> whole, pieces;
    splitter.Append(text, whole);
    ShareLineSplitter cut;
    for (std::size_t at = 0; at < text.size(); at += piece)
        cut.Append(text.substr(at, piece), pieces);
    // however the text arrives, the same sentences come out
    if (whole != pieces)
        std::abort();
    for (const std::string& s : whole) {
        if (s.empty() || (s[0] != '$' && s[0] != '!') || s.find_first_of("\r\n") != std::string::npos
            || s.size() + 2 > kMaxSentenceText + 3)
            std::abort();
    }
    if (splitter.Pending() > ShareLineSplitter::kMaxLine)
        std::abort();
    return 0;
}
