#pragma once
// Colours a window chooses for itself (a readout's blue, a panel's black, a
// banner's alarm colour) follow the night levels like the application's
// palette: the window names the day colour once, and every change of level
// shows it through the one night rule (config/NightColours).
#include "config/NightColours.h"

#include <QColor>
#include <QPalette>

class QWidget;

// Sets the role's colour in every colour group: the day colour by day, its night colour at night.
void SetScreenColour(QWidget& widget, QPalette::ColorRole role, const QColor& day);
// The same with the way the colour dims chosen by the window (a banner's hue, text on it).
void SetScreenColour(QWidget& widget, QPalette::ColorRole role, const QColor& day, ScreenRole screen);
// Every window's own colours shown again at the level (0 by day).
void ShowNightLevel(int level);
