#include "shell/AlarmBannerPlace.h"

#include <QFontMetrics>

#include <algorithm>

int AlarmBannerHeight(const QFont& font, int margin)
{
    return QFontMetrics(font).height() + 2 * margin;
}

int FittingPixelSize(QFont font, const QString& text, int width, int largest, int smallest)
{
    for (int pixels = largest; pixels > smallest; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return pixels;
    }
    return smallest;
}

namespace {

// The band lifted above the lowest obstacle it meets until none; invalid
// when that would take it above top.
QRect Lifted(QRect place, const std::vector<QRect>& keepClear, int top)
{
    // Each step lifts the band above the lowest obstacle it meets: the bottoms
    // only rise, so the walk ends.
    while (place.top() >= top) {
        const QRect* lowest = nullptr;
        for (const QRect& r : keepClear)
            if (r.isValid() && r.intersects(place) && (!lowest || r.top() > lowest->top()))
                lowest = &r;
        if (!lowest)
            return place;
        place.moveBottom(lowest->top() - 1);
    }
    return {};
}

} // namespace

QRect AlarmBannerPlace(const QRect& band, const std::vector<QRect>& keepClear, int top)
{
    if (const QRect place = Lifted(band, keepClear, top); place.isValid())
        return place;
    // A column of windows down a side of the area (the instruments) leaves no
    // height clear: the band gives way beside what it meets at that side.
    QRect narrowed = band;
    for (const QRect& r : keepClear) {
        if (!r.isValid() || !r.intersects(narrowed))
            continue;
        // what reaches a side is cut off; the rest the band rises above
        if (r.right() >= narrowed.right())
            narrowed.setRight(r.left() - 1);
        else if (r.left() <= narrowed.left())
            narrowed.setLeft(r.right() + 1);
    }
    // too narrow for a line of text: where it was
    if (narrowed.width() < band.width() / 2)
        return band;
    const QRect place = Lifted(narrowed, keepClear, top);
    return place.isValid() ? place : band;
}
