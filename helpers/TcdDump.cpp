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
#include <tcd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    std::vector<char> path(argv[1], argv[1] + std::strlen(argv[1]) + 1);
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
