#pragma once
// TOziMap2KapForm: the window that turns an OZI-calibrated image into a KAP
// chart of the program's Data/OziMaps folder and lets the catalogue list it.
// The rules it follows live in charts/OziConversionRules; it only wires its
// controls to them and to its converter.
#include <QDialog>

#include "charts/Kapgen.h"

class Atlas;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class TOziMap2KapForm final : public QDialog
{
public:
    explicit TOziMap2KapForm(Atlas& atlas, QWidget* parent = nullptr);
    ~TOziMap2KapForm() override;
    TOziMap2KapForm(const TOziMap2KapForm&) = delete;
    TOziMap2KapForm& operator=(const TOziMap2KapForm&) = delete;

    void Button1Click(); // browse
    void Button2Click(); // convert
    void Button3Click(); // close

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit2 = nullptr; // title
    QLineEdit* Edit3 = nullptr; // scale
    QLineEdit* Edit1 = nullptr; // chart id
    QCheckBox* CheckBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    KapGen Generator;

private:
    static bool OnGeneratorEvent(void* form, int eventId, void* data);
    void GeneratorEvent(int eventId, void* data);

    Atlas& atlas_;
    bool failureShown_ = false; // the converter's failure reached the user
};
