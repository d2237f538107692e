#pragma once
// ShowTransientMessage: a short confirmation in a small captionless window
// that closes itself after the given time. It is a window of its own, not the
// program's message window, and the event loop keeps running meanwhile: a
// message asked for, a progress window or a queued event go on as usual.
#include <QString>

class QWidget;

// The notice, centred on the owner (on the screen without one); it deletes
// itself when its time is up.
QWidget* ShowTransientMessage(const QString& text, int milliseconds, QWidget* owner = nullptr);
