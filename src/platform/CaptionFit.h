#pragma once
// How wide a window must be for the window manager to show its whole title:
// the title in a bold face of the window's font, the frame's icon and its
// three buttons (each about as wide as a line is high) and the frame's margins.
#include <QFont>
#include <QString>

int TitleFitWidth(int boldTextWidth, int lineHeight);
int TitleFitWidth(const QString& title, const QFont& font);
