#pragma once
// One line of the companion program's protocol: comma-separated fields, each
// a key, "=" and a value. Keys are matched whole ("LAT" never matches
// "DLAT"); the first field with a key wins; values are cut at 255 bytes.
// Numbers are read only when the whole value is a finite number, so an absent
// or garbled value is told apart from 0.
#include <optional>
#include <string>
#include <string_view>

struct ExtItfFields
{
    static constexpr std::size_t kMaxValue = 255;

    std::string Command;  // CMDO
    std::string Object;   // OBJ
    std::string Name;     // NOME
    std::string Date;     // DATA, ddmmyyyy
    std::string Time;     // HORA, hhmmss
    std::string GpsValid = "A";  // GPSVALID; "A" when absent
    std::optional<double> Speed, Radius, Latitude, DeltaLatitude, Longitude, DeltaLongitude, Course,
        Variation;
    std::optional<double> Number;  // NUM

    static ExtItfFields Parse(std::string_view line);
};

// "dd/mm/yyyy hh:mm:ss" from DATA and HORA, empty unless they hold exactly 8
// and 6 digits.
std::string ExtItfTimeText(std::string_view date, std::string_view time);
