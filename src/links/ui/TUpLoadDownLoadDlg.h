#pragma once
// The GPS transfer dialog: the navigator picks the port and the maker and
// starts the transfer of the mode the opener set. Furuno and NMEA units get
// sentences written by a worker that owns the port for the transfer (the
// sentences are built here first, so the worker never reads the object
// lists); Garmin and eTrex units go through the GarminTransfer interface,
// whose conversation runs on such a worker too.
#include "links/GarminTransfer.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QCheckBox;
class QFile;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SerialDevice;
struct UploadPlan;

class TUpLoadDownLoadDlg : public QDialog
{
public:
    // garmin may be none: the serial Garmin link then serves the Garmin
    // kinds. deviceFolder is where the USB serial adapters are
    // looked for.
    explicit TUpLoadDownLoadDlg(QWidget* owner = nullptr, GarminTransfer* garmin = nullptr,
                                const QString& deviceFolder = QStringLiteral("/dev"));
    ~TUpLoadDownLoadDlg() override;

    // Set by the opener before the dialog shows.
    int Mode = 0;
    QString TrackFileName;

    QLabel* Label1 = nullptr;  // port label
    QLabel* Label2 = nullptr;  // maker label
    QLabel* Label3 = nullptr;  // the note
    QListWidget* ListBox1 = nullptr;  // ports
    QListWidget* ListBox2 = nullptr;  // makers
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;  // start
    QPushButton* Button2 = nullptr;  // cancel
    QCheckBox* CheckBox1 = nullptr;  // capture
    QPlainTextEdit* Memo2 = nullptr;  // the sentences sent

    void SetCaptions();
    // The maker entries the opener offers; the first is selected.
    void SetMakerEntries(const QStringList& entries);
    int GetDeviceKind() const;

    bool OpenPort(const QString& portName, int kind);
    void ClosePort();

    void Button1Click();
    void Button2Click();
    // Start the upload on the open port; the end comes with TransferFinished.
    bool SendFuruno();
    bool SendNmea();

    bool TransferRunning() const { return running_; }

    void reject() override;

    // Called when a transfer has ended, its message already shown.
    std::function<void(bool success)> OnTransferFinished;

private:
    bool StartUpload(UploadPlan plan);
    void StartGarmin(int kind);
    void FinishGarmin(bool success);
    void FinishTransfer(bool success);
    void StopWorker();
    void CloseCapture();

    std::unique_ptr<GarminTransfer> ownGarmin_;
    GarminTransfer* garmin_;
    GarminTransferJob garminJob_;
    bool garminRunning_ = false;
    std::unique_ptr<SerialDevice> device_;
    std::unique_ptr<QFile> capture_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};
