#pragma once
// The main window's object commands (lists, clears, man overboard, typed
// coordinates, options, alarms, help) wired to its menu items and buttons.
class TMainForm;

// Connects every menu item and button of these commands that the window has
// (found by name; absent ones are skipped).
void ConnectObjectCommands(TMainForm& form);
