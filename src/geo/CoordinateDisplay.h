#pragma once
// A coordinate as the user reads it on the screen: the display text with the
// decimal point of the user's locale ("23°30,000' S" under pt_BR). Format
// stays the text that readouts (which choose their own mark) and files use.
#include "geo/Geopoint.h"
#include "platform/Numbers.h"

template <CoordinateAxis Axis>
QString DisplayCoordinate(const Coordinate<Axis>& coordinate, int decimals, bool shortForm = false)
{
    return DisplayDecimalPoint(coordinate.Format(decimals, shortForm));
}
