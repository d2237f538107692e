#pragma once
// The screen the program shows on.

// Width of the primary screen in pixels; 1024 when there is no screen (a run
// without a display).
int ScreenWidthPixels();
