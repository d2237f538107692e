/*
 * Estimates the width a window needs for its title; the font overload measures the text in bold
 * and leaves the sum to the other.
 */
#include "platform/CaptionFit.h"

#include <QFontMetrics>

int TitleFitWidth(int boldTextWidth, int lineHeight)
{
    constexpr int kFrameButtons = 4; // the icon, minimise, maximise, close
    constexpr int kMargins = 24;
    return boldTextWidth + kFrameButtons * lineHeight + kMargins;
}

int TitleFitWidth(const QString& title, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return TitleFitWidth(metrics.horizontalAdvance(title), metrics.height());
}
