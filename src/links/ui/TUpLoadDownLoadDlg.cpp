/*
 * Carries out a GPS transfer on a worker thread so that the dialog stays responsive. Button1Click
 * opens the port, picks the action from Mode and the chosen maker, and starts worker_; the worker
 * posts its progress and its end back as queued calls, and FinishTransfer or FinishGarmin then
 * joins it and cleans up. The running flags belong to the dialog's thread, while the atomic stop_
 * is how that thread tells the worker to end. The worker uses the port handle and the capture
 * file, so it must be joined before either is closed.
 */
#include "links/ui/TUpLoadDownLoadDlg.h"

#include "config/Settings.h"
#include "links/GarminSerialTransfer.h"
#include "links/SentenceUpload.h"
#include "links/SerialSentencePort.h"
#include "links/Serialdevice.h"
#include "links/TransferRules.h"
#include "links/UploadSentences.h"
#include "objects/ObjectLists.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <termios.h>

namespace {

// Hands what the worker reports to the dialog's thread.
class QueuedUploadObserver : public UploadObserver
{
public:
    // The widgets may be touched on the dialog's thread only, so each report becomes a queued call
    // to the receiver. Qt drops calls still pending when the receiver is destroyed, so they cannot
    // reach its deleted child widgets.
    QueuedUploadObserver(QObject* receiver, QPlainTextEdit* memo, QProgressBar* progress)
        : receiver_(receiver), memo_(memo), progress_(progress)
    {
    }
    void SentenceSent(const QString& sentence) override
    {
        // The sentence is captured by value because the call runs after this method has returned.
        QMetaObject::invokeMethod(receiver_, [memo = memo_, sentence] { memo->appendPlainText(sentence); },
                                  Qt::QueuedConnection);
    }
    void ProgressRange(int maximum) override
    {
        QMetaObject::invokeMethod(receiver_, [bar = progress_, maximum] { bar->setRange(0, maximum); },
                                  Qt::QueuedConnection);
    }
    void ProgressPosition(int position) override
    {
        QMetaObject::invokeMethod(receiver_, [bar = progress_, position] { bar->setValue(position); },
                                  Qt::QueuedConnection);
    }

private:
    QObject* receiver_;
    QPlainTextEdit* memo_;
    QProgressBar* progress_;
};

void Show(const TransferMessage& m)
{
    ShowMessage(m.text, m.caption, MB_OK, m.icon);
}

} // namespace

TUpLoadDownLoadDlg::TUpLoadDownLoadDlg(QWidget* owner, GarminTransfer* garmin, const QString& deviceFolder)
    : QDialog(owner)
{
    if (!garmin)
        ownGarmin_ = std::make_unique<garmin::GarminSerialTransfer>();
    // Points either at the caller's link, which stays the caller's, or at the one made and owned
    // here.
    garmin_ = garmin ? garmin : ownGarmin_.get();
    setModal(true);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label3->setWordWrap(true);
    ListBox1 = new QListWidget(this);
    ListBox1->addItems(TransferPortNames(deviceFolder));
    ListBox2 = new QListWidget(this);
    ProgressBar1 = new QProgressBar(this);
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 at value 0 shows an empty
    // one.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    CheckBox1 = new QCheckBox(this);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setReadOnly(true);

    auto* lists = new QGridLayout;
    lists->addWidget(Label1, 0, 0);
    lists->addWidget(Label2, 0, 1);
    lists->addWidget(ListBox1, 1, 0);
    lists->addWidget(ListBox2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(Label3);
    layout->addWidget(CheckBox1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Memo2);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    SetCaptions();
}

TUpLoadDownLoadDlg::~TUpLoadDownLoadDlg()
{
    // With running_ cleared, StopWorker can end the job without FinishTransfer showing a message
    // or calling back. The old value is kept because the wait cursor set at the start still needs
    // its matching restore.
    const bool wasRunning = running_;
    running_ = false;
    // Has to come first: destroying a joinable std::thread ends the program, and the worker may
    // still be using the port and the capture file.
    StopWorker();
    ClosePort();
    CloseCapture();
    if (wasRunning)
        QApplication::restoreOverrideCursor();
}

void TUpLoadDownLoadDlg::SetCaptions()
{
    const TransferCaptions c = TransferDialogCaptions();
    Label1->setText(c.port);
    Label2->setText(c.maker);
    Label3->setText(c.note);
    Button1->setText(c.start);
    Button2->setText(c.cancel);
    CheckBox1->setText(c.capture);
}

void TUpLoadDownLoadDlg::SetMakerEntries(const QStringList& entries)
{
    ListBox2->clear();
    ListBox2->addItems(entries);
    if (!entries.isEmpty())
        ListBox2->setCurrentRow(0);
}

int TUpLoadDownLoadDlg::GetDeviceKind() const
{
    // Without a selected maker the kind is GPS_NONE, which Button1Click refuses.
    const QListWidgetItem* item = ListBox2->currentItem();
    if (!item)
        return GPS_NONE;
    const QString text = item->text();
    return GpsKindOf(&text);
}

bool TUpLoadDownLoadDlg::OpenPort(const QString& portName, int kind)
{
    ClosePort();
    const QString path = SerialDevice::DevicePath(portName);
    if (path.isEmpty())
        return false;
    auto device = std::make_unique<SerialDevice>();
    // The device stays local until it has opened, so a failure leaves device_ null rather than
    // half set up.
    if (!device->OpenWithoutThread(path, TransferLineSpeed(kind), false))
        return false;
    // Throws away bytes that arrived before the transfer, so old input is not taken for an answer
    // from the unit.
    tcflush(device->Handle(), TCIFLUSH);
    device_ = std::move(device);
    return true;
}

void TUpLoadDownLoadDlg::ClosePort()
{
    if (!device_)
        return;
    tcflush(device_->Handle(), TCIFLUSH);
    device_->Close();
    device_.reset();
}

void TUpLoadDownLoadDlg::CloseCapture()
{
    if (capture_)
        capture_->close();
    capture_.reset();
}

void TUpLoadDownLoadDlg::Button1Click()
{
    if (running_)
        return;
    if (CheckBox1->isChecked()) {
        const QString path = AppDir() + QLatin1String(kCaptureFileName);
        QFile::remove(path);
        capture_ = std::make_unique<QFile>(path);
        // If the capture file cannot be opened the transfer goes on without one.
        if (!capture_->open(QIODevice::ReadWrite | QIODevice::Truncate))
            capture_.reset();
    }
    Memo2->clear();

    const int portIndex = ListBox1->currentRow();
    const int kind = GetDeviceKind();
    // currentRow is -1 when no port is selected. The capture file is already open by now, so this
    // and the next early return both close it.
    if (portIndex < 0 || kind == GPS_NONE) {
        Show(NoPortMessage());
        CloseCapture();
        return;
    }
    const QString portName = ListBox1->item(portIndex)->text();
    // the GPS input keeps its own port; the next transfer offers this one
    StoreTransferPort(AppDir() + QStringLiteral("redov.ini"), portName);
    if (!OpenPort(portName, kind)) {
        Show(PortUnavailableMessage());
        CloseCapture();
        return;
    }

    // Set before the action starts, because FinishTransfer does nothing while running_ is false
    // and StartUpload relies on it to undo this state when there is no device.
    running_ = true;
    Button1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The started actions return at once and are cleaned up by FinishTransfer later. With None no
    // worker exists, so the code after the switch undoes the button, cursor, port and capture
    // itself.
    switch (TransferActionFor(Mode, kind)) {
    case TransferAction::SendFuruno:
        SendFuruno();
        return;
    case TransferAction::SendNmea:
        SendNmea();
        return;
    case TransferAction::SendGarmin:
    case TransferAction::ReceiveGarmin:
    case TransferAction::ReceiveTrack:
        StartGarmin(kind);
        return;
    case TransferAction::None:
        break;
    }
    running_ = false;
    Button1->setEnabled(true);
    QApplication::restoreOverrideCursor();
    ClosePort();
    CloseCapture();
}

bool TUpLoadDownLoadDlg::SendFuruno()
{
    return StartUpload(SentenceUpload(WaypointList, RouteList).Plan(UploadKind::Furuno));
}

bool TUpLoadDownLoadDlg::SendNmea()
{
    return StartUpload(SentenceUpload(WaypointList, RouteList).Plan(UploadKind::Nmea));
}

bool TUpLoadDownLoadDlg::StartUpload(UploadPlan plan)
{
    // StopWorker leaves stop_ true, so the flag has to be cleared after it and before the new
    // thread starts, or the new worker would be told to stop at once.
    StopWorker();
    if (!device_) {
        FinishTransfer(false);
        return false;
    }
    running_ = true;
    stop_ = false;
    const int handle = device_->Handle();
    // The thread gets its own plan and a plain copy of the handle, so it does not touch device_.
    worker_ = std::thread([this, handle, plan = std::move(plan)] {
        SerialSentencePort port(handle, &stop_);
        QueuedUploadObserver observer(this, Memo2, ProgressBar1);
        const bool ok = SendPlan(plan, port, &observer, &stop_);
        // Posting the end is the worker's last step, so the join in FinishTransfer waits briefly
        // at most.
        QMetaObject::invokeMethod(this, [this, ok] { FinishTransfer(ok); }, Qt::QueuedConnection);
    });
    return true;
}

void TUpLoadDownLoadDlg::StartGarmin(int kind)
{
    StopWorker();
    stop_ = false;
    GarminTransferJob job;
    job.mode = Mode;
    job.kind = kind;
    job.port = device_->Handle();
    job.trackFile = TrackFileName;
    // The capture file and the stop flag are lent as plain pointers; both must stay alive until
    // the worker is joined.
    job.capture = capture_.get();
    job.stop = &stop_;
    job.progress = [this, bar = ProgressBar1](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [bar, done, total] {
                // Keeps the maximum at 1 or more and the value within it, since QProgressBar
                // ignores a value out of range. With done 3 and total 0 the range is 0 to 1 and
                // the value 1; with 25 of 20 the value is 20.
                bar->setRange(0, std::max(total, 1));
                bar->setValue(std::min(done, std::max(total, 1)));
            },
            Qt::QueuedConnection);
    };
    // The copy is kept for Finish. Prepare and Finish run on the dialog's thread, and only Run is
    // on the worker.
    garminJob_ = job;
    garmin_->Prepare(garminJob_);
    garminRunning_ = true;
    worker_ = std::thread([this, job] {
        const bool ok = garmin_->Run(job);
        QMetaObject::invokeMethod(this, [this, ok] { FinishGarmin(ok); }, Qt::QueuedConnection);
    });
}

void TUpLoadDownLoadDlg::FinishGarmin(bool success)
{
    // The end can come from the worker's queued call or from StopWorker; whichever is first clears
    // garminRunning_, and the other finds nothing to do.
    if (!garminRunning_)
        return;
    if (worker_.joinable())
        worker_.join();
    garminRunning_ = false;
    // The objects received so far are kept whatever the end.
    const bool ok = garmin_->Finish(garminJob_, success);
    // A cancelled or destroyed dialog has cleared running_ already, so it gets no outcome message.
    if (running_)
        FinishTransfer(ok);
}

void TUpLoadDownLoadDlg::StopWorker()
{
    // The order matters: raise the flag, wait for the thread to leave, then let FinishGarmin close
    // a Garmin job as unsuccessful. For an upload that last call does nothing.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
    FinishGarmin(false);
}

void TUpLoadDownLoadDlg::FinishTransfer(bool success)
{
    if (!running_)
        return;
    if (worker_.joinable())
        worker_.join();
    // The port, cursor, flag and button are back to idle before the message and the callback, so
    // neither meets a dialog that still counts as busy.
    ClosePort();
    QApplication::restoreOverrideCursor();
    running_ = false;
    Button1->setEnabled(true);
    Show(TransferOutcome(Mode, success));
    CloseCapture();
    if (OnTransferFinished)
        OnTransferFinished(success);
}

void TUpLoadDownLoadDlg::Button2Click()
{
    reject();
}

// Escape also ends up here, as QDialog turns it into reject, so every such way out stops the
// worker.
void TUpLoadDownLoadDlg::reject()
{
    const bool wasRunning = running_;
    running_ = false;  // a cancelled transfer shows no message
    StopWorker();
    // Put back just to learn whether a transfer was cut short, in which case the button and the
    // cursor need undoing.
    running_ = wasRunning;
    if (running_) {
        running_ = false;
        Button1->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    ClosePort();
    CloseCapture();
    QDialog::reject();
}
