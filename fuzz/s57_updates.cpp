// S-57 update sets on any bytes: a base cell and two update files (the
// input's parts, cut at "#~#" lines) whose identification fields hold any
// edition and update number; the check that they follow the base answers
// without reading out of bounds or overflowing a number.
#include "FuzzFiles.h"

#include "vector/S57DataSetId.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<QByteArray> parts = fuzzfiles::Parts(data, size, 3);
    const QString base = fuzzfiles::Put(QStringLiteral("CELL.000"), parts[0]);
    if (base.isEmpty() || fuzzfiles::Put(QStringLiteral("CELL.001"), parts[1]).isEmpty()
        || fuzzfiles::Put(QStringLiteral("CELL.002"), parts[2]).isEmpty())
        return 0;
    S57DataSetId id;
    ReadS57DataSetId(data, size, id);
    const std::string unfit = S57UpdatesUnfit(base.toStdString(), 2);
    // a base without identification is never fit
    if (!ReadS57DataSetId(base.toStdString(), id) && unfit.empty())
        __builtin_trap();
    return 0;
}
