// The TCD reader's printed text: any bytes either make a tide cell whose
// every index the predictor may follow, or are refused.
#include "vector/TideCell.h"
#include "vector/TidePrediction.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto cell = ParseTideCell(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!cell || cell->Stations.empty())
        return 0;
    S57TideDate start;
    start.Year = cell->FirstYear;
    start.Month = 12;
    start.Day = 31;
    std::vector<S57TideValue> values;
    TideError error = TideError::None;
    PredictTides(*cell, cell->Stations[0], start, NextDay(start), 60, values, error);
    NearestTideStation(*cell, 0, 0, 10800);
    return 0;
}
