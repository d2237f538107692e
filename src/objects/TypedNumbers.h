#pragma once
// Numbers typed into the object dialogs. A Brazilian user types "0,05" as
// readily as "0.05": either mark is the decimal point. Only finite values read;
// "nan" and "inf" are no numbers here.
#include <QString>

// The number that starts the text (blanks before it skipped), "," or "." as
// its decimal point; false when none starts it or it is not finite.
bool LeadingTypedNumber(const QString& text, double& value);

// The same, refused when negative.
bool LeadingTypedMagnitude(const QString& text, double& value);

// The whole number that starts the text (blanks, a sign, digits), held within
// the range of int; 0 when none starts it.
int LeadingWholeNumber(const QString& text);
