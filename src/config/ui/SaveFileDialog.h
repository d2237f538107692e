#pragma once
// Every Save dialog of the program, and the guard restricted mode puts on
// them: a dialog asked for a file outside the places it may write tells the
// navigator so and stays open; a path chosen another way (a folder dialog, a
// print to a file) is asked of the same guard before anything is written.
#include <QString>

class QPrinter;
class QWidget;

class SaveGuard
{
public:
    virtual ~SaveGuard() = default;
    // The folder a Save dialog meant to open in start opens in.
    virtual QString StartFolder(const QString& start) const = 0;
    // Whether path may be written; when not, the navigator has been told why.
    virtual bool MayWrite(const QString& path) const = 0;
};

// Installs the guard every Save dialog and MayWriteChosenPath ask (null:
// none, every path may be written); returns the one it replaces.
const SaveGuard* SetSaveGuard(const SaveGuard* guard);

// Asks where to save, in the program's own file dialog: opened in folder
// with proposed (a name, or a path) chosen, filter's kinds, and
// defaultSuffix added to a name without one; it asks before replacing a
// file. Empty when cancelled.
QString AskSaveFile(QWidget* parent, const QString& folder, const QString& proposed, const QString& filter,
                    const QString& defaultSuffix = QString());

// Whether path, chosen other than through AskSaveFile, may be written (the
// navigator told why not).
bool MayWriteChosenPath(const QString& path);
// Whether the printer a print dialog set up may print: to a printer always,
// to a file when MayWriteChosenPath.
bool MayPrintTo(const QPrinter& printer);
