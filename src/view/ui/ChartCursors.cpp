#include "view/ui/ChartCursors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

namespace {

using ChartWindow::Cursor;

constexpr int Size = 32;
constexpr int Mid = Size / 2;

QPixmap Blank()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Outlined(QPainter& p, const QPainterPath& path)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::black);
    p.drawPath(path);
}

// An arrow through the centre pointing at the angle; the hot spot is the
// centre, so the pointer is where the arrow starts.
QPixmap Arrow(int degrees)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    QPainterPath path;
    path.moveTo(14, 0);
    path.lineTo(2, -9);
    path.lineTo(2, -4);
    path.lineTo(-12, -4);
    path.lineTo(-12, 4);
    path.lineTo(2, 4);
    path.lineTo(2, 9);
    path.closeSubpath();
    QTransform t;
    t.translate(Mid, Mid);
    t.rotate(-degrees); // screen y grows downwards
    Outlined(p, t.map(path));
    return pixmap;
}

QPixmap CrossHair()
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(Mid, 2, Mid, Size - 3);
    p.drawLine(2, Mid, Size - 3, Mid);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(Mid, 2, Mid, Size - 3);
    p.drawLine(2, Mid, Size - 3, Mid);
    return pixmap;
}

QPixmap FourArrows()
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    QPainterPath path;
    const QPolygonF head({QPointF(0, -14), QPointF(-5, -8), QPointF(-2, -8), QPointF(-2, -2), QPointF(2, -2),
                          QPointF(2, -8), QPointF(5, -8)});
    for (int quarter = 0; quarter < 4; ++quarter) {
        QTransform t;
        t.translate(Mid, Mid);
        t.rotate(90 * quarter);
        path.addPolygon(t.map(head));
        path.closeSubpath();
    }
    Outlined(p, path.simplified());
    return pixmap;
}

// A hand: the palm and either four open fingers or one pointing up.
QPixmap Hand(bool pointing)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 15, 16, 13), 4, 4);
    if (pointing) {
        path.addRoundedRect(QRectF(10, 2, 5, 16), 2.5, 2.5);
        path.addRoundedRect(QRectF(3, 16, 7, 5), 2.5, 2.5);
    } else {
        for (int finger = 0; finger < 4; ++finger)
            path.addRoundedRect(QRectF(8.5 + finger * 4, finger == 0 || finger == 3 ? 7 : 4, 3.5, 14), 1.75, 1.75);
        path.addRoundedRect(QRectF(2, 14, 9, 4.5), 2.25, 2.25);
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(path.simplified());
    return pixmap;
}

QCursor Make(Cursor cursor)
{
    const int angle = ChartCursorArrowAngle(cursor);
    if (angle >= 0)
        return QCursor(Arrow(angle), Mid, Mid);
    switch (cursor) {
    case Cursor::Pan:
        return QCursor(Hand(false), Mid, Mid);
    case Cursor::Cross:
        return QCursor(CrossHair(), Mid, Mid);
    case Cursor::Hand:
        return QCursor(Hand(true), 12, 2);
    case Cursor::Move:
        return QCursor(FourArrows(), Mid, Mid);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

} // namespace

int ChartCursorArrowAngle(Cursor cursor)
{
    // each diagonal id shows the arrow of the sector it is chosen for
    switch (cursor) {
    case Cursor::East:
        return 0;
    case Cursor::NorthWest:
        return 45;
    case Cursor::North:
        return 90;
    case Cursor::NorthEast:
        return 135;
    case Cursor::West:
        return 180;
    case Cursor::SouthEast:
        return 225;
    case Cursor::South:
        return 270;
    case Cursor::SouthWest:
        return 315;
    default:
        return -1;
    }
}

QCursor ChartCursor(Cursor cursor)
{
    // made once and kept for the program's life: a pixmap must not outlive
    // the application object, so the table is never destroyed
    static auto* made = new QHash<int, QCursor>;
    const int id = static_cast<int>(cursor);
    auto it = made->constFind(id);
    if (it == made->constEnd())
        it = made->insert(id, Make(cursor));
    return *it;
}
