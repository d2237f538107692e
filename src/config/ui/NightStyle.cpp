/*
 * Paints button faces, check and radio indicators and tool button labels in night colours when the
 * level is above 0, and hands the rest to the style beneath. Both overrides read the level from
 * Settings on each paint, so nothing is cached here and a widget shows a new level when it is next
 * repainted. drawPrimitive paints its night cases in full and returns without the base call, while
 * drawControl alters a copy of the option and lets the base style draw from it. Face and text
 * colours come from NightStateLook, picked by the level and by whether the control counts as on.
 */
#include "config/ui/NightStyle.h"

#include "config/NightColours.h"
#include "config/Settings.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace {

// A button that keeps a state (a toggle of the toolbar or the touch panel).
bool KeepsState(const QWidget* widget)
{
    // A null widget gives a null cast and so false: a primitive drawn without its widget falls
    // through to the style beneath.
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->isCheckable();
}

// A button held down counts as on, so an unchecked toggle takes the on look during the press
// already.
bool On(const QStyleOption& option)
{
    return option.state & (QStyle::State_On | QStyle::State_Sunken | QStyle::State_NoChange);
}

void PaintButtonFace(const QStyleOption& option, QPainter& painter, int level)
{
    const StateLook look = NightStateLook(level, On(option));
    painter.save();
    painter.fillRect(option.rect, look.Face);
    painter.setPen(option.palette.color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    // With a pen one pixel wide, drawRect covers one pixel more than the width and height given,
    // so the right and bottom edges come in by 1: a face of 20 by 20 is framed as 19 by 19.
    painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

// The box of a check box or the round of a radio button: framed in the ink
// whatever its state, so that an empty one stands out from its window, and
// filled with the ink when ticked.
void PaintIndicator(const QStyleOption& option, QPainter& painter, int level, bool round)
{
    // Leaves State_Sunken out, unlike On(), so a box being pressed keeps the look of its present
    // state until it is toggled.
    const bool on = option.state & (QStyle::State_On | QStyle::State_NoChange);
    const StateLook look = NightStateLook(level, on);
    const QColor ink = NightInk(level);
    // The inset leaves room for the 1.5 wide pen, which reaches 0.75 to each side of the outline.
    const QRectF box = QRectF(option.rect).adjusted(1, 1, -1, -1);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, 1.5));
    painter.setBrush(look.Face);
    if (round)
        painter.drawEllipse(box);
    else
        painter.drawRect(box);
    if (on) {
        painter.setPen(QPen(look.Text, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(look.Text);
        const QPointF c = box.center();
        const qreal w = box.width(), h = box.height();
        if (round) {
            // The radii are a sixth of the box: a box 14 wide gets a dot about 4.7 wide, and the
            // pen adds 1 on each side.
            painter.drawEllipse(c, w / 6, h / 6);
        } else if (option.state & QStyle::State_NoChange) {
            painter.drawLine(QPointF(box.left() + w / 4, c.y()), QPointF(box.right() - w / 4, c.y()));
        } else {
            // Fractions of the box keep the shape at other sizes: in a box of 14 from (0, 0) the
            // tick runs from (3.1, 7) down to (5.9, 10.9) and up to (11.2, 3.5).
            QPainterPath tick;
            tick.moveTo(box.left() + w * 0.22, c.y());
            tick.lineTo(box.left() + w * 0.42, box.bottom() - h * 0.22);
            tick.lineTo(box.right() - w * 0.2, box.top() + h * 0.25);
            // Without this the open path would be filled as if closed, a triangle instead of a
            // tick.
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(tick);
        }
    }
    painter.restore();
}

// The glyph a tool button shows in its present state, dimmed; one pixmap
// stands for every mode, since the one drawn is the one the state picks.
QIcon NightIcon(const QStyleOptionToolButton& tool, int level)
{
    const bool enabled = tool.state & QStyle::State_Enabled;
    const QIcon::Mode mode = !enabled ? QIcon::Disabled
                             : (tool.state & QStyle::State_MouseOver) && (tool.state & QStyle::State_AutoRaise)
                                 ? QIcon::Active
                                 : QIcon::Normal;
    const QIcon::State state = tool.state & QStyle::State_On ? QIcon::On : QIcon::Off;
    const QPixmap night = QPixmap::fromImage(NightGlyph(tool.icon.pixmap(tool.iconSize, mode, state).toImage(), level));
    QIcon icon;
    for (QIcon::Mode m : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State s : {QIcon::Off, QIcon::On})
            icon.addPixmap(night, m, s);
    return icon;
}

}  // namespace

NightStyle::NightStyle(QStyle* beneath) : QProxyStyle(beneath) {}

void NightStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const int level = NightLevel(Settings);
    if (level > 0 && option && painter) {
        switch (element) {
        case PE_PanelButtonTool:
        case PE_PanelButtonCommand:
        case PE_PanelButtonBevel:
            // A button that keeps no state leaves the switch and gets the face of the style
            // beneath.
            if (KeepsState(widget)) {
                PaintButtonFace(*option, *painter, level);
                return;
            }
            break;
        case PE_IndicatorCheckBox:
        case PE_IndicatorItemViewItemCheck:
            PaintIndicator(*option, *painter, level, false);
            return;
        case PE_IndicatorRadioButton:
            PaintIndicator(*option, *painter, level, true);
            return;
        default: break;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void NightStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const int level = NightLevel(Settings);
    if (level > 0 && element == CE_ToolButtonLabel)
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            // The option is const and belongs to the caller, so the night colours go into a copy.
            // The text colour changes only for a checkable button, to match the face drawPrimitive
            // gives it.
            QStyleOptionToolButton night(*tool);
            if (KeepsState(widget))
                night.palette.setColor(QPalette::ButtonText, NightStateLook(level, On(*tool)).Text);
            if (!tool->icon.isNull())
                night.icon = NightIcon(*tool, level);
            QProxyStyle::drawControl(element, &night, painter, widget);
            return;
        }
    QProxyStyle::drawControl(element, option, painter, widget);
}
