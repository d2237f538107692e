/*
 * Reads the number at the start of a dialog text; the floating-point readers leave the caller's
 * value untouched on failure, while the whole-number reader has no failure result.
 */
#include "objects/TypedNumbers.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

bool LeadingTypedNumber(const QString& text, double& value)
{
    std::string bytes = text.trimmed().toStdString();
    // Only the first mark can be the decimal point of the leading number.
    const auto comma = bytes.find(',');
    // Without a point, find gives npos, which is above any index, so "0,05" becomes "0.05"; in
    // "1.5,2" the point comes first and the comma stays.
    if (comma != std::string::npos && bytes.find('.') > comma)
        bytes[comma] = '.';
    double read = 0.0;
    if (!ParseDecimal(bytes.data(), bytes.data() + bytes.size(), read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool LeadingTypedMagnitude(const QString& text, double& value)
{
    double read = 0.0;
    if (!LeadingTypedNumber(text, read) || read < 0.0)
        return false;
    value = read + 0.0; // no "-0"
    return true;
}

int LeadingWholeNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    constexpr long long limit = 1LL << 32; // beyond int either way
    // Capping after each digit keeps the next value * 10 far inside long long, however many digits
    // follow.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(limit, value * 10 + (text[i].unicode() - u'0'));
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
