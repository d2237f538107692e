// velmora-tcd: prints the harmonic tide stations and the constituent tables of
// one TCD file as lines of text. libtcd aborts the process on a damaged file;
// running it here keeps the program alive, which reads our output instead.
//
// Output (fields separated by tabs, numbers in the C form):
//   VELMORA-TCD 1
//   Y <first year> <years>
//   C <constituents>
//   c <name> <speed deg/h> <years equilibrium arguments, space separated> <years node factors>
//   S <name> <latitude> <longitude> <meridian hhmm> <m|ft> <datum offset> <pairs "index amplitude epoch" separated by ';'>
//   E <stations printed>
// Only reference stations that give water levels (feet or metres) are printed.
//
// The library sizes its tables from the file's header and believes it: a
// header that claims 2^31 bytes of anything would have it allocate and read
// that much. The header's numbers are checked against the file before the
// library sees it, and the process runs under a memory limit besides.
#include <tcd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Number(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Single-precision fields are written in their own shortest form.
std::string Number(float value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Number(long long value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Tabs and line ends would break the fields; the names keep their other bytes.
std::string Field(const char* text, std::size_t limit)
{
    std::string out;
    for (std::size_t i = 0; i < limit && text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out.push_back(c < 0x20 ? ' ' : static_cast<char>(c));
    }
    return out;
}

void Put(const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

// Debian's whole-world file takes a few MB: the largest file read.
constexpr long long kMaxFileBytes = 64LL << 20;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_TCD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_TCD_SANITIZED 1
#endif

void LimitMemory()
{
#ifndef VELMORA_TCD_SANITIZED
    // the library's tables of the largest file, and room to spare
    constexpr rlim_t memoryLimit = 512ULL << 20;
    const rlimit limit{memoryLimit, memoryLimit};
    setrlimit(RLIMIT_AS, &limit);
#endif
    // under the sanitizer the limit is left off: it reserves terabytes of
    // address space for its shadow
}

// The "[KEY] = value" lines of the ASCII header, up to its end mark.
bool ReadHeader(int fd, std::map<std::string, std::string>& fields)
{
    std::string text(16384, '\0');
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(text.size())) {
        const ssize_t n = read(fd, text.data() + got, text.size() - static_cast<std::size_t>(got));
        if (n <= 0)
            break;
        got += n;
    }
    text.resize(static_cast<std::size_t>(got));
    const std::size_t end = text.find("[END OF ASCII HEADER DATA]");
    if (end == std::string::npos)
        return false;
    std::string_view rest(text.data(), end);
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        const std::size_t close = line.find("] = ");
        if (line.empty() || line.front() != '[' || close == std::string_view::npos)
            continue;
        fields[std::string(line.substr(1, close - 1))] = std::string(line.substr(close + 4));
    }
    return true;
}

bool Unsigned(const std::map<std::string, std::string>& fields, const std::string& key, unsigned long long& value)
{
    const auto it = fields.find(key);
    if (it == fields.end())
        return false;
    const std::string& text = it->second;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc();
}

bool EndsWith(const std::string& text, std::string_view tail)
{
    return text.size() >= tail.size() && std::string_view(text).substr(text.size() - tail.size()) == tail;
}

// Every count and size the header gives fits the file, every field width
// fits 32 bits, and the constituent tables the library makes fit the file.
bool HeaderFits(const std::map<std::string, std::string>& fields, unsigned long long fileSize)
{
    unsigned long long headerSize = 0, records = 0, years = 0, constituents = 0, end = 0;
    if (!Unsigned(fields, "HEADER SIZE", headerSize) || !Unsigned(fields, "NUMBER OF RECORDS", records)
        || !Unsigned(fields, "NUMBER OF YEARS", years) || !Unsigned(fields, "CONSTITUENTS", constituents)
        || !Unsigned(fields, "END OF FILE", end))
        return false;
    if (headerSize > fileSize || records > fileSize || end > fileSize || constituents > MAX_CONSTITUENTS
        || years > 10000)
        return false;
    for (const auto& [key, text] : fields) {
        unsigned long long value = 0;
        const bool number = Unsigned(fields, key, value);
        if (EndsWith(key, " BITS") && (!number || value > 32))
            return false;
        if ((EndsWith(key, " TYPES") || EndsWith(key, " SIZE") || key == "TZFILES" || key == "COUNTRIES")
            && (!number || value > fileSize))
            return false;
        if (EndsWith(key, " TYPES")) {
            unsigned long long size = 0;
            const std::string name = key.substr(0, key.size() - 6);
            if (Unsigned(fields, name + " SIZE", size) && value * size > fileSize)
                return false;
        }
    }
    // the file holds an equilibrium argument and a node factor per
    // constituent and year
    unsigned long long equilibriumBits = 0, nodeBits = 0;
    return Unsigned(fields, "EQUILIBRIUM BITS", equilibriumBits) && Unsigned(fields, "NODE BITS", nodeBits)
           && constituents * years * (equilibriumBits + nodeBits) / 8 <= fileSize;
}

// Only a regular file of at most kMaxFileBytes with a header that fits it:
// a FIFO is refused at once rather than waited on.
bool FileFits(const char* path)
{
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::map<std::string, std::string> fields;
    const bool fits = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes
                      && ReadHeader(fd, fields)
                      && HeaderFits(fields, static_cast<unsigned long long>(st.st_size));
    close(fd);
    return fits;
}

} // namespace

// The library keeps its tables to the end of the process; a leak report under
// the sanitizer build would turn a good read into a failed one.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: velmora-tcd <file.tcd>\n", stderr);
        return 2;
    }
    LimitMemory();
    std::vector<char> path(argv[1], argv[1] + std::strlen(argv[1]) + 1);
    if (!FileFits(path.data())) {
        std::fputs("not a tide file of a size that fits its header\n", stderr);
        return 1;
    }
    if (!open_tide_db(path.data())) {
        std::fputs("cannot open\n", stderr);
        return 1;
    }
    const DB_HEADER_PUBLIC header = get_tide_db_header();
    if (header.constituents > MAX_CONSTITUENTS) {
        close_tide_db();
        return 1;
    }
    const int years = static_cast<int>(header.number_of_years);
    Put("VELMORA-TCD 1");
    Put("Y\t" + Number(static_cast<long long>(header.start_year)) + "\t" +
        Number(static_cast<long long>(years)));
    Put("C\t" + Number(static_cast<long long>(header.constituents)));
    for (int c = 0; c < static_cast<int>(header.constituents); ++c) {
        std::string line = "c\t" + Field(get_constituent(c), ONELINER_LENGTH) + "\t" +
                           Number(get_speed(c)) + "\t";
        for (int y = 0; y < years; ++y)
            line += (y ? " " : "") + Number(get_equilibrium(c, y));
        line += "\t";
        for (int y = 0; y < years; ++y)
            line += (y ? " " : "") + Number(get_node_factor(c, y));
        Put(line);
    }
    // The library reads a file cut short as records of zeros: every record
    // the header counts must be a station, and all of them must fit the file.
    std::FILE* file = std::fopen(path.data(), "rb");
    long long fileSize = -1;
    if (file && std::fseek(file, 0, SEEK_END) == 0)
        fileSize = std::ftell(file);
    if (file)
        std::fclose(file);
    unsigned long long recordBytes = 0;
    for (int n = 0; n < static_cast<int>(header.number_of_records); ++n) {
        TIDE_STATION_HEADER station;
        if (!get_partial_tide_record(n, &station) || station.record_size == 0 ||
            (station.record_type != REFERENCE_STATION &&
             station.record_type != SUBORDINATE_STATION)) {
            close_tide_db();
            return 1;
        }
        recordBytes += station.record_size;
    }
    if (fileSize < 0 || recordBytes > static_cast<unsigned long long>(fileSize)) {
        close_tide_db();
        return 1;
    }
    long long printed = 0;
    static TIDE_RECORD record;
    for (int n = 0; n < static_cast<int>(header.number_of_records); ++n) {
        TIDE_STATION_HEADER station;
        if (!get_partial_tide_record(n, &station) || station.record_type != REFERENCE_STATION)
            continue;
        if (read_tide_record(n, &record) != n) {
            close_tide_db();
            return 1;
        }
        const std::string units = Field(get_level_units(record.level_units), ONELINER_LENGTH);
        const char* unit = units == "feet" ? "ft" : units == "meters" ? "m" : nullptr;
        if (!unit)
            continue;   // currents in knots
        std::string line = "S\t" + Field(record.header.name, ONELINER_LENGTH) + "\t" +
                           Number(record.header.latitude) + "\t" + Number(record.header.longitude) +
                           "\t" + Number(static_cast<long long>(record.zone_offset)) + "\t" + unit +
                           "\t" + Number(record.datum_offset) + "\t";
        bool first = true;
        for (int c = 0; c < static_cast<int>(header.constituents); ++c) {
            if (record.amplitude[c] == 0.0f)
                continue;
            line += (first ? "" : ";") + Number(static_cast<long long>(c)) + " " +
                    Number(record.amplitude[c]) + " " +
                    Number(record.epoch[c]);
            first = false;
        }
        Put(line);
        ++printed;
    }
    Put("E\t" + Number(printed));
    close_tide_db();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
