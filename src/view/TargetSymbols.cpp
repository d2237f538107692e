/*
 * Puts the collected figures on the device layer by layer, the course vectors last. A layer that
 * needs a pen, font or brush of its own is passed over when empty, before anything is selected for
 * it.
 */
#include "view/TargetSymbols.h"

#include "config/Settings.h"
#include "geo/CourseVector.h"
#include "config/NightColours.h"
#include "platform/ViewFont.h"

void TargetSymbols::Draw(DeviceContext& dc, const QColor& colour) const
{
    if (!hulls_.empty()) {
        SelectedPen hull(dc, Pen::Make(PenStyle::Solid, 2, colour));
        dc.Lines(hulls_);
    }
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, colour));
    if (!labels_.empty()) {
        SelectedFont font(dc, ViewFont(12, 0, 500));
        const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
        const int level = NightLevel(Settings);
        const QColor oldBk = dc.SetBkColor(NightScreenColour(QColor(255, 255, 255), ScreenRole::Background, level));
        const QColor oldText = dc.SetTextColor(NightScreenColour(QColor(255, 0, 0), ScreenRole::Ink, level));
        dc.TextsOut(labels_);
        // Mode and colours are put back by hand, as no scope object holds them; later text on this
        // device would otherwise inherit them.
        dc.SetTextColor(oldText);
        dc.SetBkColor(oldBk);
        dc.SetBkMode(oldMode);
    }
    if (!triangles_.empty()) {
        SelectedPen outline(dc, Pen::Make(PenStyle::Solid, 1, QColor(0, 0, 0)));
        SelectedBrush brush(dc, Brush::Solid(colour));
        dc.Polygons(triangles_, 3);
    }
    // Relies on the one-pixel pen in colour, so the triangles' black pen must stay confined to its
    // block.
    dc.Lines(headings_);
    if (!vectors_.empty()) {
        SelectedPen vector(dc, CourseVectorPen());
        dc.Lines(vectors_);
    }
}
