// Header records and text lines of arbitrary bytes, through small buffers and
// capacities, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <vector>

#include "FuzzFiles.h"
#include "geo/Bufferedfile.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the buffer size and the caller's capacity.
    const int bufferSize = 1 + data[0] % 64;
    const int capacity = 1 + data[1];
    // a chart header's few kilobytes; through 1-byte buffers more only costs time
    static const fuzzfiles::MemoryFile input("header_record");
    if (!input.Write(data + 2, std::min<size_t>(size - 2, 16384)))
        return 0;
    BufferedFile file(bufferSize);
    if (!file.Open(input.Path().c_str(), true))
        return 0;
    std::vector<char> text(static_cast<size_t>(capacity));
    while (file.ReadHeaderLine(text.data(), capacity) != 0) {
    }
    file.Seek(0);
    while (file.ReadLine(text.data(), capacity) != 0) {
    }
    file.Seek(0);
    while (file.ReadLineMax(text.data(), capacity - 1) != 0) {
    }
    return 0;
}
