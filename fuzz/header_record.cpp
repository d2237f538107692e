// Header records and text lines of arbitrary bytes, through small buffers and
// capacities, never read or write out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "geo/Bufferedfile.h"

namespace {

std::string TempPath()
{
    static const std::string path = "/tmp/velmora_fuzz_header_" + std::to_string(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes choose the buffer size and the caller's capacity.
    const int bufferSize = 1 + data[0] % 64;
    const int capacity = 1 + data[1];
    const std::string path = TempPath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 2, 1, size - 2, f);
        std::fclose(f);
    } else {
        return 0;
    }
    BufferedFile file(bufferSize);
    if (!file.Open(path.c_str(), true))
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
