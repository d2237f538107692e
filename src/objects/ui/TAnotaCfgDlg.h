#pragma once
// TAnotaCfgDlg: a text's words, angle, options, alignment, position and font,
// written into the text by OK only.
#include "geo/ObjectHold.h"
#include "objects/Anotacfg.h"

#include <QDialog>

#include <functional>

class Anota;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TAnotaCfgDlg final : public QDialog
{
public:
    // Without a text OK changes nothing. A text destroyed while the dialog
    // shows closes it as cancelled.
    TAnotaCfgDlg(QWidget* owner, Anota* text);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit* Edit1 = nullptr; // text
    QLineEdit* Edit2 = nullptr; // angle
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr, *RadioButton4 = nullptr;
    QLineEdit* MaskEdit1 = nullptr; // latitude
    QLineEdit* MaskEdit2 = nullptr; // longitude
    QPushButton* Button1 = nullptr; // Fonte
    QPushButton* Button2 = nullptr; // Ok
    QPushButton* Button3 = nullptr; // Cancela

    // The font box; the font it ends with stays the dialog's until OK.
    void Button1Click();
    void Button2Click();
    void Edit1Change();
    AnotaCfgFields Typed() const;
    // Runs the font box and gives back whether it ended with OK; tests
    // replace it.
    std::function<bool(AnotaFont&)> ChooseFont;

private:
    ObjectHold<Anota> text_;
    AnotaCfgFields opened_;
    AnotaFont font_;
};
