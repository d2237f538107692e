#pragma once
// The north-up quilt of a course-up view, kept across course changes and
// small scrolls: drawn once over a square around the window, wide enough for
// every course. The quilt places every chart by one mapping from its pixels
// to the view's, so a part of the square shows what a render of that part
// alone would, before the turn pulls it onto the palette. That palette is the
// one a render of the part would merge: the colours of the charts drawn over
// the part, in the order the square drew them.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

#include "view/LayerRotation.h"

class ViewChart;

class KeptQuiltLayer {
public:
    // What the kept pixels depend on besides where the window lies.
    struct Key {
        const ViewChart* Grid = nullptr;
        double PixelsPerRadian = 0;
        double Resampling = 0;
        // the scroll origin's fractions: the quilt's sub-pixel phase
        double PhaseX = 0, PhaseY = 0;
        bool Night = false;
        float NightFactor = 0;
        // the catalogue the quilt draws from, or the chart shown without one
        const void* Catalogue = nullptr;
        int ChartCount = 0;
        const ViewChart* Shown = nullptr;
        bool operator==(const Key&) const = default;
    };
    // A chart the square drew: the rectangle of the layer it drew (its own
    // corners, the square's first pixel at 0, 0) and the colours it merged.
    struct DrawnChart {
        QRect Area;
        std::vector<QRgb> Colours;
    };
    // What a quilt draw tells of its charts, in the order it drew them.
    struct DrawLog {
        std::vector<DrawnChart> Charts;
        // some chart's colours found no room in the palette and were pulled
        // onto it: its pixels then hang on the charts drawn before it
        bool Mapped = false;
        // boxes of charts left out of the quilt were drawn over it
        bool Excluded = false;
    };

    void Clear();
    // Keeps the square whose first pixel is the view pixel origin. A square
    // whose draw pulled colours onto a full palette is not kept: its key is
    // refused until it changes.
    void Keep(const Key& key, const QPoint& origin, const QImage& square, DrawLog log);
    bool Refused(const Key& key) const { return Square_.isNull() && Refused_ && key == Key_; }
    // The part of the square that shows the window of view pixels; false
    // when the key differs or the window is not inside the square.
    bool Part(const Key& key, const QRect& window, QRect& part) const;
    // The part turned by angle degrees into width x height, each pixel
    // pulled onto the palette (the picture RotateLayer gives of the part).
    // The square's indices in the palette are kept for the turns after, as
    // long as they ask for the same palette.
    bool Turn(double angle, const QRect& part, const QRgb* palette, int count, int width, int height,
              QImage& into);
    // The colours of the charts drawn over part, in the order they were drawn.
    std::vector<const std::vector<QRgb>*> ColoursOver(const QRect& part) const;

private:
    Key Key_;
    QPoint Origin_;
    QImage Square_;
    std::vector<DrawnChart> Charts_;
    bool Refused_ = false;
    IndexedLayer Indexed_;
    std::vector<QRgb> IndexedPalette_;
};
