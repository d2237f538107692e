#include "config/ui/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>

namespace {

const SaveGuard* Guard = nullptr;

// Asks the guard at the moment the dialog would accept, so that a refused
// path leaves the dialog open for another choice, before any question about
// replacing a file.
class GuardedSaveDialog final : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        // a folder typed in is opened, as the dialog does
        if (Guard && !files.isEmpty() && !QFileInfo(files.constFirst()).isDir() && !Guard->MayWrite(files.constFirst()))
            return;
        QFileDialog::accept();
    }
};

} // namespace

const SaveGuard* SetSaveGuard(const SaveGuard* guard)
{
    const SaveGuard* before = Guard;
    Guard = guard;
    return before;
}

QString AskSaveFile(QWidget* parent, const QString& folder, const QString& proposed, const QString& filter,
                    const QString& defaultSuffix)
{
    // a path proposed opens its own folder
    const QFileInfo asked(proposed);
    const QString start = !proposed.isEmpty() && asked.isAbsolute() ? asked.absolutePath() : folder;
    GuardedSaveDialog dialog(parent, QString(), Guard ? Guard->StartFolder(start) : start, filter);
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    // the program's own dialog: a guard could not stop the desktop's
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (!proposed.isEmpty())
        dialog.selectFile(asked.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

bool MayWriteChosenPath(const QString& path)
{
    return !Guard || Guard->MayWrite(path);
}

bool MayPrintTo(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() || MayWriteChosenPath(printer.outputFileName());
}
