/*
 * Splits a line into typed fields in one pass, without failing: unknown keys and pieces without
 * "=" are skipped, and a bad number is left absent. ExtItfTimeText then joins the raw date and
 * time texts for display.
 */
#include "links/ExtItfFields.h"

#include "platform/Numbers.h"

#include <algorithm>

namespace {

std::optional<double> ReadNumber(std::string_view text)
{
    double value = 0;
    if (text.empty() || !ParseDecimal(text, value))
        return std::nullopt;
    return value;
}

// True for an empty text too, so the caller checks the length first.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

ExtItfFields ExtItfFields::Parse(std::string_view line)
{
    ExtItfFields f;
    // each key only once: a repeated key keeps its first value
    unsigned seen = 0;
    auto text = [&](unsigned bit, std::string& out, std::string_view value) {
        if (seen & bit)
            return;
        // The key is marked before its value is judged, so in "LAT=x,LAT=10" the latitude stays
        // absent.
        seen |= bit;
        out.assign(value.substr(0, kMaxValue));
    };
    auto number = [&](unsigned bit, std::optional<double>& out, std::string_view value) {
        if (seen & bit)
            return;
        seen |= bit;
        out = ReadNumber(value.substr(0, kMaxValue));
    };
    while (!line.empty()) {
        const std::size_t comma = line.find(',');
        const std::string_view field = line.substr(0, comma);
        // The view shrinks past each comma and becomes empty after the last field, which ends the
        // loop. There is no quoting, so a value cannot contain a comma.
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = field.substr(0, eq);
        // Only the first "=" separates: "NOME=a=b" gives the name "a=b".
        const std::string_view value = field.substr(eq + 1);
        // Keys are compared exactly, with no change of case or trimming of spaces, so " LAT" is
        // not LAT.
        if (key == "CMDO") text(1u << 0, f.Command, value);
        else if (key == "OBJ") text(1u << 1, f.Object, value);
        else if (key == "NOME") text(1u << 2, f.Name, value);
        else if (key == "DATA") text(1u << 3, f.Date, value);
        else if (key == "HORA") text(1u << 4, f.Time, value);
        else if (key == "GPSVALID") text(1u << 5, f.GpsValid, value);
        else if (key == "SOG") number(1u << 6, f.Speed, value);
        else if (key == "RAD") number(1u << 7, f.Radius, value);
        else if (key == "LAT") number(1u << 8, f.Latitude, value);
        else if (key == "DLAT") number(1u << 9, f.DeltaLatitude, value);
        else if (key == "LON") number(1u << 10, f.Longitude, value);
        else if (key == "DLON") number(1u << 11, f.DeltaLongitude, value);
        else if (key == "COG") number(1u << 12, f.Course, value);
        else if (key == "DECLMAG") number(1u << 13, f.Variation, value);
        else if (key == "NUM") number(1u << 14, f.Number, value);
    }
    return f;
}

std::string ExtItfTimeText(std::string_view date, std::string_view time)
{
    // "31122024" and "235959" give "31/12/2024 23:59:59"; any other length or a non-digit gives an
    // empty text, which Target takes as no time.
    if (date.size() != 8 || time.size() != 6 || !AllDigits(date) || !AllDigits(time))
        return {};
    std::string out;
    // 10 characters of date, a space and 8 of time.
    out.reserve(19);
    out.append(date.substr(0, 2)).append("/").append(date.substr(2, 2)).append("/").append(date.substr(4, 4));
    out.append(" ");
    out.append(time.substr(0, 2)).append(":").append(time.substr(2, 2)).append(":").append(time.substr(4, 2));
    return out;
}
