// A NOS chart of arbitrary bytes with its calibration file beside it: the
// chart loaded as the chart window opens one (header text, trailer, row
// index, the .GEO calibration), then the thumbnail and image windows; and
// the calibration read alone into a chart record. Input: the .nos bytes and
// the .GEO bytes, cut by a "#~#" line (see FuzzFiles.h). Seeds
// (corpus/softchart_map): charts written by the chart tests' fixture
// (tests/charts/ChartFixtures.cpp, WriteNosChart).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzChart.h"
#include "FuzzFiles.h"
#include "charts/Softchartmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzzfiles::Parts(data, size, 2);
    const QString nos = fuzzfiles::Put(QStringLiteral("carta.nos"), parts[0]);
    if (nos.isEmpty() || fuzzfiles::Put(QStringLiteral("carta.GEO"), parts[1]).isEmpty())
        return 0;
    const QByteArray path = nos.toUtf8();
    Map record;
    std::vector<ReferencePoint> refs;
    ReadNosCalibration(record, path.constData(), &refs);
    SoftChartMap chart;
    if (!chart.Load(path.constData()))
        return 0;
    fuzzchart::ReadWindows(chart, 2);
    return 0;
}
