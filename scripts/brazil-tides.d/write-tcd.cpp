// Writes a TCD file with libtcd's own writing calls: the constituents of the K
// lines and the reference stations of the S lines (the format export.mjs
// prints).
// libtcd writes the time of writing into the header (and its checksum); the
// time given in seconds since 1970 stands for it, so that the same input
// writes the same bytes.
// usage: write-tcd <stations text> <seconds> <output.tcd>
#include <tcd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// This is the value the replaced time() hands out. It stays 0 until main sets it, so it has to be
// set before the first libtcd call or the header would carry 1970.
time_t Now = 0;

} // namespace

// Takes the place of the C library's clock for libtcd's calls.
extern "C" time_t time(time_t* out) noexcept
{
    // As with the C library's own function, the caller may pass null and use only the returned
    // value.
    if (out)
        *out = Now;
    return Now;
}

namespace {

// Ends the process with status 1 and undoes nothing: a failure in the station loop leaves the
// output file that was already begun on disk.
[[noreturn]] void Die(const std::string& why)
{
    std::fprintf(stderr, "write-tcd: %s\n", why.c_str());
    std::exit(1);
}

// Cuts text at each separator and keeps empty parts in the middle. std::getline drops an empty
// part at the very end, so that one is added back: "a;" gives "a" and "". Thanks to this an S line
// with an empty last field still counts ten fields.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// The whole text has to be one finite number: for "12x" strtod stops at the x and *end is not
// zero, and a value too large for a double comes back infinite. Either case ends the program.
double Number(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(value))
        Die("not a number: " + text);
    return value;
}

// size is the whole target array including the terminating zero, so a name of size - 1 bytes is
// the longest that fits. A longer one ends the program rather than being cut.
void Copy(char* to, const std::string& from, std::size_t size)
{
    if (from.size() >= size)
        Die("too long: " + from);
    std::memcpy(to, from.c_str(), from.size() + 1);
}

struct Constituent {
    std::string name;
    double speed = 0;
    // Both hold one value per year, in year order from the first year of the Y line.
    std::vector<float> equilibrium, nodeFactor;
};

} // namespace

// Reads the whole input first, then creates the database with its constituents, and adds the
// stations last.
int main(int argc, char** argv)
{
    if (argc != 4)
        Die("usage: write-tcd <stations text> <seconds> <output.tcd>");
    Now = static_cast<time_t>(Number(argv[2]));
    std::vector<Constituent> table;
    long long firstYear = 0, years = 0;
    std::ifstream in(argv[1]);
    std::string line;
    std::vector<std::vector<std::string>> stations;
    while (std::getline(in, line)) {
        const auto f = Split(line, '\t');
        if (f[0] == "Y") {
            if (f.size() != 3)
                Die("years line");
            // The Y line has to stand before the K lines, because their value counts are compared
            // with years, which is 0 until then.
            firstYear = static_cast<long long>(Number(f[1]));
            years = static_cast<long long>(Number(f[2]));
            if (years < 1 || years > 1000)
                Die("years");
        } else if (f[0] == "K") {
            if (f.size() != 5)
                Die("constituent line");
            Constituent k{f[1], Number(f[2]), {}, {}};
            for (const auto& v : Split(f[3], ' '))
                k.equilibrium.push_back(static_cast<float>(Number(v)));
            for (const auto& v : Split(f[4], ' '))
                k.nodeFactor.push_back(static_cast<float>(Number(v)));
            if (static_cast<long long>(k.equilibrium.size()) != years ||
                static_cast<long long>(k.nodeFactor.size()) != years)
                Die("years of " + k.name);
            table.push_back(std::move(k));
        } else if (f[0] == "S") {
            if (f.size() != 10)
                Die("station line");
            // Stations are only collected here: their constants name constituents, which get their
            // numbers once the table is complete.
            stations.push_back(f);
        } else {
            Die("unknown line");
        }
    }
    if (table.empty() || table.size() > MAX_CONSTITUENTS)
        Die("too many constituents");

    // libtcd takes arrays of pointers. These point into the elements of table, so table must not
    // grow or move before create_tide_db returns.
    std::vector<char*> names;
    std::vector<double> speeds;
    std::vector<float*> equilibrium, nodeFactor;
    std::map<std::string, int> index;
    for (auto& k : table) {
        // A constituent's number is its position in table, the same order in which libtcd receives
        // the names and speeds. If a name comes twice, the later position is used.
        index[k.name] = static_cast<int>(names.size());
        names.push_back(k.name.data());
        speeds.push_back(k.speed);
        equilibrium.push_back(k.equilibrium.data());
        nodeFactor.push_back(k.nodeFactor.data());
    }
    std::vector<char> out(argv[3], argv[3] + std::strlen(argv[3]) + 1);
    if (!create_tide_db(out.data(), static_cast<NV_U_INT32>(table.size()), names.data(), speeds.data(),
                        static_cast<NV_INT32>(firstYear), static_cast<NV_U_INT32>(years), equilibrium.data(), nodeFactor.data()))
        Die("cannot create " + std::string(argv[3]));

    DB_HEADER_PUBLIC db = get_tide_db_header();
    static TIDE_RECORD record;
    for (const auto& f : stations) {
        // The record is reused, so the previous station's values are wiped. Constituents the
        // station does not list thus keep amplitude 0.
        std::memset(&record, 0, sizeof record);
        record.header.record_type = REFERENCE_STATION;
        record.header.reference_station = -1;
        Copy(record.header.name, f[1], sizeof record.header.name);
        record.header.latitude = Number(f[2]);
        record.header.longitude = Number(f[3]);
        // The lookup calls take a writable char pointer, hence the local string copies here and
        // below. Each returns the number of the text in the file's own table, adding it if it is
        // new.
        std::string zone = f[4];
        record.header.tzfile = static_cast<NV_INT16>(find_or_add_tzfile(zone.data(), &db));
        std::string country = "Brazil";
        record.country = static_cast<NV_INT16>(find_or_add_country(country.data(), &db));
        Copy(record.source, "TICON-4 (Neaps tide database)", sizeof record.source);
        std::string restriction = "CC BY 4.0";
        record.restriction = static_cast<NV_U_BYTE>(find_or_add_restriction(restriction.data(), &db));
        Copy(record.comments, f[8], sizeof record.comments);
        Copy(record.notes,
             "Heights are above the chart datum named by the station's datum field; the "
             "constants' phases are Greenwich lags (meridian 0), times are UTC.",
             sizeof record.notes);
        Copy(record.station_id_context, "Neaps", sizeof record.station_id_context);
        Copy(record.station_id, f[7], sizeof record.station_id);
        std::string meters = "meters";
        record.level_units = static_cast<NV_U_BYTE>(find_level_units(meters.data()));
        record.direction_units = static_cast<NV_U_BYTE>(find_dir_units(const_cast<char*>("degrees true")));
        record.datum_offset = static_cast<NV_FLOAT32>(Number(f[5]));
        std::string datum = f[6];
        record.datum = static_cast<NV_INT16>(find_or_add_datum(datum.data(), &db));
        // Zero matches the phases, which are relative to Greenwich.
        record.zone_offset = 0;
        record.confidence = 10;
        // Each part is a constituent name, an amplitude and a phase: "M2 1.2 110" puts 1.2 and 110
        // at the number of M2. An empty list leaves all amplitudes at 0.
        for (const auto& pair : Split(f[9], ';')) {
            const auto p = Split(pair, ' ');
            if (p.size() != 3 || !index.count(p[0]))
                Die("constant " + pair);
            const int c = index[p[0]];
            record.amplitude[c] = static_cast<NV_FLOAT32>(Number(p[1]));
            record.epoch[c] = static_cast<NV_FLOAT32>(Number(p[2]));
        }
        if (!add_tide_record(&record, &db))
            Die("cannot add " + f[1]);
    }
    close_tide_db();
    return 0;
}
