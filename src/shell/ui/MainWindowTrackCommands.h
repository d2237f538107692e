#pragma once
// The track recording commands' menu items and toolbar buttons, wired to the
// main window's handlers by their names.
class TMainForm;

void ConnectTrackCommands(TMainForm& form);
