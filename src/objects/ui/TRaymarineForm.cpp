/*
 * Lets the user tick waypoints, choose names, comments, group and output path, and writes the
 * ticked ones through a RaymarineExport model. Each show refills the model from WaypointList and
 * rebuilds the list from its entries, so list row i and entry i are the same waypoint. The
 * window's state goes back into the model only in Export, which must therefore copy it before
 * calling model_.Export. The file chooser is passed in and merely fills the path field.
 */
#include "objects/ui/TRaymarineForm.h"
#include "config/ui/SaveFileDialog.h"

#include "objects/ObjectLists.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TRaymarineForm::TRaymarineForm(QWidget* owner, FileChooser chooser) : QDialog(owner), chooser_(std::move(chooser))
{
    setObjectName(QStringLiteral("RaymarineForm"));
    Label1 = new QLabel(this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    Label2 = new QLabel(this);
    Memo1 = new QLineEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Button3 = new QPushButton(this);
    CheckBox1 = new QCheckBox(this);
    CheckBox3 = new QCheckBox(this);
    Label3 = new QLabel(this);
    ComboBox1 = new QComboBox(this);
    // Editable, so the group may be a typed name as well as the one offered; Export reads the
    // current text either way.
    ComboBox1->setEditable(true);
    ComboBox1->addItem(QStringLiteral("My Waypoints"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setValue(0);
    Button4 = new QPushButton(this);
    Button4->setObjectName(QStringLiteral("Button4"));

    auto* ticks = new QHBoxLayout;
    ticks->addWidget(Button1);
    ticks->addWidget(Button2);
    ticks->addStretch();
    auto* output = new QHBoxLayout;
    output->addWidget(Memo1, 1);
    output->addWidget(Button3);
    auto* group = new QHBoxLayout;
    group->addWidget(Label3);
    group->addWidget(ComboBox1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(ticks);
    layout->addWidget(Label2);
    layout->addLayout(output);
    layout->addWidget(CheckBox1);
    layout->addWidget(CheckBox3);
    layout->addLayout(group);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Button4);
    resize(420, 520);

    SetCaptions();
    connect(Button1, &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(Button2, &QPushButton::clicked, this, [this] { TickAll(false); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Export(); });
}

void TRaymarineForm::SetCaptions()
{
    setWindowTitle(LoadStr(3445));
    Button1->setText(LoadStr(3446));
    Button2->setText(LoadStr(3447));
    Label1->setText(LoadStr(3448));
    Label2->setText(LoadStr(3449));
    Label3->setText(LoadStr(3450));
    CheckBox1->setText(LoadStr(3451));
    Button3->setText(LoadStr(3452));
    Button4->setText(LoadStr(3454));
    CheckBox3->setText(LoadStr(3455));
}

// The list is filled before the base class handles the event, so the window appears with its
// contents in place.
void TRaymarineForm::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

// Starts the selection afresh: earlier ticks are lost and the path field returns to the model's
// path. CheckBox3, the group and the progress bar are not touched.
void TRaymarineForm::FormShow()
{
    model_.Fill(WaypointList);
    CheckBox1->setChecked(false);
    Memo1->setText(model_.outputPath);
    CheckListBox1->clear();
    for (const RaymarineExport::Entry& entry : model_.Entries()) {
        // Giving the list as parent appends the item and hands over its ownership. Appending in
        // entry order is what lets Export match ticks by position.
        auto* item = new QListWidgetItem(entry.name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TRaymarineForm::TickAll(bool ticked)
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TRaymarineForm::Button3Click()
{
    const QString path = chooser_(this, RaymarineExportFolder(), QString(), QStringLiteral("XLSX (*.xlsx)"),
                                  QStringLiteral("xlsx"));
    // An empty path means nothing was chosen, so the path already in the field stays.
    if (!path.isEmpty())
        Memo1->setText(path);
}

// Returns -1 without writing when MayWriteChosenPath refuses the path; otherwise the result is
// whatever model_.Export reports.
int TRaymarineForm::Export()
{
    auto& entries = model_.Entries();
    // Ticks are matched by position, and the loop stops at the shorter of the two sequences so
    // that neither is read past its end.
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(entries.size()); ++i)
        entries[static_cast<size_t>(i)].ticked = CheckListBox1->item(i)->checkState() == Qt::Checked;
    model_.numberedNames = CheckBox1->isChecked();
    model_.comments = CheckBox3->isChecked();
    model_.group = ComboBox1->currentText();
    model_.outputPath = Memo1->text().trimmed();
    // the path may have been typed in rather than chosen
    if (!model_.outputPath.isEmpty() && !MayWriteChosenPath(model_.outputPath))
        return -1;
    // Taken from the system's locale at each export, for example a comma under Brazilian
    // Portuguese settings.
    model_.separatorText = QString(QLocale::system().decimalPoint());
    const int written = model_.Export([this](int index, int count) {
        // The maximum goes first because QProgressBar ignores a value outside its range: with the
        // default maximum of 100, step 150 of 250 would not show.
        ProgressBar1->setMaximum(count);
        ProgressBar1->setValue(index);
        // Lets the bar repaint during the loop while clicks and keys wait, so a second press of
        // the export button cannot start Export inside itself.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    ProgressBar1->setValue(0);
    return written;
}
