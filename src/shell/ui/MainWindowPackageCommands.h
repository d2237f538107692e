#pragma once
// The file dialogs of the package and CSV commands, replaceable so that tests
// answer them. Each returns the chosen path, empty when cancelled.
#include <QString>
#include <functional>

class QWidget;
class TMainForm;

struct PackageCommandDialogs {
    // Where and under what name a package goes: a folder picker and a name,
    // since a save dialog given an existing package folder would enter it.
    std::function<QString(QWidget* parent, const QString& folder)> SavePackage;
    // TImportDlg: the work area of the package picked.
    std::function<QString(QWidget* parent)> OpenPackage;
    std::function<QString(QWidget* parent, const QString& folder, const QString& name)> SaveCsv;
    std::function<QString(QWidget* parent, const QString& folder)> OpenCsv;
};

// The dialogs in use; the real ones unless a test put others in.
PackageCommandDialogs& PackageDialogs();
PackageCommandDialogs RealPackageDialogs();

void ConnectPackageCommands(TMainForm& form);
