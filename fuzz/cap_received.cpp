// CAP received parts: the row index file's bytes and the received header text.
#include "charts/Capsource.h"
#include "charts/Noaacapmap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CapRowIndex index;
    CapFileProvider::ParseRowIndex(bytes, index);
    QByteArray text = bytes;
    text.append('\x1A');
    text.append('\0');
    NoaaCapMap chart;
    chart.ParseReceivedHeader(text);
    return 0;
}
