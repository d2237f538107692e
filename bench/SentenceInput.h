#pragma once
// Sentences through the program's input path, for benchmarks that time it:
// the read thread's work on each completed line (recognition, the latest
// sentence of its kind), the input object's parsing, and every complete AIS
// message decoded as the main window decodes it; and gpsd's gpsdecode doing
// the same decoding on the same file.
#include "PeerRatio.h"
#include "links/Nmea.h"
#include "links/Rthread.h"
#include "links/Sentence.h"
#include "traffic/Ais.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace bench {

// What the read thread does with one completed line (ended by LF), then the
// input object on the user-interface thread; false when it is no sentence.
inline bool TakeLine(Nmea& nmea, const std::string& line, SentenceEvent& event)
{
    const LineRecognition r = ReadThread::EventOfLine(line, event);
    if (r.verdict != LineVerdict::Sentence)
        return false;
    LatestSentence.Store(r.kind, event.text);
    nmea.OnPortMessage(NMEA_DATA, event);
    return true;
}

// One pass of the lines (each ended by CR LF) through the input path; the
// number of sentences handed over.
inline std::size_t Dispatch(Nmea& nmea, const std::vector<std::string>& lines)
{
    std::size_t events = 0;
    SentenceEvent event;
    for (const std::string& line : lines)
        events += TakeLine(nmea, line, event);
    return events;
}

// The file read as the read thread reads a port, a block of 4096 bytes at a
// time, each line completed and taken as the thread takes it; the number of
// sentences handed over, or -1 when the file cannot be read.
inline long DispatchFile(Nmea& nmea, const std::string& path, const std::string& portName = std::string())
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char buffer[4096];
    std::string line;
    SentenceEvent event;
    event.portName = portName;
    long events = 0;
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            line.push_back(buffer[i]);
            if (buffer[i] == '\n') {
                events += TakeLine(nmea, line, event);
                line.clear();
            } else if (line.size() >= ReadThread::kLineCapacity - 2) {
                line.clear();
            }
        }
    }
    ::close(fd);
    return n < 0 ? -1 : events;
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

// gpsdecode on the file, a process per pass, timed as TimeUserCpu times ours.
// It decodes every message as ours does and writes nothing: its type filter,
// set to a type no message has, drops each decoded message before it would
// be formatted as JSON, which ours never does.
inline void RunGpsdecode(benchmark::State& state, const QString& path, std::int64_t items)
{
    RunToolUserTime(state, "gpsdecode", "gpsd-clients", {"-t", "0"}, path, items);
}

// gpsdecode's start, on an empty input, to take from its figures.
inline void RunGpsdecodeStart(benchmark::State& state)
{
    RunGpsdecode(state, QStringLiteral("/dev/null"), 1);
}

} // namespace bench
