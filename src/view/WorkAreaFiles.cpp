/*
 * Works out the paths and names under which work areas and their objects are stored and found
 * again. The data folder comes from redov.ini or else is the program's own; chart and autoload
 * paths are built on it, while object paths start from the path of their work area. Where a name
 * is taken, ChooseObjectFile and AutoloadCopyPath alter it step by step. The key functions lower
 * the case, so that lookups ignore it.
 */
#include "view/WorkAreaFiles.h"

#include <QDir>

#include "geo/Utilities.h"
#include "objects/ObjectFiles.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

constexpr int kWorkAreaExtension = 7561;

QString WithoutTrailingSeparator(QString path)
{
    // The size test keeps the root "/" from being emptied.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString WorkAreaExtension()
{
    const QString text = LoadStr(kWorkAreaExtension);
    return text.isEmpty() ? QStringLiteral("wka") : text;
}

QString WorkAreaDataFolder()
{
    const QString data = GetPrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Data"),
                                                 QString(), 256, AppDir() + QStringLiteral("redov.ini"));
    // An entry of nothing but blanks counts as absent.
    const QString folder = data.trimmed().isEmpty() ? AppDir() : data.trimmed();
    return WithoutTrailingSeparator(ResolvePath(folder));
}

QString AutoloadFolder()
{
    return KindFolder(WorkAreaDataFolder(), QStringLiteral("autoload"));
}

QString ChartWorkAreaPath(const QString& chartId)
{
    return ResolvePath(WorkAreaDataFolder() + QStringLiteral("/H_") + chartId + QLatin1Char('.')
                       + WorkAreaExtension());
}

QHash<QString, QString> ChartWorkAreaFiles()
{
    QHash<QString, QString> files;
    // Keyed by the lower-case file name, the form ChartWorkAreaKey builds, so one folder scan can
    // answer for many charts. Of names that differ only in case, the last one found stays.
    for (const FoundFile& found : FindFiles(WorkAreaDataFolder() + QStringLiteral("/H_*.") + WorkAreaExtension()))
        files.insert(found.name.toLower(), found.path);
    return files;
}

QString ChartWorkAreaKey(const QString& chartId)
{
    return (QStringLiteral("H_") + chartId + QLatin1Char('.') + WorkAreaExtension()).toLower();
}

QString KindFolder(const QString& folder, const QString& subfolder)
{
    return ResolvePath(WithoutTrailingSeparator(NormalizeSeparators(folder)) + QLatin1Char('/') + subfolder);
}

QString WorkAreaObjectPath(const QString& workAreaPath, const QString& subfolder, const QString& value)
{
    // Under an autoload path the stored value is taken as the object's own path; elsewhere only
    // its file name counts, looked for in the subfolder beside the work area.
    if (workAreaPath.contains(QStringLiteral("autoload"), Qt::CaseInsensitive))
        return ResolvePath(StoredPathOnDisk(value));
    QString folder;
    QString file;
    // A path that does not split is taken relative to the current folder.
    if (Utilities().SplitPath(NormalizeSeparators(workAreaPath), folder, file) != 0)
        folder = QStringLiteral(".");
    return ResolvePath(KindFolder(folder, subfolder) + QLatin1Char('/') + StoredFileName(value));
}

QString PathKey(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(ResolvePath(path)).toLower();
}

QString InsertFileNameR(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension only with a character between it and the last
    // slash: "a/b.x" becomes "a/bR.x", but "a/.x" becomes "a/.xR".
    if (dot <= slash + 1)
        return path + QLatin1Char('R');
    return path.left(dot) + QLatin1Char('R') + path.mid(dot);
}

QString ChooseObjectFile(const QString& wanted, const QString& ownFile, bool overwrite,
                         const QSet<QString>& writtenKeys)
{
    const QString ownKey = PathKey(ownFile);
    QString candidate = wanted;
    // Each retry makes the candidate one character longer, so the length limit also ends the loop;
    // past it the result is empty.
    while (candidate.size() <= MaxWorkAreaPathLength) {
        const QString key = PathKey(candidate);
        // A path in writtenKeys is not given out again even with overwrite on, or a second object
        // would replace the first one's file.
        if (writtenKeys.contains(key)) {
            candidate = InsertFileNameR(candidate);
            continue;
        }
        // The object's own file may be replaced without the overwrite choice.
        if (overwrite || key == ownKey || !FileExists(candidate))
            return candidate;
        candidate = InsertFileNameR(candidate);
    }
    return QString();
}

QString ObjectFileBaseName(const QString& name, const QString& fallback, int index)
{
    QString cleaned = name;
    Utilities().CleanFileName(cleaned);
    // The cleaned copy only shows whether anything usable is left; the stem is made from the name
    // as given. A name that cleans to nothing, with fallback "Zone" and index 3, gives "Zone3".
    if (cleaned.trimmed().isEmpty() && !fallback.isEmpty())
        return fallback + QString::number(index);
    return ObjectFileStem(name);
}

QString AutoloadCopyPath(const QString& autoloadFolder, const QDateTime& now)
{
    const QString base = WithoutTrailingSeparator(autoloadFolder) + QStringLiteral("/autoload")
                         + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString extension = QLatin1Char('.') + WorkAreaExtension();
    QString candidate = base + extension;
    // The stamp is exact to the second, so further copies within one second get _1, _2 and so on.
    for (int n = 1; FileExists(candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n) + extension;
    return candidate;
}
