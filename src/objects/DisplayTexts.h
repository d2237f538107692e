#pragma once
// Distances and courses as the object dialogs show them: the distance in the
// user's unit with its decimals and label, the course with the magnetic
// declination and the course reference.
#include <QString>

// "12,345 M" under pt_BR: nautical miles times the distance factor, with the
// decimal mark of the user's locale.
QString DisplayDistanceText(double nm);
// The same with '.', for texts that put in a mark of their own choosing.
QString PointDistanceText(double nm);
// A typed distance in the user's unit back to nautical miles: the whole entry
// ("0,2", "0.2 M" with the unit's label) divided by the distance factor; false
// for anything else, a non-finite number or a factor that is not positive.
bool TypedDistanceNm(const QString& text, double& nm);
// "010° T": trunc(course + declination + 360) mod 360; "N/A" when not finite.
QString DisplayCourseText(double degrees);
