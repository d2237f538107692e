#pragma once
// Where restricted mode lets the navigator write through a dialog: below the
// program's data folder only, and never over the program's own files (its
// settings, the password), whatever way the path takes there (either
// separator, any letter case, "..", symbolic links, a second name of a file).
#include <QString>
#include <QStringList>

struct RestrictedWriteFolders {
    QString ProgramFolder;
    QString DataFolder;
    // The data folder's own subfolders: the only places left when the data
    // folder is the program folder or holds it.
    QStringList DataSubfolders;
    // Never written, wherever they lie.
    QStringList ProtectedFiles;
};

// Whether a dialog may write path in restricted mode. A path whose folder
// does not exist, that names a folder or that is not absolute is refused.
bool RestrictedWriteAllowed(const RestrictedWriteFolders& folders, const QString& path);

// What the navigator is told when path is refused.
QString RestrictedWriteRefusedText(const RestrictedWriteFolders& folders, const QString& path);
