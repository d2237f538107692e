#include "platform/MemoryPolicy.h"

#include <malloc.h>

namespace {

// Above a full-screen picture's tiles at every decimation (a 1600 x 1600
// tile in 32 bits is 10 MiB), so that none of them is mapped on its own.
constexpr int kOwnMappingFrom = 32 * 1024 * 1024;
// The free heap kept before any is given back: a few renders' worth.
constexpr int kGiveBackPast = 256 * 1024 * 1024;

} // namespace

void KeepFreedMemoryForReuse()
{
    mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
    mallopt(M_TRIM_THRESHOLD, kGiveBackPast);
}
