#include "shell/ExportPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "objects/PackageImport.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/StagedFiles.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "view/Geocanvas.h"

namespace {

constexpr int kReplaceQuestion = 18340;
constexpr int kFileInTheWay = 18341;
constexpr int kFailedFiles = 18342;
constexpr int kAttention = 7261;

QString Caption()
{
    const QString text = LoadStr(kAttention);
    return text.isEmpty() ? QStringLiteral("Atenção") : text;
}

// A folder of ours beside the package, by a name derived from the package's,
// so that the paths written inside it are the same at every export.
QString BesideFolder(const QString& folder, const char* suffix)
{
    const QFileInfo info(folder);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

bool RemoveFolder(const QString& folder)
{
    return !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
}

// The work area's values name the building folder; they are made to name
// the package, where they will be found (a moved package is resolved by file
// name anyway).
bool PointWorkAreaAt(const QString& workArea, const QString& building, const QString& folder, StagedFiles& staged)
{
    QFile file(staged.StagedPath(workArea));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(ToCp1252(QLatin1Char('=') + building + QLatin1Char('/')),
                  ToCp1252(QLatin1Char('=') + folder + QLatin1Char('/')));
    return staged.Write(workArea, bytes);
}

void TellFailure(const QString& folder, const QString& building, const std::vector<QString>& failed)
{
    QString text = LoadStr(kFailedFiles).arg(folder);
    for (QString file : failed) {
        if (file.startsWith(building))
            file = folder + file.mid(building.size());
        text += QLatin1Char('\n') + file;
    }
    ShowMessage(text, Caption(), MB_OK, MB_ICONERROR);
}

// The old package goes aside, the new one into its place, the old one away;
// when the new one cannot take the place the old one comes back.
bool PutInPlace(const QString& building, const QString& folder)
{
    const bool existed = QFileInfo(folder).isDir();
    const QString aside = BesideFolder(folder, ".old");
    if (existed) {
        if (!RemoveFolder(aside) || !QDir().rename(folder, aside))
            return false;
    }
    if (!QDir().rename(building, folder)) {
        if (existed)
            QDir().rename(aside, folder);
        return false;
    }
    SyncFolder(QFileInfo(folder).absolutePath());
    if (existed && !RemoveFolder(aside))
        WriteLog("Exportar: %s não removido", qUtf8Printable(aside));
    return true;
}

} // namespace

QString PackageFolderName(const QString& chosen)
{
    QString folder = NormalizeSeparators(chosen);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!IsPackageFolderName(folder))
        folder += QStringLiteral(".vlp");
    return folder;
}

QStringList PackageSubfolders()
{
    return {QStringLiteral("Waypoints"), QStringLiteral("Epos"),  QStringLiteral("Areas"),
            QStringLiteral("Tracks"),    QStringLiteral("Texts"), QStringLiteral("Icones"),
            QStringLiteral("Targets")};
}

PackageExportResult ExportPackage(GeoCanvas& canvas, const QString& chosen)
{
    const QString folder = QFileInfo(PackageFolderName(chosen)).absoluteFilePath();
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir()) {
        ShowMessage(LoadStr(kFileInTheWay).arg(folder), Caption(), MB_OK, MB_ICONERROR);
        return PackageExportResult::Failed;
    }
    if (target.isDir()
        && ShowMessage(LoadStr(kReplaceQuestion).arg(folder), Caption(), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return PackageExportResult::Declined;

    // A fresh folder each time: an earlier package's files neither stay
    // behind nor push this export's names aside.
    const QString building = BesideFolder(folder, ".partial");
    std::vector<QString> failed;
    bool ok = RemoveFolder(building) && QDir().mkdir(building);
    if (!ok)
        failed.push_back(folder);
    for (const QString& sub : PackageSubfolders()) {
        if (!ok)
            break;
        if (!QDir().mkdir(building + QLatin1Char('/') + sub)) {
            ok = false;
            failed.push_back(building + QLatin1Char('/') + sub);
        }
    }
    // The package only shows once whole, by the folder's rename: its files
    // need no sync each, one sync of them all before the rename does.
    StagedFiles staged(StagedFiles::Sync::AtCommit);
    if (ok) {
        WorkAreaSaveOptions options;
        options.Targets = options.Waypoints = options.Routes = options.EstimatedPositions = true;
        options.Zones = options.Tracks = options.Texts = options.Icons = true;
        options.KeepNames = true;
        options.Failed = &failed;
        options.Staged = &staged;
        const QString workArea = PackageWorkAreaPath(building);
        ok = canvas.SaveWorkArea(workArea, options) && failed.empty();
        if (ok && !PointWorkAreaAt(workArea, building, folder, staged)) {
            ok = false;
            failed.push_back(workArea);
        }
        if (ok && !staged.Commit()) {
            ok = false;
            failed.push_back(folder);
        }
    }
    if (ok && !PutInPlace(building, folder)) {
        ok = false;
        failed.push_back(folder);
    }
    if (!ok) {
        RemoveFolder(building);
        TellFailure(folder, building, failed);
        return PackageExportResult::Failed;
    }
    return PackageExportResult::Written;
}

bool ImportPackage(GeoCanvas& canvas, const QString& workAreaPath)
{
    if (workAreaPath.isEmpty())
        return false;
    canvas.LoadWorkArea(workAreaPath, true, false);
    canvas.SetForceRender();
    return true;
}
