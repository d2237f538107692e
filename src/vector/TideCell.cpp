/*
 * Parses the text form of a tide file into a cell, strictly line by line: header, years,
 * constituent count, constituents, stations and a closing count. The order matters, since the
 * years set how many values each constituent must carry and the constituents bound the indexes
 * that stations may use. Fields are views into the caller's text until they are converted or
 * copied. The first mismatch gives up the whole cell, so the caller gets a complete one or null
 * with a short reason.
 */
#include "vector/TideCell.h"

#include <cmath>
#include <limits>

#include "platform/Numbers.h"

namespace {

// Years a file may hold: libtcd's own files span 1700-2100.
constexpr int MaxYears = 1000;
// Bounds both the stations accepted and the count the closing line may state.
constexpr std::size_t MaxStations = 100000;
constexpr std::size_t MaxConstituents = 255;

// Keeps empty parts, so two tabs in a row still hold a field's place, and empty text gives one
// empty part. The result therefore always has a first element. The views are valid only as long as
// the text is.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool Integer(std::string_view text, long long low, long long high, long long& value)
{
    // Twelve characters at most keep the sum below far from overflowing a long long.
    if (text.empty() || text.size() > 12)
        return false;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative)
        i = 1;
    // A lone minus sign is no number.
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    // The value is written even when it is out of range, so callers must heed the result.
    return value >= low && value <= high;
}

bool Real(std::string_view text, double& value)
{
    // Infinities and NaN are refused, since they would spread through later sums.
    return ParseDecimal(text, value) && std::isfinite(value);
}

bool Reals(std::string_view text, int count, std::vector<double>& values)
{
    const auto parts = Split(text, ' ');
    // An exact match: a doubled space makes an extra empty part and so fails here. Values may be
    // half filled after a later failure.
    if (static_cast<int>(parts.size()) != count)
        return false;
    values.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!Real(parts[i], values[i]))
            return false;
    return true;
}

// Hands out the text's lines one at a time. A line counts only with its newline, so text cut off
// in the middle of a line is noticed.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // The next whole line; false at the end or on a last line without its end.
    bool Next(std::string_view& line)
    {
        const std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos)
            return false;
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        return true;
    }
    // True only when nothing follows the last line taken.
    bool AtEnd() const { return at_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Returns false so that a check can report and leave in one statement; a null error pointer is
// allowed.
bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

std::shared_ptr<const TideCell> Refuse(std::string* error, const std::string& why)
{
    Fail(error, why);
    return nullptr;
}

// Fills one station from its tab-separated fields. It needs the cell's constituents complete, and
// may leave the station partly filled when it fails.
bool Station(const std::vector<std::string_view>& f, const TideCell& cell, TideStation& s,
             std::string* error)
{
    if (f.size() != 8)
        return Fail(error, "station fields");
    s.Name = QString::fromLatin1(f[1].data(), static_cast<qsizetype>(f[1].size()));
    long long zone = 0;
    if (!Real(f[2], s.Latitude) || std::fabs(s.Latitude) > 90 || !Real(f[3], s.Longitude) ||
        std::fabs(s.Longitude) > 360 || !Integer(f[4], -4096, 4095, zone) ||
        !Real(f[6], s.Datum))
        return Fail(error, "station numbers");
    // The zone packs hours and minutes as hhmm, and division truncates towards zero, so both parts
    // keep the sign: -330 gives -3 and -30, or -3.5 hours.
    const long long hours = zone / 100, minutes = zone % 100;
    // Refuses values such as 175, whose last two digits are no minutes.
    if (minutes <= -60 || minutes >= 60)
        return Fail(error, "station meridian");
    s.ZoneHours = static_cast<double>(hours) + static_cast<double>(minutes) / 60.0;
    if (f[5] == "m")
        s.ToMetres = 1.0;
    else if (f[5] == "ft")
        s.ToMetres = 0.3048;
    else
        return Fail(error, "station units");
    // A station without constants is valid. Split would turn the empty field into one empty item,
    // which the loop would refuse.
    if (f[7].empty())
        return true;
    for (const std::string_view item : Split(f[7], ';')) {
        const auto parts = Split(item, ' ');
        long long index = 0;
        TideStationConstant k;
        if (parts.size() != 3 ||
            !Integer(parts[0], 0, static_cast<long long>(cell.Constituents.size()) - 1, index) ||
            !Real(parts[1], k.Amplitude) || !Real(parts[2], k.Epoch))
            return Fail(error, "station constant");
        k.Constituent = static_cast<int>(index);
        s.Constants.push_back(k);
    }
    return true;
}

} // namespace

std::shared_ptr<const TideCell> ParseTideCell(std::string_view text, std::string* error)
{
    auto cell = std::make_shared<TideCell>();
    Lines lines(text);
    std::string_view line;
    if (!lines.Next(line) || line != "VELMORA-TCD 1")
        return Refuse(error, "no reader header");

    long long first = 0, years = 0, constituents = 0;
    std::vector<std::string_view> f;
    // The field count is tested first, so the later tests can index f without a check.
    if (!lines.Next(line) || (f = Split(line, '\t')).size() != 3 || f[0] != "Y" ||
        !Integer(f[1], -100000, 100000, first) || !Integer(f[2], 1, MaxYears, years))
        return Refuse(error, "years");
    cell->FirstYear = static_cast<int>(first);
    cell->Years = static_cast<int>(years);
    if (!lines.Next(line) || (f = Split(line, '\t')).size() != 2 || f[0] != "C" ||
        !Integer(f[1], 0, MaxConstituents, constituents))
        return Refuse(error, "constituent count");
    for (long long c = 0; c < constituents; ++c) {
        TideConstituent k;
        if (!lines.Next(line) || (f = Split(line, '\t')).size() != 5 || f[0] != "c" ||
            !Real(f[2], k.Speed) || !Reals(f[3], cell->Years, k.Equilibrium) ||
            !Reals(f[4], cell->Years, k.NodeFactor))
            return Refuse(error, "constituent " + std::to_string(c));
        k.Name = std::string(f[1]);
        cell->Constituents.push_back(std::move(k));
    }
    // Left only through the closing line or a refusal, so text that ends early can't pass as a
    // cell.
    while (true) {
        if (!lines.Next(line))
            return Refuse(error, "cut short");
        f = Split(line, '\t');
        if (f[0] == "E") {
            long long count = 0;
            // The stated count must equal the stations read and nothing may follow, which catches
            // lost lines and joined files.
            if (f.size() != 2 || !Integer(f[1], 0, MaxStations, count) ||
                static_cast<std::size_t>(count) != cell->Stations.size() || !lines.AtEnd())
                return Refuse(error, "station count");
            return cell;
        }
        if (f[0] != "S" || cell->Stations.size() >= MaxStations)
            return Refuse(error, "unknown line");
        TideStation station;
        if (!Station(f, *cell, station, error))
            return nullptr;
        cell->Stations.push_back(std::move(station));
    }
}
