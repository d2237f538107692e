/*
 * Asks Qt for the primary screen's width, but only once a QGuiApplication instance exists.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

int ScreenWidthPixels()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->geometry().width();
    return 1024;
}
