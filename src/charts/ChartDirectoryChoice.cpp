/*
 * Turns the choices of the chart-directory dialog into paths, a file list and a rebuilt catalogue.
 * CatalogueDirectories hands out the directories as a separate list, so that RebuildCatalogue can
 * empty the atlas and still have the edited list to add from.
 */
#include "charts/ChartDirectoryChoice.h"

#include <QDir>
#include <algorithm>

#include "charts/Atlas.h"

namespace {

bool HasSuffix(const QString& name, const char* suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

} // namespace

QString ChartDirectoryTreeRoot()
{
    return QStringLiteral("/");
}

QString DirectoryToAdd(const QString& highlighted)
{
    QString path = highlighted;
    // A single slash is cut: "/charts/" gives "/charts", and the length test leaves "/" whole.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QStringList ChartFilesIn(const QString& folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (HasSuffix(name, ".kap") || HasSuffix(name, ".cap") || HasSuffix(name, ".7cb"))
            files << name;
    // the Maptech headers lie in a CHARTHDR folder spelt in any case
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (sub.compare(QStringLiteral("CHARTHDR"), Qt::CaseInsensitive) != 0)
            continue;
        // The folder's own spelling goes into the entry, so that it stays a valid relative path
        // where case matters.
        for (const QString& name : QDir(dir.filePath(sub)).entryList(QDir::Files))
            if (HasSuffix(name, ".hdr"))
                files << sub + QLatin1Char('/') + name;
    }
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        // Names that differ only in case fall back to the exact comparison, which gives them a
        // fixed order.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return files;
}

QStringList CatalogueDirectories(const Atlas& atlas)
{
    QStringList directories;
    for (int i = 0; i < atlas.DirectoryCount(); ++i) {
        QString path;
        if (atlas.GetDirectory(i, path) && !path.isEmpty())
            directories << path;
    }
    return directories;
}

int RebuildCatalogue(Atlas& atlas, const QStringList& directories)
{
    if (!atlas.Clear())
        return -1;
    for (const QString& path : directories)
        atlas.AddDirectory(path);
    atlas.Build(true);
    return atlas.ChartCount();
}
