/*
 * Reparents a window to the active modal dialog and, through a single-shot connection, back to its
 * home when that dialog finishes.
 */
#include "shell/ui/ModalOwner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace {

void Reparent(QWidget& window, QWidget* owner)
{
    if (window.parentWidget() == owner)
        return;
    const bool shown = window.isVisible();
    const QPoint at = window.pos();
    // setParent hides the window and may move it, so its place and visibility are restored
    // afterwards; Qt::Window keeps it a top-level window.
    window.setParent(owner, window.windowFlags() | Qt::Window);
    window.move(at);
    if (shown)
        window.show();
}

} // namespace

void ShowAboveModal(QWidget& window, QWidget& home)
{
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A window that is the dialog or contains it cannot become its child.
    if (modal && modal != &window && !window.isAncestorOf(modal)) {
        Reparent(window, modal);
        // back home before the dialog can take the window with it
        QPointer<QWidget> lent(&window);
        QPointer<QWidget> owner(&home);
        QObject::connect(
            modal, &QDialog::finished, &window,
            [lent, owner] {
                if (lent && owner)
                    Reparent(*lent, owner);
            },
            Qt::SingleShotConnection);
    }
    window.show();
    window.raise();
    window.activateWindow();
}
