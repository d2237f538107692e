#pragma once
// Restricted mode's file dialogs: whichever command shows one, it comes up
// read-only (no rename, no delete, no new folder, neither from its buttons
// nor from its context menu nor from the Delete key), and a Save dialog
// writes only where restricted mode may (RestrictedWriteAllowed): it opens
// there, and a path elsewhere is refused with a message while the dialog
// stays open. The guard watches the application for file dialogs being
// shown, so a dialog added later is covered without its command knowing; it
// uses the program's own dialogs, never the desktop's, whose options it
// could not set.
#include "config/ui/SaveFileDialog.h"

#include <QObject>

class QFileDialog;

class RestrictedFileDialogs final : public QObject, public SaveGuard
{
public:
    // Watches every window of the application from now until destroyed;
    // programFolder is the program's AppDir.
    explicit RestrictedFileDialogs(const QString& programFolder);
    ~RestrictedFileDialogs() override;
    RestrictedFileDialogs(const RestrictedFileDialogs&) = delete;
    RestrictedFileDialogs& operator=(const RestrictedFileDialogs&) = delete;

    static void MakeReadOnly(QFileDialog& dialog);

    QString StartFolder(const QString& start) const override;
    bool MayWrite(const QString& path) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString programFolder_;
    bool nativeWasOff_ = false;
    const SaveGuard* guardBefore_ = nullptr;
};
