#pragma once
// The NMEA monitor and simulator window. Everything it shows and feeds is the
// GpsMonitor's; the window only mirrors it and hands its buttons over.
#include <QDialog>

#include <cstdint>

class GpsMonitor;
class Nmea;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

class TGpsTestDlg : public QDialog
{
public:
    // input may be none (no feeding then); both outlive the window.
    TGpsTestDlg(GpsMonitor& monitor, Nmea* input, QWidget* parent = nullptr);
    ~TGpsTestDlg() override;

    QTabWidget* Pages = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLabel* LastNMEALabel = nullptr;
    QPlainTextEdit* RichEdit1 = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton *Button3 = nullptr, *Button2 = nullptr, *Button1 = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();
    void Button2Click();
    void Button3Click();
    void Button4Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Brings the controls up to the monitor; only while the window is shown,
    // and at most once per tick of its clock.
    void Refresh();
    // The clock runs while the simulator has lines to feed, or while the
    // shown window is behind the monitor; otherwise nothing wakes it.
    void KeepClock();

    GpsMonitor& monitor_;
    Nmea* input_;
    int shownLines_ = 0;
    std::uint64_t shownRevision_ = ~std::uint64_t(0);
    std::uint64_t shownRestarts_ = 0;
};
