#pragma once
// Where the alarm banner goes and how large its letters are: the banner must
// show its whole text on any screen and leave every instrument value and
// button it would lie over in sight.
#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

// The banner's height for its font: a line of the font and the text box's
// margins.
int AlarmBannerHeight(const QFont& font, int margin);

// The largest pixel size from largest down to smallest at which text fits in
// width pixels on one line; smallest when none does.
int FittingPixelSize(QFont font, const QString& text, int width, int largest, int smallest);

// The banner's band moved up, as little as it takes, until it lies over none
// of the rectangles to keep clear, without rising above top. Where no height
// is clear (a column of windows down a side), the band first gives way beside
// what reaches one of its sides, keeping at least half its width; where still no place is
// clear, the band where it was.
QRect AlarmBannerPlace(const QRect& band, const std::vector<QRect>& keepClear, int top);
