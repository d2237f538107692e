/*
 * Builds the lines of a diagnostics list, each a text with a state saying whether a file, folder
 * or the vector reader was found. The places come first, read from the settings file, and the list
 * is then made from them, with a configured folder added only where it differs from the program's
 * own. The rest switches the stored screen mode and gives the build date as digits.
 */
#include "shell/AboutDiagnostics.h"

#include "platform/Files.h"
#include "platform/Profile.h"
#include "vector/VectorKernel.h"

#include <QDir>
#include <QFileInfo>

#include <gdal.h>

namespace {

const QString kStamp = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The same folder, whatever the separators, letter case found on disk or trailing separator.
QString Canonical(const QString& path)
{
    return QDir::cleanPath(ResolvePath(NormalizeSeparators(path)));
}

DiagnosticLine Blank()
{
    return {QString(), kDiagnosticText};
}

// The folder the settings name, when it is another one than the program folder's.
void AddConfigured(QList<DiagnosticLine>& lines, const QString& configured, const QString& own)
{
    // A blank setting means no folder was configured, so it adds no line.
    if (configured.trimmed().isEmpty())
        return;
    const QString path = Canonical(configured.trimmed());
    // Both sides are made canonical first, so another spelling of the program's own folder is not
    // listed twice.
    if (path != Canonical(own))
        lines << FolderDiagnostic(path, path);
}

} // namespace

DiagnosticLine FileDiagnostic(const QString& path)
{
    const QString resolved = ResolvePath(NormalizeSeparators(path));
    const QFileInfo info(resolved);
    // Padded on the left to 20 characters: an 8-letter name gets 12 blanks before it, and a longer
    // one is kept whole.
    const QString name = QStringLiteral("%1").arg(QFileInfo(NormalizeSeparators(path)).fileName(), 20);
    if (info.isFile())
        return {name + QStringLiteral(" - ok\t\t") + info.lastModified().toString(kStamp), kDiagnosticPresent};
    return {name + QStringLiteral(" - err"), kDiagnosticMissing};
}

DiagnosticLine FolderDiagnostic(const QString& path, const QString& label)
{
    const QString normal = QDir::cleanPath(NormalizeSeparators(path));
    // Without a label only the last part of the path is shown; cleanPath has dropped a trailing
    // separator, which would leave that part empty.
    const QString shown = QStringLiteral("dir ") + (label.isEmpty() ? QFileInfo(normal).fileName() : label);
    if (FolderExists(ResolvePath(normal)))
        return {shown + QStringLiteral(" - ok"), kDiagnosticPresent};
    return {shown + QStringLiteral(" - err"), kDiagnosticMissing};
}

DiagnosticLine VectorReaderDiagnostic()
{
    const QString name = QStringLiteral("%1").arg(QLatin1String(VectorKernel::ModuleName), 20);
    // Registration itself is the test: the version is shown only once it has succeeded.
    if (!VectorKernel::RegisterReader())
        return {name + QStringLiteral(" - err"), kDiagnosticMissing};
    return {name + QStringLiteral(" - ok\t\t") + QString::fromLatin1(GDALVersionInfo("RELEASE_NAME")),
            kDiagnosticPresent};
}

DiagnosticPlaces ReadDiagnosticPlaces(const QString& programFolder, const QString& executable)
{
    // The folder is joined to file names as it stands, so programFolder must end with a separator.
    DiagnosticPlaces places;
    places.ProgramFolder = programFolder;
    places.Executable = executable;
    const QString working = programFolder + QStringLiteral("redov.ini");
    const auto key = [&working](const char* name) {
        return GetPrivateProfileString(QStringLiteral("Directories"), QLatin1String(name), QString(), 256, working);
    };
    places.Data = key("Data");
    places.Log = key("Log");
    places.Omni = key("Omni");
    return places;
}

// The time and the reader's line are passed in, while files and folders are looked up on disk
// during the call. Lines come out in display order, with blank ones between the groups.
QList<DiagnosticLine> AboutDiagnosticLines(const DiagnosticPlaces& places, const QDateTime& now,
                                           const DiagnosticLine& vectorReader)
{
    const QString& app = places.ProgramFolder;
    QList<DiagnosticLine> lines;
    lines << DiagnosticLine{now.toString(kStamp), kDiagnosticText} << Blank();
    lines << FileDiagnostic(places.Executable);
    for (const char* file : {"orvo.ini", "orvodef.ini", "symbols.ini"})
        lines << FileDiagnostic(app + QLatin1String(file));
    lines << vectorReader;

    lines << Blank();
    // The empty first entry stands for the data folder itself; the loops add no separator for it.
    static const char* const dataFolders[] = {"", "Autoload", "Waypoints", "Areas", "Texts", "Tracks",
                                              "Targets", "Icones", "Epos", "Export", "Import"};
    for (const char* sub : dataFolders)
        lines << FolderDiagnostic(app + QStringLiteral("Data") + (*sub ? QLatin1Char('/') + QLatin1String(sub) : QString()));
    // A configured data folder elsewhere gets the same set of subfolders checked, after the
    // program's own.
    if (!places.Data.trimmed().isEmpty() && Canonical(places.Data.trimmed()) != Canonical(app + QStringLiteral("Data"))) {
        const QString data = Canonical(places.Data.trimmed());
        for (const char* sub : dataFolders) {
            const QString path = *sub ? data + QLatin1Char('/') + QLatin1String(sub) : data;
            // Labelled with the full path, as the bare names would look the same as those of the
            // first group.
            lines << FolderDiagnostic(path, NormalizeSeparators(path));
        }
    }

    lines << Blank() << FolderDiagnostic(app + QStringLiteral("Omni"));
    AddConfigured(lines, places.Omni, app + QStringLiteral("Omni"));
    lines << Blank() << FolderDiagnostic(app + QStringLiteral("Log"));
    AddConfigured(lines, places.Log, app + QStringLiteral("Log"));
    lines << Blank() << FolderDiagnostic(app + QStringLiteral("Sounds")) << Blank();

    QStringList sounds = {QStringLiteral("course.wav"), QStringLiteral("bb.wav"), QStringLiteral("be.wav")};
    for (int digit = 0; digit <= 9; ++digit)
        sounds << QStringLiteral("%1.wav").arg(digit);
    // With the three above and the digits 0 to 9, this makes 18 sounds.
    sounds << QStringLiteral("wpt.wav") << QStringLiteral("zone.wav") << QStringLiteral("xte.wav")
           << QStringLiteral("gps.wav") << QStringLiteral("pma.wav");
    for (const QString& sound : sounds)
        lines << FileDiagnostic(app + QStringLiteral("sounds/") + sound);
    return lines;
}

QString NextScreenMode(bool touchLayoutNow)
{
    // Gives the opposite of the present layout: "0" when touch is on now, "1" when it is off.
    return touchLayoutNow ? QStringLiteral("0") : QStringLiteral("1");
}

bool StoreNextScreenMode(const QString& workingFile, bool touchLayoutNow)
{
    const bool written = WritePrivateProfileString(QStringLiteral("Screen"), QStringLiteral("Mode"),
                                                   NextScreenMode(touchLayoutNow), workingFile);
    // The flush stands first so that it runs even when the write failed; true needs both to
    // succeed.
    return FlushPrivateProfile(workingFile) && written;
}

QString BuildDateDigits()
{
    // __DATE__ is "Mmm dd yyyy", the day padded with a blank
    const QDate date = QDate::fromString(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // The blanks were reduced to one, which lets the single "d" match days of one or two digits.
    // The result is the day this source was last compiled, which an incremental build may leave
    // older than the program.
    return date.toString(QStringLiteral("yyyyMMdd"));
}
