#pragma once
// The main window's commands over the instrument windows and the navigation
// control panel: the menu toggles, "Todos", "Nenhum", "Agrupa", "Default",
// the toolbar's "CtrlNav" and the grow and shrink steps.
class TMainForm;

// Connects every menu item and toolbar button of these commands that the
// window has (looked up by name) to its handler.
void ConnectInstrumentsCommands(TMainForm& form);
