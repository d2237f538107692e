#include "platform/MemoryPolicy.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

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

void GrowHeapInLargePages(std::size_t bytes)
{
    // blocks below the mapping threshold, so that they come from the heap
    constexpr std::size_t kBlock = kOwnMappingFrom / 2;
    constexpr std::uintptr_t kLargePage = 2u << 20;
    std::vector<void*> blocks;
    std::uintptr_t low = UINTPTR_MAX, high = 0;
    for (std::size_t taken = 0; taken < bytes; taken += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block)
            break;
        blocks.push_back(block);
        const auto start = reinterpret_cast<std::uintptr_t>(block);
        low = std::min(low, start);
        high = std::max(high, start + kBlock);
    }
    // The blocks follow one another on the heap: advised as one span, the
    // large pages across their joins are advised too. A system without
    // large pages refuses the advice and keeps small ones.
    const std::uintptr_t first = (low + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = high & ~(kLargePage - 1);
    if (!blocks.empty() && end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    for (void* block : blocks)
        std::free(block);
}
