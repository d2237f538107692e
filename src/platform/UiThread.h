#pragma once
// Handing work to the user-interface thread: the caller runs fn there and
// waits until it has run (a blocking queued call onto the application
// object's thread). On that thread, or before the application object exists,
// fn runs at once.
#include <functional>

void RunOnUiThread(const std::function<void()>& fn);
