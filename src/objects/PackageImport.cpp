/*
 * Decides whether a chosen folder can be imported and words the refusal. CheckPackageFolder tests
 * the name first and touches the disk only when it fits; PackageRefusal turns its result into
 * text, using the same work-area path that was tested.
 */
#include "objects/PackageImport.h"

#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

bool IsPackageFolderName(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    // Trailing slashes would leave an empty last name; the size test keeps a lone "/" from being
    // emptied.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.endsWith(LoadStr(7717), Qt::CaseInsensitive);
}

QString PackageWorkAreaPath(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("export.") + LoadStr(7561);
}

PackageCheck CheckPackageFolder(const QString& folder)
{
    if (folder.isEmpty() || !IsPackageFolderName(folder))
        return PackageCheck::NotPackage;
    // stat, not open: a FIFO named export.wka must not stall the window.
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes.
    if (::stat(QFile::encodeName(PackageWorkAreaPath(folder)).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return PackageCheck::NoWorkArea;
    return PackageCheck::Ok;
}

QString PackageRefusal(PackageCheck check, const QString& folder)
{
    switch (check) {
    case PackageCheck::Ok:
        return {};
    case PackageCheck::NotPackage:
        return LoadStr(4786) + QLatin1Char(' ') + folder;
    case PackageCheck::NoWorkArea:
        break;
    }
    return LoadStr(4798) + QLatin1Char('\n') + PackageWorkAreaPath(folder);
}
