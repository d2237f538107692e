#include "objects/TypedNumbers.h"

#include "platform/Numbers.h"

#include <cmath>
#include <string>

bool LeadingTypedNumber(const QString& text, double& value)
{
    std::string bytes = text.trimmed().toStdString();
    // Only the first mark can be the decimal point of the leading number.
    const auto comma = bytes.find(',');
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
