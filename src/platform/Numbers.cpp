#include "platform/Numbers.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// For a number from_chars found out of range: whether it is too large rather than too small,
// from the decimal magnitude of its first significant digit.
bool TooLarge(const char* first, const char* last)
{
    long long magnitude = 0; // digits before the point after leading zeros, or -zeros after it
    bool significant = false;
    const char* s = first;
    for (; s < last && IsDigit(*s); ++s) {
        if (*s != '0')
            significant = true;
        if (significant)
            ++magnitude;
    }
    if (s < last && *s == '.') {
        for (++s; s < last && IsDigit(*s); ++s) {
            if (significant)
                continue;
            if (*s != '0')
                significant = true;
            else
                --magnitude;
        }
    }
    long long exponent = 0;
    if (s < last && (*s == 'e' || *s == 'E')) {
        ++s;
        const bool negative = s < last && *s == '-';
        if (s < last && (*s == '-' || *s == '+'))
            ++s;
        for (; s < last && IsDigit(*s); ++s)
            exponent = std::min(exponent * 10 + (*s - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

} // namespace

const char* ParseDecimal(const char* first, const char* last, double& value)
{
    if (!first || !last || first >= last)
        return nullptr;
    const char* s = first;
    const bool negative = *s == '-';
    if (*s == '+' || *s == '-')
        ++s;
    // a digit, or a point followed by a digit: this keeps out a second sign, blanks, "inf", "nan"
    if (s == last || !(IsDigit(*s) || (*s == '.' && s + 1 < last && IsDigit(s[1]))))
        return nullptr;
    double v = 0;
    const auto r = std::from_chars(s, last, v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument || r.ptr == s)
        return nullptr;
    if (r.ec == std::errc::result_out_of_range)
        v = TooLarge(s, r.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
    value = negative ? -v : v;
    return r.ptr;
}

bool ParseDecimal(std::string_view text, double& value)
{
    double v = 0;
    const char* last = text.data() + text.size();
    if (ParseDecimal(text.data(), last, v) != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string FormatDecimal(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 17);
    // the widest fixed text of a double: 309 digits before the point, the sign, the point
    std::array<char, 400> buffer;
    auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                           decimals);
    if (r.ec != std::errc())
        return std::string();
    return std::string(buffer.data(), r.ptr);
}

QString FormatDecimalText(double value, int decimals)
{
    const std::string text = FormatDecimal(value, decimals);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString DisplayDecimalText(double value, int decimals)
{
    return DisplayDecimalPoint(FormatDecimalText(value, decimals));
}

QString DisplayDecimalPoint(QString text)
{
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}
