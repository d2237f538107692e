#pragma once
// The rule of the package import window: a package is a folder whose name
// ends in "vlp" (any case, a dot before it or not) and which holds a regular
// file export.wka. One check, made on the folder the user chose.
#include <QString>

enum class PackageCheck { Ok, NotPackage, NoWorkArea };

// The folder's own name ends in the package extension.
bool IsPackageFolderName(const QString& folder);
PackageCheck CheckPackageFolder(const QString& folder);
// The package's work-area file: the folder and export.wka, never shortened.
QString PackageWorkAreaPath(const QString& folder);
// What the window says when a chosen package cannot be imported; empty for Ok.
QString PackageRefusal(PackageCheck check, const QString& folder);
