/*
 * Asks for two distances, a quadrant and a name, and leaves them in public fields for the caller.
 * Button1Click checks the texts, stores the values and closes with 1, while cancelling closes with
 * 2, so the fields count only after result 1.
 */
#include "objects/ui/TXYPosCfgDlg.h"

#include "objects/DisplayTexts.h"
#include "objects/Xyposcfg.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TXYPosCfgDlg::TXYPosCfgDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Waypoint por XY"));
    Edit1 = new QLineEdit(DisplayDistanceText(0.0), this);
    Edit2 = new QLineEdit(DisplayDistanceText(0.0), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({QStringLiteral("Q1"), QStringLiteral("Q2"), QStringLiteral("Q3"), QStringLiteral("Q4")});
    ComboBox1->setCurrentIndex(0);
    Edit3 = new QLineEdit(this);
    Edit3->setMaxLength(79);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Dist.X"), this), Edit1);
    form->addRow(new QLabel(QStringLiteral("Dist.Y"), this), Edit2);
    form->addRow(new QLabel(QStringLiteral("Quad"), this), ComboBox1);
    form->addRow(new QLabel(QStringLiteral("Nome"), this), Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
}

void TXYPosCfgDlg::Button1Click()
{
    // The check comes before any field is written, so a refused entry changes nothing and the user
    // can correct it in the open dialog.
    if (const QString why = XYEntryRefusal(Edit1->text(), Edit2->text(), Edit3->text()); !why.isEmpty()) {
        ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
        return;
    }
    double x = 0.0, y = 0.0;
    // The results of both reads are not tested because XYEntryRefusal has already accepted the
    // same texts.
    ReadXYDistance(Edit1->text(), x);
    ReadXYDistance(Edit2->text(), y);
    XDistance = x;
    YDistance = y;
    // The index becomes a digit: Q3 has index 2 and gives '3'. An index of -1, meaning no choice,
    // counts as Q1.
    Quadrant = static_cast<char>('1' + (ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentIndex()));
    WaypointName = XYWaypointName(Edit3->text());
    done(1);
}
