/*
 * Lets the user tick object kinds and options, then has the view write them to a chosen file. The
 * constructor builds the widgets and connects them; ticking a box leads to ItemClick, which
 * enables or disables the save button, and Button1Click gathers the ticks, asks the chooser for a
 * path and saves. Item turns an index into a check box, and its order is shared by the layout, the
 * captions and the array of ticks handed to the rules.
 */
#include "view/ui/TWorkAreaSaveForm.h"
#include "config/ui/SaveFileDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"
#include "view/WorkAreaDialogRules.h"
#include "objects/WorkAreaFiles.h"

// Default for the constructor's chooser argument; passing another callable there replaces the file
// dialog and leaves the saving steps as they are.
TWorkAreaSaveForm::FileChooser TWorkAreaSaveForm::DialogChooser()
{
    return [](QWidget* parent, const QString& folder, const QString& proposed, const QString& filter,
              const QString& defaultExtension) {
        return AskSaveFile(parent, folder, proposed, filter, defaultExtension);
    };
}

TWorkAreaSaveForm::TWorkAreaSaveForm(QWidget* owner, const QString& programFolder, Atlas* atlas, GeoCanvas* view,
                                     FileChooser chooser)
    : QDialog(owner), programFolder_(programFolder), atlas_(atlas), view_(view), chooser_(std::move(chooser))
{
    setFixedSize(246, 335);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 3, 225, 238);
    CheckBox1 = new QCheckBox(GroupBox1);
    ChkBox2 = new QCheckBox(GroupBox1);
    ChkBox3 = new QCheckBox(GroupBox1);
    CheckBox4 = new QCheckBox(GroupBox1);
    CheckBox5 = new QCheckBox(GroupBox1);
    CheckBox6 = new QCheckBox(GroupBox1);
    CheckBox7 = new QCheckBox(GroupBox1);
    CheckBox8 = new QCheckBox(GroupBox1);
    CheckBox9 = new QCheckBox(GroupBox1);
    // Item reads the member pointers, so all nine boxes must exist before this loop. Row i sits at
    // 24 + 24 * i: 24 for the first box, 216 for the last.
    for (int i = 0; i < WorkAreaItemCount; ++i) {
        Item(i)->move(8, 24 + 24 * i);
        connect(Item(i), &QCheckBox::toggled, this, [this] { ItemClick(); });
    }
    Button3 = new QPushButton(GroupBox1);
    Button3->setGeometry(160, 208, 57, 17);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    CheckBox10 = new QCheckBox(this);
    CheckBox10->move(8, 250);
    CheckBox11 = new QCheckBox(this);
    CheckBox11->move(8, 272);
    Button1 = new QPushButton(this);
    Button1->setGeometry(46, 304, 75, 25);
    // Nothing is ticked yet and toggled fires only on a change, so the starting state has to be
    // set by hand.
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button2 = new QPushButton(this);
    Button2->setGeometry(126, 304, 75, 25);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    SetCaptions();
}

void TWorkAreaSaveForm::SetCaptions()
{
    setWindowTitle(LoadStr(1741));
    GroupBox1->setTitle(LoadStr(1871));
    for (int i = 0; i < WorkAreaItemCount; ++i)
        Item(i)->setText(LoadStr(WorkAreaItemCaptions[i]));
    Button3->setText(LoadStr(1872));
    CheckBox10->setText(LoadStr(1861));
    CheckBox11->setText(LoadStr(1851));
    Button1->setText(LoadStr(1751));
    Button2->setText(LoadStr(161));
}

// The order here must match WorkAreaItemCaptions and WorkAreaItems, or a box would carry another
// kind's caption or tick. The index is not checked: it must lie between 0 and WorkAreaItemCount -
// 1.
QCheckBox* TWorkAreaSaveForm::Item(int index) const
{
    QCheckBox* const boxes[WorkAreaItemCount] = {CheckBox1, ChkBox2,   ChkBox3,   CheckBox4, CheckBox5,
                                                 CheckBox6, CheckBox7, CheckBox8, CheckBox9};
    return boxes[index];
}

bool TWorkAreaSaveForm::AnyItemChecked() const
{
    WorkAreaItems items{};
    for (int i = 0; i < WorkAreaItemCount; ++i)
        items[i] = Item(i)->isChecked();
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    return ::AnyItemChecked(items);
}

void TWorkAreaSaveForm::ItemClick()
{
    Button1->setEnabled(AnyItemChecked());
}

void TWorkAreaSaveForm::Button3Click()
{
    WorkAreaItems items{};
    for (int i = 0; i < WorkAreaItemCount; ++i)
        items[i] = Item(i)->isChecked();
    TickAllObjectKinds(items);
    // Each box whose state changes emits toggled and so runs ItemClick, which is why Button1 needs
    // no update here.
    for (int i = 0; i < WorkAreaItemCount; ++i)
        Item(i)->setChecked(items[i]);
}

void TWorkAreaSaveForm::Button1Click()
{
    WorkAreaItems items{};
    for (int i = 0; i < WorkAreaItemCount; ++i)
        items[i] = Item(i)->isChecked();
    const QString proposed = ProposedWorkAreaName(CheckBox11->isChecked(), view_);
    const QString path =
        chooser_(this, WorkAreaDataFolder(), proposed, WorkAreaFileFilter(), WorkAreaDefaultExtension());
    // An empty path means the user cancelled: the dialog stays open with its ticks unchanged.
    if (path.isEmpty())
        return;
    if (view_ && !view_->SaveWorkArea(path, FormSaveOptions(items, CheckBox10->isChecked())))
        ShowMessage(WorkAreaSaveFailedText(), windowTitle(), MB_OK, MB_ICONWARNING);
    accept();
}
