#pragma once

#include <cstddef>

// How the C library's allocator keeps freed memory in this process. By
// default every block of 128 KiB or more is mapped on its own and unmapped
// when freed, and the heap's free top is given back past 128 KiB. A chart
// render takes and frees tiles and pictures of several megabytes, so each
// cold render paid for page faults and kernel zero-fill of fresh pages again;
// kept, the next render reuses them. Called once at the start, before the
// first chart is drawn (by the program and by the benchmarks alike).
void KeepFreedMemoryForReuse();

// Grows the heap by bytes whose pages the system may back with large pages,
// and leaves them free for what follows. A start takes tens of megabytes of
// heap for windows, fonts and the first chart pictures; faulted in a small
// page at a time that is thousands of faults, each dear on a virtual
// machine. Call once, after KeepFreedMemoryForReuse (which keeps the grown
// heap from being given back) and before the windows are made.
void GrowHeapInLargePages(std::size_t bytes);
