/*
 * Converts sRGB channels to linear light and back, weighs them into a luminance, and finds colours
 * by it. LuminanceForContrast turns a wanted ratio into a luminance, which can serve as the target
 * of ColourAtLuminance.
 */
#include "platform/Contrast.h"

#include <algorithm>
#include <cmath>

double LinearChannel(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double EncodedChannel(double linear)
{
    return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double RelativeLuminance(const QColor& colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * LinearChannel(c.redF()) + 0.7152 * LinearChannel(c.greenF()) + 0.0722 * LinearChannel(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double LuminanceForContrast(double backgroundLuminance, double ratio)
{
    // ContrastRatio solved for the lighter side: 4.5 against black gives 4.5 * 0.05 - 0.05 =
    // 0.175. A result clamped to 1 means that even white falls short of the ratio.
    return std::clamp(ratio * (backgroundLuminance + 0.05) - 0.05, 0.0, 1.0);
}

QColor ColourAtLuminance(const QColor& hue, double luminance)
{
    const QColor hsl = hue.toHsl();
    // Greys have no hue and report -1, which fromHslF does not accept; 0 replaces it below.
    const float h = hsl.hslHueF(), s = hsl.hslSaturationF();
    // luminance grows with HSL lightness at a fixed hue and saturation
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (low + high) / 2;
        if (RelativeLuminance(QColor::fromHslF(h < 0 ? 0 : h, s, mid)) <= luminance)
            low = mid;
        else
            high = mid;
    }
    // Takes low, not mid, since low only moves to lightnesses found within the limit.
    QColor result = QColor::fromHslF(h < 0 ? 0 : h, s, low).toRgb();
    // rounding to 8 bits must not lift it over the limit
    while (RelativeLuminance(result) > luminance && result != QColor(Qt::black))
        result = QColor(std::max(result.red() - 1, 0), std::max(result.green() - 1, 0), std::max(result.blue() - 1, 0));
    return result;
}
