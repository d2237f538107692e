/*
 * Builds the closing question at fixed heights, with horizontal places computed from the
 * translated text. AskToClose runs it and stores the tick box in the settings, from which the next
 * dialog is preset.
 */
#include "view/ui/TCloseQueryDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "config/Settings.h"
#include "platform/StringTable.h"
#include "view/WorkAreaDialogRules.h"

TCloseQueryDlg::TCloseQueryDlg(QWidget* owner) : QDialog(owner)
{
    Label1 = new QLabel(this);
    Label1->move(10, 16);
    CheckBox1 = new QCheckBox(this);
    CheckBox1->move(10, 88);
    CheckBox1->resize(257, CheckBox1->sizeHint().height());
    CheckBox1->setChecked(Settings.RestoreWorkArea);
    Button1 = new QPushButton(this);
    Button1->resize(75, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    Button2 = new QPushButton(this);
    Button2->resize(75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetCaptions();
}

// Order matters: the label must have its text and be resized before the layout is computed,
// because its width decides the window width and where both buttons stand.
void TCloseQueryDlg::SetCaptions()
{
    setWindowTitle(LoadStr(4832));
    Label1->setText(LoadStr(4833));
    CheckBox1->setText(LoadStr(4834));
    Button1->setText(LoadStr(151));
    Button2->setText(LoadStr(161));
    Label1->adjustSize();
    const CloseQueryLayout layout = CloseQueryLayoutFor(Label1->width(), Button1->width(), Button2->width());
    Label1->move(layout.LabelLeft, Label1->y());
    setFixedSize(layout.ClientWidth, 109);
    Button1->move(layout.OkLeft, 48);
    Button2->move(layout.CancelLeft, 48);
}

bool AskToClose(TCloseQueryDlg& dialog)
{
    const int result = dialog.exec();
    // The box can still be read here because exec() only hides the dialog; the caller owns it.
    Settings.RestoreWorkArea = dialog.CheckBox1->isChecked();
    return result == QDialog::Accepted;
}
