/*
 * Asks a question with three radio buttons; the single push button stores the answer in Choice and
 * closes the dialog as accepted. Dismissing it in another way leaves Choice at its initial 0.
 */
#include "view/ui/ZoomLimitOptionsForm.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/StringTable.h"

TZoomLimitOptionsForm::TZoomLimitOptionsForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(LoadStr(4973));
    setFixedSize(270, 151);
    Label1 = new QLabel(LoadStr(4974), this);
    Label1->move(8, 8);
    RadioButton1 = new QRadioButton(LoadStr(4975), this);
    RadioButton1->move(8, 40);
    RadioButton2 = new QRadioButton(LoadStr(4977), this);
    RadioButton2->move(8, 64);
    RadioButton3 = new QRadioButton(LoadStr(4976), this);
    RadioButton3->move(8, 88);
    // Radio buttons with the same parent exclude each other, so with one checked from the start a
    // click on Button1 normally gives 1, 2 or 3.
    RadioButton1->setChecked(true);
    Button1 = new QPushButton(LoadStr(151), this);
    Button1->setGeometry(98, 120, 75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TZoomLimitOptionsForm::Button1Click()
{
    if (RadioButton1->isChecked())
        Choice = 1;
    else if (RadioButton2->isChecked())
        Choice = 2;
    else if (RadioButton3->isChecked())
        Choice = 3;
    else
        Choice = 0;
    accept();
}
