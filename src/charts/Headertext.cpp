/*
 * Splits a header text into logical records by reading one physical line ahead. A line that
 * continues the record is taken in; any other is left at the cursor and read again as the start of
 * the next record.
 */
#include "charts/Headertext.h"

#include "charts/Map.h"

#include <cstring>
#include <string>

namespace {
constexpr int RecordChars = 1023;
} // namespace

bool ForEachHeaderRecord(Map& reader, const char* text, const std::function<void(const char*)>& fn)
{
    if (!text)
        return false;
    const char* cursor = text;
    char line[RecordChars + 2];
    char next[RecordChars + 2];
    std::string record;
    bool have = reader.ReadHeaderLine(cursor, line, sizeof line);
    while (have) {
        record = line;
        for (;;) {
            // Only a continuation moves cursor past what this copy has read.
            const char* peek = cursor;
            have = reader.ReadHeaderLine(peek, next, sizeof next);
            if (!have || std::strlen(next) <= 4 || std::strncmp(next, "    ", 4) != 0)
                break;
            record += ',';
            record += next + 4;
            cursor = peek;
        }
        // Cut after joining, so continuations past the limit are dropped.
        if (record.size() > RecordChars)
            record.resize(RecordChars);
        fn(record.c_str());
        if (have)
            have = reader.ReadHeaderLine(cursor, line, sizeof line);
    }
    return true;
}
