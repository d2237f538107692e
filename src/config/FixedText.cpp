#include "config/FixedText.h"

#include <algorithm>

std::size_t FixedTextCut(std::string_view utf8, std::size_t maxChars, std::size_t maxBytes)
{
    const std::size_t length = std::min(utf8.find('\0'), utf8.size());
    // A character is a byte that is not a UTF-8 continuation byte with the
    // continuation bytes after it; cutting only between characters never
    // splits a sequence.
    std::size_t end = 0;
    std::size_t chars = 0;
    while (end < length && chars < maxChars) {
        std::size_t next = end + 1;
        while (next < length && (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80)
            ++next;
        if (next > maxBytes)
            break;
        end = next;
        ++chars;
    }
    return end;
}

bool TextFieldRef::assign(std::string_view utf8) const
{
    const std::size_t keep = FixedTextCut(utf8, maxChars_, bufferSize_ - 1);
    std::fill(bytes_, bytes_ + bufferSize_, '\0');
    std::copy_n(utf8.data(), keep, bytes_);
    return keep == utf8.size();
}
