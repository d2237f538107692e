/*
 * Holds one drawn square with its key and its charts' colours and serves later views from it: Part
 * finds a window in it, ColoursOver lists the colours there, and Turn rotates that part through a
 * palette-index copy made on first use.
 */
#include "view/KeptQuiltLayer.h"

#include <algorithm>

void KeptQuiltLayer::Clear()
{
    Square_ = QImage();
    Charts_.clear();
    Refused_ = false;
    Indexed_ = IndexedLayer();
}

void KeptQuiltLayer::Keep(const Key& key, const QPoint& origin, const QImage& square, DrawLog log)
{
    Key_ = key;
    Origin_ = origin;
    Refused_ = log.Mapped || square.format() != QImage::Format_RGB32;
    Square_ = Refused_ ? QImage() : square;
    Charts_ = Refused_ ? std::vector<DrawnChart>() : std::move(log.Charts);
    // The indices belong to the square just replaced; emptied, they make the next Turn index
    // afresh even for an equal palette.
    Indexed_ = IndexedLayer();
}

bool KeptQuiltLayer::Part(const Key& key, const QRect& window, QRect& part) const
{
    if (Square_.isNull() || !(key == Key_))
        return false;
    // With origin (-300, -200), the window corner (0, 0) falls on pixel (300, 200) of the square.
    part = window.translated(-Origin_);
    return Square_.rect().contains(part);
}

bool KeptQuiltLayer::Turn(double angle, const QRect& part, const QRgb* palette, int count, int width, int height,
                          QImage& into)
{
    if (Square_.isNull())
        return false;
    const std::size_t n = static_cast<std::size_t>(std::max(0, count));
    if (Indexed_.Indices.empty() || n != IndexedPalette_.size()
        || !std::equal(palette, palette + n, IndexedPalette_.begin())) {
        Indexed_ = IndexLayer(Square_, palette, count);
        IndexedPalette_.assign(palette, palette + n);
    }
    return TurnIndexedLayer(angle, Indexed_, part, width, height, into);
}

// The pointers lead into Charts_, so they hold only until the next Keep or Clear.
std::vector<const std::vector<QRgb>*> KeptQuiltLayer::ColoursOver(const QRect& part) const
{
    std::vector<const std::vector<QRgb>*> colours;
    for (const DrawnChart& chart : Charts_)
        if (chart.Area.intersects(part))
            colours.push_back(&chart.Colours);
    return colours;
}
