#pragma once
// Header texts held in memory (a NOS chart's text header, a CAP chart's
// received header): lines read with the chart's ReadHeaderLine, each joined
// with its continuation lines (longer than 4 characters and beginning with
// four blanks, appended after a comma without the blanks).
#include <functional>

class Map;

// Calls fn with every logical record of text (terminated by 0x1A and NUL), its
// first 1023 characters. False when there is no text.
bool ForEachHeaderRecord(Map& reader, const char* text, const std::function<void(const char*)>& fn);
