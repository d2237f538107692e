// "Exportar Objetos", "Importar Objetos", the CSV waypoint export and import
// and the spreadsheet export of the "Arquivo" menu.
#include "shell/ui/MainWindowPackageCommands.h"
#include "config/ui/SaveFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <memory>
#include <utility>

#include "config/OptionsModel.h"
#include "objects/Waypoint.h"
#include "objects/ui/TImportDlg.h"
#include "objects/ui/TRaymarineForm.h"
#include "platform/AppDir.h"
#include "platform/FileDialogTexts.h"
#include "platform/Files.h"
#include "platform/MessageWindow.h"
#include "platform/Messages.h"
#include "platform/ShellOpen.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserFiles.h"
#include "shell/CsvWaypoints.h"
#include "shell/ExportPackage.h"
#include "shell/Globals.h"
#include "shell/NavigationReadouts.h"
#include "shell/ui/TMainForm.h"

namespace {

constexpr int kOpenInSpreadsheet = 6741;
constexpr int kPackageFilter = 7715;
constexpr int kNotWritten = 18346;
constexpr int kNotRead = 18347;
constexpr int kPackageName = 18348;

// Joins the relative folder to AppDir(), so the CSV dialogs start beside the program and not in
// the process's current directory.
QString ProgramFolder(const QString& relative)
{
    return ResolvePath(QDir(AppDir()).filePath(relative));
}

QString CsvFilter()
{
    // Qt's dialogs want the pattern in parentheses after the label, so the label|pattern text is
    // passed through FileDialogFilter first.
    return FileDialogFilter(QStringLiteral("CSV (*.csv)|*.csv"));
}

QString ChooseOpenCsv(QWidget* parent, const QString& start)
{
    QFileDialog dialog(parent, QString(), start, CsvFilter());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(FileDialogSuffix(QStringLiteral("*.csv")));
    // The selection is tested as well as the result, because constFirst() on an empty list is
    // undefined. Cancelling and accepting nothing both give an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The file's lines, an empty line and its name, in the message window.
void ShowWrittenFile(const QByteArray& bytes, const QString& path)
{
    const QString caption = QStringLiteral("Export .CSV");
    QStringList lines = FromCp1252(bytes).split(QStringLiteral("\r\n"));
    // Text ending in a line break splits into one extra empty entry: "a\r\nb\r\n" gives "a", "b"
    // and "". Dropping it leaves just the one blank line added below before the path.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    lines << QString() << path;
    // A message window that is already up gets the whole text as one string, so no second modal
    // window is stacked on it.
    if (MsgWindowDlg) {
        ShowOrDeferMessageWindow(lines.join(QLatin1Char('\n')), caption);
        return;
    }
    std::unique_ptr<MessageWindow> window = MakeMessageWindow(caption, QString());
    window->SetLeftAligned();
    window->ClearLines();
    for (const QString& line : lines)
        window->AddLine(line);
    // ShowModal runs its own event loop, and code reached from there must find this window through
    // the global. The global is cleared before the window is destroyed, so it never points at a
    // dead window.
    MsgWindowDlg = window.get();
    window->ShowModal();
    MsgWindowDlg = nullptr;
    window.reset();
    // Runs last, once the window is gone and the global is null again, so that showing these
    // messages starts from a clear state.
    ShowDeferredMessages();
}

} // namespace

PackageCommandDialogs RealPackageDialogs()
{
    PackageCommandDialogs d;
    d.SavePackage = [](QWidget* parent, const QString& folder) {
        const QString place = QFileDialog::getExistingDirectory(parent, QString(), folder);
        if (place.isEmpty())
            return QString();
        QString name = QStringLiteral("export");
        if (!InputQuery(FileDialogFilter(LoadStr(kPackageFilter)), LoadStr(kPackageName), name)
            || name.trimmed().isEmpty())
            return QString();
        // The name is trimmed before it is joined: folder D:/x and " trip " give D:/x/trip. A path
        // that may not be written comes back empty, which callers treat as a cancel.
        const QString package = QDir(place).filePath(name.trimmed());
        return MayWriteChosenPath(package) ? package : QString();
    };
    d.OpenPackage = [](QWidget* parent) {
        TImportDlg dialog(parent);
        return dialog.exec() == QDialog::Accepted ? dialog.ResultPath : QString();
    };
    d.SaveCsv = [](QWidget* parent, const QString& folder, const QString& name) {
        return AskSaveFile(parent, folder, name, CsvFilter(), FileDialogSuffix(QStringLiteral("*.csv")));
    };
    d.OpenCsv = [](QWidget* parent, const QString& folder) { return ChooseOpenCsv(parent, folder); };
    return d;
}

PackageCommandDialogs& PackageDialogs()
{
    // Built on the first call and handed out by reference, so a dialog replaced through it stays
    // replaced for every later command.
    static PackageCommandDialogs dialogs = RealPackageDialogs();
    return dialogs;
}

void TMainForm::Exportar1Click()
{
    // Checked before the dialog too, so that no folder is asked for when there is no chart to
    // export.
    GeoCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return;
    const QString chosen = PackageDialogs().SavePackage(this, DialogStartFolder(QStringLiteral("A:\\")));
    // the dialog ran the event loop: the chart window may have closed
    canvas = ActiveCanvas();
    // The path is checked again here because a replaced SavePackage need not have checked it.
    if (chosen.isEmpty() || !canvas || !MayWriteChosenPath(chosen))
        return;
    // Qt keeps override cursors on a stack, so this call needs exactly one restore, made before
    // anything else can return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PackageExportResult result = ExportPackage(*canvas, chosen);
    QApplication::restoreOverrideCursor();
    (void)result; // a failure was shown to the user; the old package stands
}

void TMainForm::Importar1Click()
{
    const QString path = PackageDialogs().OpenPackage(this);
    // Fetched only after the dialog, whose event loop may have closed or switched the chart
    // window. Without a chart the dialog still opens, but the chosen package is then ignored.
    GeoCanvas* canvas = ActiveCanvas();
    if (path.isEmpty() || !canvas)
        return;
    ImportPackage(*canvas, path);
    RefreshChartWindows();
}

void TMainForm::ExportarparaCSV1Click()
{
    const QString path =
        PackageDialogs().SaveCsv(this, ProgramFolder(QStringLiteral("Data/Export")), QStringLiteral("export.csv"));
    if (path.isEmpty() || !MayWriteChosenPath(path))
        return;
    // Without an options object an empty text goes to ReadoutSeparator, which settles the
    // separator for the file.
    const QString separator = ReadoutSeparator(Options() ? Options()->DecimalSeparatorText() : QString());
    // The bytes are kept after writing so that the fallback window below shows exactly what went
    // into the file.
    const QByteArray bytes = CsvWaypointFile(CsvWaypointsOf(WaypointList), separator);
    if (!WriteFileDurably(path, bytes)) {
        ShowMessage(LoadStr(kNotWritten).arg(path), LoadStr(7261), MB_OK, MB_ICONERROR);
        return;
    }
    QCoreApplication::processEvents();
    if (ShowMessage(LoadStr(kOpenInSpreadsheet), QStringLiteral("VELMORA-EXCEL"), MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    // When no program takes the file, its contents are shown in a message window instead. The
    // export itself has already succeeded by then.
    if (!InstalledShellOpener().Open(path))
        ShowWrittenFile(bytes, path);
}

void TMainForm::ImportardeCSV1Click()
{
    const QString path = PackageDialogs().OpenCsv(this, ProgramFolder(QStringLiteral("Data/Import")));
    if (!path.isEmpty()) {
        QFile file;
        // The resolved path is the one opened, while the messages below name the path as the user
        // chose it.
        const FileCheck check = OpenUserFile(ResolvePath(path), FileBounds::kTextImport, file);
        // These two outcomes have a text of their own that takes the size limit; every other
        // failure gets the general "not read" message.
        if (check == FileCheck::NotRegular || check == FileCheck::TooLarge) {
            ShowMessage(FileCheckText(check, path, FileBounds::kTextImport), LoadStr(7261), MB_OK, MB_ICONERROR);
        } else if (check != FileCheck::Ok) {
            ShowMessage(LoadStr(kNotRead).arg(path), LoadStr(7261), MB_OK, MB_ICONERROR);
        } else {
            const CsvImportResult read = ImportCsvWaypoints(file, WaypointList);
            if (!read.Read)
                ShowMessage(LoadStr(kNotRead).arg(path), LoadStr(7261), MB_OK, MB_ICONERROR);
            else if (read.Skipped > 0)
                ShowMessage(CsvSkippedText(read), LoadStr(7261), MB_OK, MB_ICONWARNING);
        }
    }
    // Reached on every path, a cancel or a failed read included, so the charts also show the
    // waypoints of a partly skipped import.
    RefreshChartWindows();
}

void TMainForm::ExportarparaXLSRaymarine1Click()
{
    // made once and kept for the run
    auto* form = findChild<TRaymarineForm*>(QStringLiteral("RaymarineForm"));
    if (!form) {
        form = new TRaymarineForm(this);
        // findChild above looks for this very name, so the two must match or each call would make
        // another form. The main window owns the form as its parent.
        form->setObjectName(QStringLiteral("RaymarineForm"));
    }
    form->exec();
}

void ConnectPackageCommands(TMainForm& form)
{
    const std::pair<const char*, void (TMainForm::*)()> commands[] = {
        {"Exportar1", &TMainForm::Exportar1Click},
        {"Importar1", &TMainForm::Importar1Click},
        {"ExportarparaCSV1", &TMainForm::ExportarparaCSV1Click},
        {"ImportardeCSV1", &TMainForm::ImportardeCSV1Click},
        {"ExportarparaXLSRaymarine1", &TMainForm::ExportarparaXLSRaymarine1Click},
    };
    for (const auto& command : commands) {
        // Copied out of the table, which is gone when this function returns; the lambda then holds
        // its own method pointer. With the form as context, the connection ends when the form
        // does.
        const auto handler = command.second;
        if (QAction* item = form.MenuItem(QString::fromLatin1(command.first)))
            QObject::connect(item, &QAction::triggered, &form, [&form, handler] { (form.*handler)(); });
    }
}
