#include "view/KeptQuiltLayer.h"

void KeptQuiltLayer::Clear()
{
    Square_ = QImage();
    Charts_.clear();
    Refused_ = false;
}

void KeptQuiltLayer::Keep(const Key& key, const QPoint& origin, const QImage& square, DrawLog log)
{
    Key_ = key;
    Origin_ = origin;
    Refused_ = log.Mapped || square.format() != QImage::Format_RGB32;
    Square_ = Refused_ ? QImage() : square;
    Charts_ = Refused_ ? std::vector<DrawnChart>() : std::move(log.Charts);
}

bool KeptQuiltLayer::Part(const Key& key, const QRect& window, QRect& part) const
{
    if (Square_.isNull() || !(key == Key_))
        return false;
    part = window.translated(-Origin_);
    return Square_.rect().contains(part);
}

QImage KeptQuiltLayer::Pixels(const QRect& part) const
{
    if (Square_.isNull() || !Square_.rect().contains(part) || part.isEmpty())
        return QImage();
    // the part's rows inside the square's, not copied
    return QImage(Square_.constScanLine(part.top()) + part.left() * 4, part.width(), part.height(),
                  Square_.bytesPerLine(), QImage::Format_RGB32);
}

std::vector<const std::vector<QRgb>*> KeptQuiltLayer::ColoursOver(const QRect& part) const
{
    std::vector<const std::vector<QRgb>*> colours;
    for (const DrawnChart& chart : Charts_)
        if (chart.Area.intersects(part))
            colours.push_back(&chart.Colours);
    return colours;
}
