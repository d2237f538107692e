#pragma once
// Numbers as text, the same in every locale: a '.' before the fraction, never a ','. Every
// number of a file, a sentence, a setting or a chart is read and written through these two,
// since the C library's strtod, atof, sscanf and printf's "%f" follow the process locale, which
// Qt sets from the environment (a Brazilian desktop writes "-22,9").
#include <QString>
#include <string>
#include <string_view>

// Reads a number at the start of [first, last): an optional '+' or '-', digits with an optional
// '.' and fraction (either part may be empty, not both), an optional exponent. No blanks, no
// "inf" or "nan". Returns one past the number, or nullptr when none starts at first. A number
// beyond a double's range reads as C's strtod gives it: infinity when too large, 0 when too
// small.
const char* ParseDecimal(const char* first, const char* last, double& value);

// The whole text is one finite number.
bool ParseDecimal(std::string_view text, double& value);

// The value with `decimals` digits after the '.' (0 to 17), as printf's "%.*f" writes it in the
// C locale.
std::string FormatDecimal(double value, int decimals);
QString FormatDecimalText(double value, int decimals);

// A number shown to the user: as FormatDecimalText, with the decimal point of the user's locale
// ("0,050" under pt_BR). Only for what is read on the screen, never for what is stored.
QString DisplayDecimalText(double value, int decimals);
// A text of numbers written with '.' (a coordinate, a distance with its unit) as shown to the
// user: each '.' becomes the decimal point of the user's locale.
QString DisplayDecimalPoint(QString text);
