/*
 * Answers whether the terms appear, loads their texts and runs the settings reset. RunTermsReset
 * asks the user, finds the Omni folder and hands both folders to ResetSettingsFiles, which puts
 * orvo.ini aside before it deletes anything. After a reset there is no orvo.ini until the working
 * copy is stored.
 */
#include "shell/Terms.h"

#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

QString InFolder(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

} // namespace

bool TermsShown(const QString& workingFile)
{
    // Without a stored Show the terms appear, since the default given here does not begin with N.
    const QString show = GetPrivateProfileString(QStringLiteral("Term"), QStringLiteral("Show"), QString(), 8,
                                                 workingFile);
    return !show.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
}

TermsTexts LoadTermsTexts()
{
    // The string numbers run from 4677 to 4688 but leave out 4686, so they cannot be filled in by
    // counting up.
    TermsTexts t;
    t.Caption = LoadStr(4677);
    t.Heading = LoadStr(4678);
    t.Datum = LoadStr(4679);
    t.Limits = LoadStr(4680);
    t.Disclaimer = LoadStr(4681);
    t.Acceptance = LoadStr(4682);
    t.Supplier = LoadStr(4683);
    t.PaperCharts = LoadStr(4684);
    t.KeepUpdated = LoadStr(4685);
    t.Accept = LoadStr(4687);
    t.Refuse = LoadStr(4688);
    return t;
}

QString TermsOmniFolder(const QString& folder, const QString& workingFile)
{
    return GetPrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"),
                                   InFolder(folder, "Omni"), 254, workingFile);
}

bool ResetSettingsFiles(const QString& folder, const QString& omniFolder)
{
    const QString working = InFolder(folder, "redov.ini");
    const QString stored = ResolvePath(InFolder(folder, "orvo.ini"));
    const QString backup = InFolder(folder, "orvobkp.ini");
    if (FileExists(stored)) {
        // Changes still in memory are written first so that the backup holds them; then both names
        // are forgotten, because the rename changes which file each one stands for.
        FlushPrivateProfile(stored);
        ForgetProfileFile(stored);
        ForgetProfileFile(backup);
        // one rename: the settings are in orvo.ini or in the backup, never in neither
        if (std::rename(QFile::encodeName(stored).constData(), QFile::encodeName(backup).constData()) != 0)
            return false;
    }
    // Forgotten before the delete and again after the copy, so that values held from the old
    // working copy do not stand in for the shipped defaults.
    ForgetProfileFile(working);
    DeleteFile(working);
    const QString defaults = InFolder(folder, "orvodef.ini");
    if (FileExists(defaults))
        CopyFile(defaults, working);
    ForgetProfileFile(working);
    // An empty name must not reach the search: QDir takes it as the current folder, whose files
    // would then be deleted.
    if (!omniFolder.isEmpty() && FolderExists(omniFolder))
        for (const FoundFile& f : FindFiles(QDir(omniFolder).filePath(QStringLiteral("*.*"))))
            DeleteFile(f.path);
    return true;
}

bool RunTermsReset(const QString& folder)
{
    const QString question = QStringLiteral(
        "Apagar todas as configurações e recomeçar com os valores de fábrica?\n\n"
        "As configurações atuais ficam guardadas em orvobkp.ini.");
    if (ShowMessage(question, QStringLiteral("RESET"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return false;
    const QString working = InFolder(folder, "redov.ini");
    // Read before the reset, which deletes the redov.ini that names the folder.
    const QString omni = TermsOmniFolder(folder, working);
    if (!ResetSettingsFiles(folder, omni)) {
        ShowMessage(QStringLiteral("Não foi possível guardar orvo.ini em orvobkp.ini: nada foi apagado."),
                    QStringLiteral("RESET"), MB_OK, MB_ICONERROR);
        return false;
    }
    ShowMessage(QStringLiteral("VELMORA RESET"), QStringLiteral("RESET"), MB_OK);
    return true;
}
