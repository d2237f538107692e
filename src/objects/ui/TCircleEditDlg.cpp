/*
 * Edits a circle through a reference to the caller's ZoneEdit. Colour, pen, hatch, transparency
 * and alpha go into that copy as soon as their controls change, while name, centre, radius and
 * alarm wait for Button1Click, which checks the texts first. A second copy, taken on opening,
 * restores everything when the dialog is rejected. An ObjectWatch on the source zone sets gone_
 * and queues a reject if the zone is destroyed while the dialog is open.
 */
#include "objects/ui/TCircleEditDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "objects/Waypointcfg.h"
#include "view/Zoneediting.h"
#include "platform/Messages.h"
#include "view/ui/ChildWin.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Formats degrees with the decimal places from Settings. Both the constructor and Button2Click use
// it, so a picked point reads like the one first shown.
QString CompactLatitude(double degrees)
{
    QString text;
    Latitude(degrees).FormatCompact(text, Settings.CoordinatesDecPlaces);
    return text;
}

QString CompactLongitude(double degrees)
{
    QString text;
    Longitude(degrees).FormatCompact(text, Settings.CoordinatesDecPlaces);
    return text;
}

} // namespace

// opened_ is copied before any control can write to edit_. watch_ is declared last in the class,
// so it is destroyed first and gone_ is still alive for its callback.
TCircleEditDlg::TCircleEditDlg(QWidget* owner, ZoneEdit& edit)
    : QDialog(owner), edit_(edit), opened_(edit), watch_([this](GeoObject*) {
          // told inside the zone's destructor, perhaps on another thread
          gone_ = true;
          // Queued, so reject() runs later in the dialog's own thread and not inside the zone's
          // destructor. With the dialog as context object, Qt drops the call if the dialog is
          // destroyed first.
          QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
      })
{
    setWindowTitle(QStringLiteral("Edita Círculo"));
    setObjectName(QStringLiteral("TCircleEditDlg"));
    watch_.Watch(edit_.source);

    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("..."), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Edit1 = new QLineEdit(CircleRadiusText(edit_.radiusNm), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Kept as shown, for comparison on Ok. A radius changed and then typed back to this same text
    // counts as unedited.
    openedRadius_ = Edit1->text();
    Edit2 = new QLineEdit(edit_.name, this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    MaskEdit1 = new QLineEdit(this);
    MaskEdit2 = new QLineEdit(this);
    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    // Without a vertex the two centre fields stay blank, and Button1Click has no centre to write.
    if (!edit_.vertices.empty()) {
        MaskEdit1->setText(CompactLatitude(edit_.vertices[0].Lat.Degrees()));
        MaskEdit2->setText(CompactLongitude(edit_.vertices[0].Lon.Degrees()));
    }
    CheckBox1 = new QCheckBox(QStringLiteral("hachurado"), this);
    CheckBox1->setChecked(edit_.hatch);
    CheckBox2 = new QCheckBox(QStringLiteral("transparente %"), this);
    CheckBox2->setChecked(edit_.transparent);
    Panel1 = new QPushButton(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(40, 20);
    PaintColourPanel(*Panel1, edit_.colour);
    ListBox2 = NewPenStyleList(this);
    ListBox3 = NewPenWidthList(this);
    ShowPen(*ListBox2, *ListBox3, edit_);
    Edit4 = new QSpinBox(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setRange(0, 100);
    {
        // filling the box is no change of the alpha
        const QSignalBlocker blocker(Edit4);
        Edit4->setValue(AlphaPercent(edit_.alpha));
    }
    Alarm.Build(this);
    Alarm.Show(edit_);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(QStringLiteral("Nome"), Edit2);
    add(QStringLiteral("Latitude"), MaskEdit1);
    add(QStringLiteral("Longitude"), MaskEdit2);
    // Starts at row 1 and spans two rows in the third column, which puts the button beside
    // Latitude and Longitude. It has to move if a row is added above them.
    grid->addWidget(Button2, 1, 2, 2, 1);
    add(QStringLiteral("Raio"), Edit1);
    add(QStringLiteral("Cor"), Panel1);
    add(QStringLiteral("Traço"), ListBox2);
    add(QStringLiteral("Espessura"), ListBox3);
    grid->addWidget(CheckBox1, row++, 1);
    // row is not advanced here, so Edit4 lands on the same line as this check box.
    grid->addWidget(CheckBox2, row, 1);
    grid->addWidget(Edit4, row++, 2);
    auto* right = new QVBoxLayout;
    right->addWidget(Alarm.GroupBox1);
    right->addStretch();
    right->addWidget(Button1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(right);

    connect(Button1, &QPushButton::clicked, this, &TCircleEditDlg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TCircleEditDlg::Button2Click);
    connect(Panel1, &QPushButton::clicked, this, &TCircleEditDlg::Panel1Click);
    connect(ListBox2, &QListWidget::itemClicked, this, &TCircleEditDlg::ListBox2Click);
    connect(ListBox3, &QListWidget::itemClicked, this, &TCircleEditDlg::ListBox3Click);
    // Connected after the boxes were filled, so showing the opening values writes nothing back to
    // edit_.
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { edit_.hatch = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { edit_.transparent = on; });
    connect(Edit4, &QSpinBox::valueChanged, this, &TCircleEditDlg::Edit4Change);
    // textEdited fires for the user's typing but not for setText, so putting back the text
    // ZoneNameTyped returns does not call this handler again.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = ZoneNameTyped(text);
        if (kept != text)
            Edit2->setText(kept);
    });
    // anything but "&Ok" cancels: the copy goes back to what it was
    connect(this, &QDialog::rejected, this, [this] {
        // If the zone is gone the copy is left as edited. The caller can tell this from a plain
        // cancel through SourceGone().
        if (!gone_)
            edit_ = opened_;
    });
}

// Every check comes before the first write, so a refused text leaves centre, radius, name and
// alarm in edit_ untouched and the dialog open.
void TCircleEditDlg::Button1Click()
{
    if (const QString why = CircleEditRefusal(MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()),
                                              MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()),
                                              Edit1->text(), openedRadius_);
        !why.isEmpty()) {
        ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
        return;
    }
    if (!edit_.vertices.empty()) {
        // The present centre is the starting value, so an axis its reader does not write stays
        // where it was.
        double latitude = edit_.vertices[0].Lat.Degrees();
        double longitude = edit_.vertices[0].Lon.Degrees();
        ReadCompactLatitude(MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()), latitude);
        ReadCompactLongitude(MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()), longitude);
        edit_.vertices[0] = GeoPoint(latitude, longitude);
    }
    // Converting unchanged text back could lose digits that the text does not show, so the number
    // is replaced only when the text differs.
    if (Edit1->text() != openedRadius_)
        CircleRadiusTyped(Edit1->text(), edit_.radiusNm);
    edit_.name = Edit2->text();
    Alarm.Take(edit_);
    // The watch ends before closing, so a zone destroyed after this no longer sets gone_ or queues
    // a reject.
    watch_.UnwatchAll();
    // 1 is QDialog::Accepted, so rejected is not emitted and the handler that restores opened_
    // does not run.
    done(1);
}

// Starts from what the fields hold now, typed but not yet accepted, and writes only to the fields.
// edit_ gets the new centre in Button1Click.
void TCircleEditDlg::Button2Click()
{
    double latitude = 0.0, longitude = 0.0;
    ReadCompactLatitude(MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()), latitude);
    ReadCompactLongitude(MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()), longitude);
    const bool ok = EditZonePoint(this, LatestChartCanvas, EditPoint, latitude, longitude);
    // gone_ is tested after the call because the zone may be destroyed while the point is being
    // edited.
    if (!ok || gone_)
        return;
    MaskEdit1->setText(CompactLatitude(latitude));
    MaskEdit2->setText(CompactLongitude(longitude));
}

void TCircleEditDlg::Panel1Click()
{
    ColourPanelClicked(*Panel1, PickColour, edit_);
}

void TCircleEditDlg::ListBox2Click()
{
    PenStyleClicked(*ListBox2, *ListBox3, edit_);
}

void TCircleEditDlg::ListBox3Click()
{
    PenWidthClicked(*ListBox2, *ListBox3, edit_);
}

void TCircleEditDlg::Edit4Change()
{
    edit_.alpha = PercentAlpha(Edit4->value());
    // update() only schedules a paint, so quick steps of the spin box can merge into one repaint
    // of the owner's top-level window.
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}
