#pragma once
// Contrast of screen colours as readers perceive it: the relative luminance
// of an sRGB colour and the ratio of two luminances (WCAG 2), and the colour
// of a given hue brought to a given luminance. The night colours are chosen
// with these so that text and symbols stay readable while the screen dims.
#include <QColor>

// An sRGB channel (0 to 1) as linear light, and linear light as an sRGB channel.
double LinearChannel(double channel);
double EncodedChannel(double linear);
// 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);
// The luminance a lighter colour needs for the ratio against a background of that luminance.
double LuminanceForContrast(double backgroundLuminance, double ratio);
// The colour of the hue and saturation of `hue` whose luminance is `luminance`
// (a lighter tone mixes towards white, so a saturated blue can still be light);
// never above that luminance.
QColor ColourAtLuminance(const QColor& hue, double luminance);
