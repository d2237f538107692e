#pragma once
// Received lines for the sentence targets: an input's first lines, each
// handed to the input object as a port hands it over.
#include <cstddef>
#include <string>
#include <string_view>

#include "links/Nmea.h"
#include "links/Sentence.h"

namespace fuzzlines {

// The next line of all from `from` (its line end kept), moving `from` past it.
inline std::string NextLine(std::string_view all, std::size_t& from)
{
    std::size_t end = all.find('\n', from);
    end = end == std::string_view::npos ? all.size() : end + 1;
    std::string line(all.substr(from, end - from));
    from = end;
    return line;
}

// The line with a CR LF of its own, recognised and dispatched as the port
// does; false (nothing dispatched) when it is no sentence.
inline bool HandOver(Nmea& nmea, std::string& line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    line += "\r\n";
    const LineRecognition r = RecogniseLine(line);
    if (r.verdict != LineVerdict::Sentence)
        return false;
    SentenceEvent event;
    event.kind = r.kind;
    event.text = line.substr(r.textStart);
    event.portName = "COM1";
    nmea.OnPortMessage(NMEA_DATA, event);
    return true;
}

} // namespace fuzzlines
