#pragma once
// TTargetCfgDlg: one target's properties. "Básico" edits its values and
// symbol and switches its trail and its recording at once; "AIS" (AIS
// targets only) shows what its reports gave. The only button is OK (Enter and
// Esc alike). The target is held by its handle: the navigation cycle may
// update or delete it while the dialog is open, so every action looks it up
// again, and a target gone closes the dialog with nothing applied.
#include "traffic/TargetCfgRules.h"
#include "traffic/TargetHandle.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class Target;

class TTargetCfgDlg final : public QDialog
{
public:
    TTargetCfgDlg(QWidget* owner, TargetHandle target);
    ~TTargetCfgDlg() override;

    // The moment a recording starts (its file name); unset: now.
    std::function<QDateTime()> Now;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // Básico
    QWidget* TabSheet4 = nullptr; // AIS
    QLineEdit* Edit5 = nullptr;   // name
    QLineEdit* Edit2 = nullptr;   // comment
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QLineEdit* Edit13 = nullptr; // COG
    QLineEdit* Edit26 = nullptr; // SOG
    QLineEdit* Edit7 = nullptr;  // time
    QLineEdit* Edit6 = nullptr;  // vector seconds
    QCheckBox* CheckBox6 = nullptr; // show name
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // trail
    QCheckBox* CheckBox3 = nullptr; // record
    QPushButton* Button3 = nullptr; // Ver rastro
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label10 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QCheckBox* CheckBox7 = nullptr; // vector symbol
    QCheckBox* CheckBox4 = nullptr; // protected
    QCheckBox* CheckBox5 = nullptr; // oriented
    QPushButton* Button1 = nullptr; // Ok
    // AIS page
    QLineEdit *Edit18 = nullptr, *Edit12 = nullptr, *Edit11 = nullptr, *Edit15 = nullptr, *Edit16 = nullptr,
              *Edit17 = nullptr, *Edit9 = nullptr, *Edit19 = nullptr, *Edit20 = nullptr, *Edit21 = nullptr,
              *Edit22 = nullptr, *Edit24 = nullptr, *Edit25 = nullptr, *Edit10 = nullptr, *Edit14 = nullptr,
              *Edit23 = nullptr;
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr, *ComboBox4 = nullptr;

    bool PositionEdited() const { return positionEdited_; }

    void CheckBox1Click();
    void CheckBox3Click();
    void Button3Click();
    void Button1Click();
    // What the controls hold now.
    TargetBasicFields Typed() const;

    void reject() override; // Esc is OK

private:
    // The target while it exists; gone, the dialog closes with nothing applied.
    Target* Live();
    void FillAisPage(const Target& target);

    TargetHandle handle_;
    QString symbolsFile_;
    QStringList sections_;
    std::unique_ptr<TargetCfgEdit> edit_;
    QString openedLatitude_, openedLongitude_;
    bool positionEdited_ = false;
    bool closing_ = false;
};
