#pragma once
// The end of the process, once everything of the program's own is closed and
// stored. Qt 6.4's sound backend frees its connections to the sound server at
// exit without holding its main loop's lock, while that loop's thread still
// runs: now and then PulseAudio's client library aborts on its own assertion
// after the program has already finished. Ending here leaves the libraries'
// teardown to the kernel.
[[noreturn]] void EndProcess(int code);
