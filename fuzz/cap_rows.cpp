// A CAP chart with its received parts, as the chart window opens one: the
// plain header of the .cap file, the received header (.cah) and the received
// row index with its row heads (.cai) beside it, then the rows decoded from
// the heads and the rest of each row in the file, through the thumbnail and
// image windows. Input: the three files' bytes, cut by "#~#" lines (see
// FuzzFiles.h). Seeds (corpus/cap_rows): charts written by the chart tests'
// CAP fixture (tests/charts/ChartFixtures.cpp, WriteCapChart).
#include <cstddef>
#include <cstdint>

#include "FuzzChart.h"
#include "FuzzFiles.h"
#include "charts/Noaacapmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzzfiles::Parts(data, size, 3);
    const QString cap = fuzzfiles::Put(QStringLiteral("chart.cap"), parts[0]);
    if (cap.isEmpty() || fuzzfiles::Put(QStringLiteral("chart.cah"), parts[1]).isEmpty()
        || fuzzfiles::Put(QStringLiteral("chart.cai"), parts[2]).isEmpty())
        return 0;
    NoaaCapMap chart;
    if (!chart.Load(cap.toUtf8().constData()))
        return 0;
    fuzzchart::ReadWindows(chart, 2);
    return 0;
}
