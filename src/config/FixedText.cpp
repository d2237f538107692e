/*
 * Cuts a text to its field's character bound, then to its byte buffer, and stores it zero-padded
 * so that a terminator remains.
 */
#include "config/FixedText.h"

#include "platform/Text.h"

#include <algorithm>
#include <string>

std::string BoundedUtf8(std::string_view utf8, std::size_t maxChars)
{
    return TruncateCp1252(utf8.substr(0, utf8.find('\0')), static_cast<qsizetype>(maxChars));
}

bool TextFieldRef::assign(std::string_view utf8) const
{
    const std::string chars = BoundedUtf8(utf8, maxChars_);
    const std::string_view keep = TruncateUtf8(chars, static_cast<qsizetype>(bufferSize_ - 1));
    std::fill(bytes_, bytes_ + bufferSize_, '\0');
    std::copy(keep.begin(), keep.end(), bytes_);
    // A text with a NUL inside also answers false, since what follows the NUL is dropped.
    return keep.size() == utf8.size();
}
