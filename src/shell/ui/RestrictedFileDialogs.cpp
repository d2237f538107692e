#include "shell/ui/RestrictedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>

RestrictedFileDialogs::RestrictedFileDialogs()
    : nativeWasOff_(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    qApp->installEventFilter(this);
}

RestrictedFileDialogs::~RestrictedFileDialogs()
{
    qApp->removeEventFilter(this);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, nativeWasOff_);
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
