#pragma once
// The main window's import commands ("Importar Shapefile", "Importar mapa
// OZI .MAP", "Importar polígonos de .KML") and GPS transfer commands.
#include <QString>

class QWidget;
class TMainForm;
struct ImportFileChoice;

// Connects every menu item and toolbar button of those commands the window
// has, found by name, to its handler.
void ConnectImportGpsCommands(TMainForm& form);

// The open (or save) dialog of a command; empty when cancelled.
QString ChooseCommandFile(QWidget* parent, const ImportFileChoice& choice, bool save);
