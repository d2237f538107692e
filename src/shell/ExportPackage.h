#pragma once
// Export packages: a folder named "<name>.vlp" holding a copy of every object's
// file in the kinds' subfolders and the work area "export.wka" that lists them,
// so the user's objects move between installations. Building one leaves every
// object's file name and saved flag as they were: the objects go on saving to
// the user's own files, never into the package.
#include <QString>
#include <QStringList>

class GeoCanvas;

// The package folder for the name chosen in a save dialog: ".vlp" added when
// the import window would not take the name as a package's.
QString PackageFolderName(const QString& chosen);
// The subfolders of a package, in the order they are made.
QStringList PackageSubfolders();

enum class PackageExportResult {
    Written,
    Declined, // an existing package was kept at the user's answer
    Failed,   // nothing replaced; the user was told which files failed
};

// Builds the package in a folder of its own beside the target, checking every
// write, and only then puts it in place of an existing package (after asking).
// On any failure the old package, when there is one, stays as it was and the
// user is shown the files that could not be written.
PackageExportResult ExportPackage(GeoCanvas& canvas, const QString& folder);

// Reads a package's work area into the view: the chart stays, the objects come
// in without file names (so they are saved to the user's data folders) and a
// track recorded on the exporting machine comes in as a plain track.
bool ImportPackage(GeoCanvas& canvas, const QString& workAreaPath);
