#pragma once
// Writing a whole block to a POSIX file descriptor: write() may take less
// than it is given, or be interrupted by a signal, and both mean "go on".
#include <QtGlobal>

// Writes size bytes at the descriptor's position; returns how many were
// written, less than size when a write failed (errno tells why).
qint64 WriteFully(int fd, const char* data, qint64 size);
