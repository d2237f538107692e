// Route optimisation penalty files of arbitrary bytes: every line read gives a
// penalty that is finite, not negative and within the limit; the file read
// through the solver's own reader (a temporary file) stays within its nodes,
// and a solve over those penalties still visits every node once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "objects/TravellingSalesman.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const GraphPenaltyLine line = GraphProblem::ParsePenaltyLine(text.substr(start, end - start));
        if (line.What != GraphPenaltyLine::None
            && (!std::isfinite(line.Penalty) || line.Penalty < 0.0 || line.Penalty > GraphProblem::MaxPenaltyNm))
            std::abort();
        if (line.What == GraphPenaltyLine::None && (line.From != 0 || line.To != 0 || line.Penalty != 0.0))
            std::abort();
        start = end + 1;
    }

    static QTemporaryDir folder;
    if (!folder.isValid())
        return 0;
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("TSP.PEN.TXT")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TravellingSalesman tsp;
    tsp.SetLogDirectory(folder.path());
    tsp.MaxWindow = 5;
    const int n = 9;
    for (int k = 0; k < n; ++k)
        tsp.AddNode(-23.0 + (k * 7 % 5) / 60.0, -43.0 + (k * 3 % 11) / 60.0);
    if (!tsp.Solve() || tsp.TourCount() != n || tsp.TourNodeAt(0) != 0 || tsp.TourNodeAt(n - 1) != n - 1)
        std::abort();
    for (int k = 0; k < n; ++k)
        if (!(tsp.NodePenalty(k) >= 0.0 && tsp.NodePenalty(k) <= GraphProblem::MaxPenaltyNm))
            std::abort();
    return 0;
}
