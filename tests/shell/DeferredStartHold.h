#pragma once
// Main-window tests without the deferred start.
#include <QTimer>

#include "shell/ui/TMainForm.h"

namespace shelltest {

// Every activation starts the update timer again, and its first tick runs the
// deferred start (ports, autoloaded chart windows, a settings reload): it
// counts as done, so that no tick of a slow run lands between two steps.
inline void HoldDeferredStart(TMainForm& form)
{
    form.Timer2->stop();
    form.FirstUpdateDone = true;
}

} // namespace shelltest
