#pragma once
// The NMEA sharing window. The sharing itself runs without it (CliSrvSharing,
// made at start); the window is made once, shown on demand, mirrors the
// sharing's queues, connections, counters and log, and hands its commands
// over. It stays on top of the other windows.
#include <QDialog>

#include <functional>

class CliSrvSharing;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

class TCliSrvFormDlg : public QDialog
{
public:
    // Shown lines of each queue list; the labels give the whole counts.
    static constexpr int kShownQueued = 200;
    static constexpr int kViewMs = 250;

    explicit TCliSrvFormDlg(CliSrvSharing& sharing, QWidget* parent = nullptr);
    ~TCliSrvFormDlg() override;

    // Picks the file "Carregar" queues; empty: none. Tests replace it.
    std::function<QString()> ChooseFile;

    QTabWidget* Pages = nullptr;
    // "Servidor"
    QListWidget* TransmitList = nullptr;
    QLineEdit* PortEdit = nullptr;
    // Who may connect: this computer only, or the boat's network; the note
    // beside it says what the choice means.
    QComboBox* ReachCombo = nullptr;
    QLabel* ReachNote = nullptr;
    QCheckBox* SuspendCheck = nullptr;
    QPushButton* LoadButton = nullptr;
    QListWidget* ClientsList = nullptr;
    QPushButton* StartButton = nullptr;
    QPushButton* StopButton = nullptr;
    QSpinBox* SendPeriodEdit = nullptr;
    QSpinBox* SentPerTickEdit = nullptr;
    QPushButton* QueuedCounterButton = nullptr;
    QLabel* WaitingLabel = nullptr;
    // "Cliente"
    QListWidget* ServerList = nullptr;
    QListWidget* ReceivedList = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* ConnectButton = nullptr;
    QPushButton* DisconnectButton = nullptr;
    QCheckBox* ReconnectCheck = nullptr;
    QCheckBox* OnlyTransferCheck = nullptr;
    QSpinBox* ConsumerPeriodEdit = nullptr;
    QSpinBox* DispatchedPerTickEdit = nullptr;
    QPushButton* ReceivedCounterButton = nullptr;
    QLabel* ReceivedWaitingLabel = nullptr;
    // "Log"
    QListWidget* LogList = nullptr;
    QCheckBox* SaveLogCheck = nullptr;
    // the status bars: server (4 panels), clients (5 panels)
    QWidget* ServerBar = nullptr;
    QWidget* ClientBar = nullptr;
    QLabel* ServerPanels[4] = {};
    QLabel* ClientPanels[5] = {};
    QTimer* ViewTimer = nullptr;

    void StartClick();
    void StopClick();
    void LoadClick();
    void AddClick();
    void ConnectClick();
    void DisconnectClick();
    // The Delete key on the server list.
    void RemoveSelectedServer();
    // Mirrors everything the sharing holds.
    void Mirror();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MirrorLog();
    void MirrorQueue(QListWidget* list, bool received);

    CliSrvSharing& sharing_;
    std::size_t shownLog_ = 0;
    unsigned long long logGeneration_ = 0;
    bool mirroring_ = false;
};
