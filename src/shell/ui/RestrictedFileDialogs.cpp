#include "shell/ui/RestrictedFileDialogs.h"

#include "platform/Messages.h"
#include "shell/RestrictedMode.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>

RestrictedFileDialogs::RestrictedFileDialogs(const QString& programFolder)
    : programFolder_(programFolder), nativeWasOff_(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    qApp->installEventFilter(this);
    guardBefore_ = SetSaveGuard(this);
}

RestrictedFileDialogs::~RestrictedFileDialogs()
{
    SetSaveGuard(guardBefore_);
    qApp->removeEventFilter(this);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeWasOff_);
}

QString RestrictedFileDialogs::StartFolder(const QString& start) const
{
    // the folder the command meant when a new file may be written there,
    // else the data folder
    const RestrictedWriteFolders folders = RestrictedWritableFolders(programFolder_);
    if (!start.isEmpty() && RestrictedWriteAllowed(folders, QDir(start).filePath(QStringLiteral("novo"))))
        return start;
    return folders.DataFolder;
}

bool RestrictedFileDialogs::MayWrite(const QString& path) const
{
    const RestrictedWriteFolders folders = RestrictedWritableFolders(programFolder_);
    if (RestrictedWriteAllowed(folders, path))
        return true;
    ShowMessage(RestrictedWriteRefusedText(folders, path), QStringLiteral("Modo restrito"), MB_OK, MB_ICONWARNING);
    return false;
}

void RestrictedFileDialogs::MakeReadOnly(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, true);
    // the option disables the button, rename and delete; the menu's new
    // folder follows the button only when the menu opens
    if (QAction* newFolder = dialog.findChild<QAction*>(QStringLiteral("qt_new_folder_action")))
        newFolder->setEnabled(false);
}

bool RestrictedFileDialogs::eventFilter(QObject* watched, QEvent* event)
{
    // Polish comes before the dialog is first drawn, Show at every showing
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            MakeReadOnly(*dialog);
    }
    return QObject::eventFilter(watched, event);
}
