#pragma once
// The "Garmin USB" window: the console of the Garmin USB link. It shows the
// receiver's position stream and runs the console's queries and transfers;
// everything it does is the stream's and the console's, the window only
// shows their results and hands its buttons over.
#include "links/GarminPvtStream.h"
#include "links/GarminUsbConsole.h"

#include <QWidget>

#include <functional>
#include <memory>

struct GarminPvtFix;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class TGarminUSBCtrlForm : public QWidget, public GarminConsoleView
{
public:
    // values: the own ship's Garmin fix; positionsEnabled: the options
    // dialog exists and its Garmin USB box is ticked; settingsFile: the
    // working settings (the model is kept there).
    TGarminUSBCtrlForm(GarminPvtFix& values, GarminPvtStream::DeviceFactory devices,
                       std::function<bool()> positionsEnabled, const QString& settingsFile,
                       QWidget* parent = nullptr);
    ~TGarminUSBCtrlForm() override;

    GarminPvtStream& Stream() { return *stream_; }
    GarminUsbConsole& Console() { return *console_; }

    void StartPvt() { stream_->StartPvt(); }
    bool StopPvt() { return stream_->StopPvt(); }
    void RestartTimerTimer() { stream_->RestartTimerTimer(); }

    // handlers
    void Button5Click();   // INFO
    void Button1Click();   // PROTO
    void Button14Click();  // TRK and Protocolo
    void Button11Click();  // GPS=>PC WPT
    void Button12Click();  // GPS=>PC RTE
    void Button10Click();  // PC=>GPS WPT
    void Button13Click();  // PC=>GPS RTE
    void Button2Click();   // POS
    void Button3Click();   // COPY
    void ComboBox1Change();
    void LoadModel();
    void ApplyModel();
    void SaveModel();

    // ---- GarminConsoleView
    void Log(const QString& text) override;
    void SetStatus(const QString& text) override;
    void ShowPosition(const QString& latitude, const QString& longitude, const QString& course,
                      const QString& speed) override;
    void SetTimeText(const QString& text) override;
    void SetCounters(int restarts, int losses) override;
    bool DetailedLog() const override;
    bool AutoRestart() const override;
    bool PositionsEnabled() const override;
    void SetProgressRange(int maximum) override;
    void SetProgress(int position) override;
    void EnableButtons(bool on) override;
    bool PreserveNames() const override;
    QString WaypointFormat() const override;

    QTabWidget* PageControl1 = nullptr;
    // page 1
    QLabel *LatLabel = nullptr, *LonLabel = nullptr, *CourseLabel = nullptr, *SpeedLabel = nullptr;
    QLabel* Label10 = nullptr;  // status
    QLabel* TimeLabel = nullptr;
    QLabel *RestartsLabel = nullptr, *LossesLabel = nullptr;
    QCheckBox* CheckBox1 = nullptr;  // auto-restart PVT
    // page 2
    QPushButton *Button12 = nullptr, *Button14 = nullptr, *Button11 = nullptr, *Button4 = nullptr;
    QPushButton *Button13 = nullptr, *Button10 = nullptr;
    QGroupBox* ModelGroup = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // tenta preservar nomes e símbolos
    // page 3
    QWidget* TestPage = nullptr;
    QPushButton *Button5 = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QComboBox* ComboBox2 = nullptr;  // waypoint format
    QComboBox* ComboBox3 = nullptr;  // track point format
    QCheckBox* CheckBox2 = nullptr;  // log detalhado
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;

protected:
    void closeEvent(class QCloseEvent* event) override;

private:
    void SetCaptions();
    void RunCommand(GarminUsbConsole::Operation operation);

    std::function<bool()> positionsEnabled_;
    QString settingsFile_;
    std::unique_ptr<GarminPvtStream> stream_;
    std::unique_ptr<GarminUsbConsole> console_;
};
