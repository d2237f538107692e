// A whole KAP file of arbitrary bytes, as the chart window opens one: the
// header loaded, its own sizes and depth driving the row decoder through the
// thumbnail and image windows at the corners, the middle and a decimation.
// Seeds: the small real charts of the test data, whole.
#include <cstddef>
#include <cstdint>

#include "FuzzChart.h"
#include "FuzzFiles.h"
#include "charts/Noaamap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzfiles::MemoryFile input("kap_file");
    if (!input.Write(data, size))
        return 0;
    NoaaMap chart;
    if (!chart.Load(input.Path().c_str()))
        return 0;
    fuzzchart::ReadWindows(chart, 3);
    return 0;
}
