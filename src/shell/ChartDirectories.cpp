#include "shell/ChartDirectories.h"

#include "charts/Atlas.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QDir>

namespace {

const QString kSection = QStringLiteral("ChartDirectories");

// One level only: a missing parent leaves the folder missing, and the
// catalogue then finds nothing in it.
void EnsureFolder(const QString& folder)
{
    if (!FolderExists(folder))
        CreateFolder(folder);
}

} // namespace

int LoadChartDirectories(const QString& workingFile, const QString& programFolder, Atlas& atlas)
{
    const QDir program(programFolder);
    if (GetPrivateProfileString(kSection, QStringLiteral("path0"), QString(), 254, workingFile).isEmpty()) {
        const QString charts = program.filePath(QStringLiteral("Cartas"));
        EnsureFolder(charts);
        // The file is written at once; it is not synced here, since the working
        // copy is made anew from orvo.ini at every start and synced when stored.
        // A sync would keep the first chart from the screen for a disk's wait.
        WritePrivateProfileString(kSection, QStringLiteral("path0"), charts, workingFile);
    }
    int added = 0;
    bool hasExtraCharts = false;
    for (int i = 0;; ++i) {
        const QString folder = GetPrivateProfileString(kSection, QStringLiteral("path%1").arg(i), QString(),
                                                       254, workingFile);
        if (folder.isEmpty())
            break;
        atlas.AddDirectory(folder);
        ++added;
        if (NormalizeSeparators(folder).toUpper().contains(QLatin1String("CARTAS/7CB")))
            hasExtraCharts = true;
    }
    if (!hasExtraCharts) {
        const QString extra = program.filePath(QStringLiteral("Cartas/7cb"));
        EnsureFolder(extra);
        atlas.AddDirectory(extra);
        ++added;
    }
    if (atlas.DirectoryCount() > 0)
        atlas.Build(false);
    return added;
}
