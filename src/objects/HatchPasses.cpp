/*
 * Paints a shape with a hatch whose gaps let the picture beneath show through, by calling draw
 * twice, so draw must produce the same shape both times.
 */
#include "objects/HatchPasses.h"

void DrawHatchPasses(DeviceContext& dc, HatchStyle style, const QColor& colour, const std::function<void()>& draw)
{
    const MixMode oldMix = dc.GetMixMode();
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
    const QColor oldBk = dc.SetBkColor(QColor(255, 255, 255));
    {
        // AND with black lines on white: the lines turn black, the gaps keep their pixels.
        dc.SetMixMode(MixMode::MaskPen);
        SelectedBrush hatch(dc, Brush::Hatch(style, QColor(0, 0, 0)));
        draw();
    }
    {
        // OR with coloured lines on black: the blackened lines take the colour, the gaps again
        // stay unchanged.
        dc.SetMixMode(MixMode::MergePen);
        dc.SetBkColor(QColor(0, 0, 0));
        SelectedBrush hatch(dc, Brush::Hatch(style, colour));
        draw();
    }
    dc.SetMixMode(oldMix);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
}
