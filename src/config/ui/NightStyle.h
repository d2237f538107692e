#pragma once
// The program's style at night: the states a control shows stay apart at
// every level and glyphs dim with it. Qt's own style shades a button that is
// down a few per cent darker than one that is up and draws a box's frame a
// little darker than its window: on a night palette both come out nearly
// black, so a checked command cannot be told from an unchecked one. At night
// this style paints those states with the level's state looks
// (config/NightColours) and the buttons' glyphs through the level's dimming;
// by day it leaves everything to the style beneath.
#include <QProxyStyle>

class NightStyle final : public QProxyStyle
{
public:
    // Over the given style (which it then owns), else over the platform's own.
    explicit NightStyle(QStyle* beneath = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
