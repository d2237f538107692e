#pragma once
// TVesselCfgDlg: the own ship's properties (symbol, range circles, contact,
// scale; position, course, speed, vector and positioning mode), applied by
// OK; "cfg" edits the true-scale hull at once, "Cancelar navegação" leaves
// the destination at once.
#include "traffic/VesselCfgRules.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class GeoCanvas;
class Nmea;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TVectorVesselCfgDlg;
class Vessel;

class TVesselCfgDlg final : public QDialog
{
public:
    TVesselCfgDlg(QWidget* owner, Vessel* vessel);

    // The point editor: given a position, true with the edited one on OK.
    // Unset: the program's point editor on the chart view.
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    // The chart view the navigation is cancelled through, asked at use
    // (unset: the latest chart view).
    std::function<GeoCanvas*()> Canvas;
    // The instrument input whose own-ship AIS dimensions the hull dialog
    // clears (unset or null: none).
    std::function<Nmea*()> OwnNmea;
    // Runs the hull dialog (tests answer it); unset: shown modally.
    std::function<int(TVectorVesselCfgDlg&)> RunHullDialog;

    QTabWidget* PageControl1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
           *Label11 = nullptr, *Label13 = nullptr, *Label14 = nullptr;
    QLineEdit* Edit5 = nullptr; // name
    QPlainTextEdit* Memo1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit7 = nullptr, *Edit9 = nullptr;
    QPushButton* Button3 = nullptr; // cfg
    QLineEdit* MaskEdit1 = nullptr; // latitude
    QLineEdit* MaskEdit2 = nullptr; // longitude
    QLineEdit *Edit3 = nullptr, *Edit4 = nullptr, *Edit6 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QPushButton* Button5 = nullptr; // Cancelar navegação
    QPushButton* Button6 = nullptr; // ...
    QPushButton* Button1 = nullptr; // Ok
    QPushButton* Button2 = nullptr; // Cancela

    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton3Click();
    void CheckBox3Click();
    void Button1Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void FormShow();
    // What the controls hold now.
    VesselCfgFields Typed() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyMode(VesselMode mode);
    GeoCanvas* CanvasNow() const;

    Vessel* vessel_ = nullptr; // the own ship: lives as long as the program
    QString symbolsFile_;
    QStringList sections_;
    VesselCfgEdit edit_;
    QString openedLatitude_, openedLongitude_; // what the masks read right after filling
    QString pickedLatitude_, pickedLongitude_;
    QString pickedMaskLatitude_, pickedMaskLongitude_;
};
