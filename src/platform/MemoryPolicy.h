#pragma once
// How the C library's allocator keeps freed memory in this process. By
// default every block of 128 KiB or more is mapped on its own and unmapped
// when freed, and the heap's free top is given back past 128 KiB. A chart
// render takes and frees tiles and pictures of several megabytes, so each
// cold render paid for page faults and kernel zero-fill of fresh pages again;
// kept, the next render reuses them. Called once at the start, before the
// first chart is drawn (by the program and by the benchmarks alike).
void KeepFreedMemoryForReuse();
