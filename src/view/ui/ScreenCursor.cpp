#include "view/ui/ScreenCursor.h"

#include <QGuiApplication>

#include "view/ui/ChartCursors.h"

namespace {

// The window whose cursor lies on Qt's override stack: one entry at most, so
// that giving it back always leaves the stack as it was.
const void* Holder = nullptr;

} // namespace

void SetScreenCursor(const void* owner, ChartWindow::Cursor cursor)
{
    if (cursor == ChartWindow::Cursor::Default) {
        if (Holder && Holder == owner) {
            QGuiApplication::restoreOverrideCursor();
            Holder = nullptr;
        }
        return;
    }
    if (Holder)
        QGuiApplication::changeOverrideCursor(ChartCursor(cursor));
    else
        QGuiApplication::setOverrideCursor(ChartCursor(cursor));
    Holder = owner;
}

bool ScreenCursorHeld()
{
    return Holder != nullptr;
}
