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

QRect AlarmBannerPlace(const QRect& band, const std::vector<QRect>& keepClear, int top)
{
    QRect place = band;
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
    return band;
}
