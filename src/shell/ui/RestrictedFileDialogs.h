#pragma once
// Restricted mode's file dialogs open files only: whichever command shows
// one, it comes up read-only (no rename, no delete, no new folder, neither
// from its buttons nor from its context menu nor from the Delete key). The
// guard watches the application for file dialogs being shown, so a dialog
// added later is covered without its command knowing; it uses the program's
// own dialogs, never the desktop's, whose options it could not set.
#include <QObject>

class QFileDialog;

class RestrictedFileDialogs final : public QObject
{
public:
    // Watches every window of the application from now until destroyed.
    RestrictedFileDialogs();
    ~RestrictedFileDialogs() override;
    RestrictedFileDialogs(const RestrictedFileDialogs&) = delete;
    RestrictedFileDialogs& operator=(const RestrictedFileDialogs&) = delete;

    static void MakeReadOnly(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool nativeWasOff_ = false;
};
