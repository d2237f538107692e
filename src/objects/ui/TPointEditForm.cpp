/*
 * Edits one position through several linked notations: masked, decimal and split latitude and
 * longitude, UTM, a waypoint list, nudge arrows and a displacement. Each handler passes its texts
 * to the PointEditModel, and when the model accepts them ShowModel writes the model's texts back
 * to the controls and copies its point out. Updating is the shared guard: while it is set, writes
 * made by the code do not come back as user edits. The caller's point must be in place before the
 * form is shown, because FormShow loads it into the model then.
 */
#include "objects/ui/TPointEditForm.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "objects/ObjectLists.h"
#include "objects/Utmposcfg.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Rest position of the arrow controls, halfway along their range of 0 to 1000, so a step either
// way is possible.
constexpr int UpDownMiddle = 500;

void SetIfChanged(QLineEdit* edit, const QString& text)
{
    // Setting equal text again would move the cursor to the end of the field.
    if (edit->text() != text)
        edit->setText(text);
}

QSpinBox* MakeUpDown(QWidget* parent)
{
    auto* updown = new QSpinBox(parent);
    updown->setRange(0, 1000);
    updown->setValue(UpDownMiddle);
    updown->setWrapping(false);
    updown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Only the arrows show: the number behind them means nothing to the user.
    updown->setFixedWidth(updown->sizeHint().height());
    return updown;
}

} // namespace

TPointEditForm::TPointEditForm(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    // Handlers return at once while this is set, so filling the controls here cannot reach the
    // model.
    Updating = true;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(model_.DatumItems());
    GroupBox1 = new QGroupBox(this);
    MaskEdit1 = new QLineEdit(GroupBox1);
    MaskEdit2 = new QLineEdit(GroupBox1);
    UpDown1 = MakeUpDown(GroupBox1);
    UpDown2 = MakeUpDown(GroupBox1);
    Edit5 = new QLineEdit(GroupBox1);
    Edit6 = new QLineEdit(GroupBox1);
    Edit7 = new QLineEdit(GroupBox1);
    Edit8 = new QLineEdit(GroupBox1);
    Edit9 = new QLineEdit(GroupBox1);
    Edit10 = new QLineEdit(GroupBox1);
    Edit11 = new QLineEdit(GroupBox1);
    Edit12 = new QLineEdit(GroupBox1);
    ComboBox3 = new QComboBox(GroupBox1);
    auto* latLon = new QGridLayout(GroupBox1);
    latLon->addWidget(MaskEdit1, 0, 0);
    latLon->addWidget(UpDown1, 0, 1);
    latLon->addWidget(Edit5, 0, 2);
    latLon->addWidget(Edit7, 0, 3);
    latLon->addWidget(Edit8, 0, 4);
    latLon->addWidget(Edit9, 0, 5);
    latLon->addWidget(MaskEdit2, 1, 0);
    latLon->addWidget(UpDown2, 1, 1);
    latLon->addWidget(Edit6, 1, 2);
    latLon->addWidget(Edit10, 1, 3);
    latLon->addWidget(Edit11, 1, 4);
    latLon->addWidget(Edit12, 1, 5);
    latLon->addWidget(new QLabel(QStringLiteral("Wpts"), GroupBox1), 2, 0);
    latLon->addWidget(ComboBox3, 2, 2, 1, 4);

    GroupBox2 = new QGroupBox(this);
    ComboBox1 = new QComboBox(GroupBox2);
    // Editable so that a zone can be typed, and so that ShowModel can write one with setEditText.
    ComboBox1->setEditable(true);
    ComboBox1->addItems(UtmZoneItems());
    ComboBox1->setCurrentIndex(UtmDefaultZoneItem);
    Edit1 = new QLineEdit(GroupBox2);
    Edit2 = new QLineEdit(GroupBox2);
    auto* utm = new QGridLayout(GroupBox2);
    utm->addWidget(new QLabel(QStringLiteral("Zona"), GroupBox2), 0, 0);
    utm->addWidget(ComboBox1, 0, 1);
    utm->addWidget(new QLabel(QStringLiteral("Norte"), GroupBox2), 1, 0);
    utm->addWidget(Edit1, 1, 1);
    utm->addWidget(new QLabel(QStringLiteral("Este"), GroupBox2), 2, 0);
    utm->addWidget(Edit2, 2, 1);

    GroupBox3 = new QGroupBox(this);
    Edit3 = new QLineEdit(DisplayDecimalText(0.0, 3), GroupBox3);
    Edit4 = new QLineEdit(QStringLiteral("000"), GroupBox3);
    Button3 = new QPushButton(GroupBox3);
    auto* move = new QGridLayout(GroupBox3);
    move->addWidget(new QLabel(QStringLiteral("Dist."), GroupBox3), 0, 0);
    move->addWidget(Edit3, 0, 1);
    move->addWidget(new QLabel(QStringLiteral("M"), GroupBox3), 0, 2);
    move->addWidget(new QLabel(QStringLiteral("Rumo"), GroupBox3), 1, 0);
    move->addWidget(Edit4, 1, 1);
    move->addWidget(new QLabel(QStringLiteral("T"), GroupBox3), 1, 2);
    move->addWidget(Button3, 2, 1);

    Button1 = new QPushButton(this);
    Button2 = new QPushButton(this);
    auto* layout = new QVBoxLayout(this);
    auto* datum = new QHBoxLayout;
    datum->addWidget(new QLabel(QStringLiteral("Datum"), this));
    datum->addWidget(ComboBox2);
    layout->addLayout(datum);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);

    // Both masks share a handler because the model reads latitude and longitude as a pair; the
    // decimal, split and UTM fields are grouped in the same way.
    connect(MaskEdit1, &QLineEdit::textChanged, this, [this] { MaskEdit1Change(); });
    connect(MaskEdit2, &QLineEdit::textChanged, this, [this] { MaskEdit1Change(); });
    for (QLineEdit* e : {Edit5, Edit6})
        connect(e, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
    for (QLineEdit* e : {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
        connect(e, &QLineEdit::textChanged, this, [this] { Edit7Change(); });
    // The text signal covers both a zone picked from the list and one typed by hand.
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { Edit1Change(); });
    for (QLineEdit* e : {Edit1, Edit2})
        connect(e, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
    // Sent only when the user chooses, even if the same waypoint is chosen again, and not when
    // FormShow refills the list.
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int v) { Nudged(UpDown1, v, true); });
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int v) { Nudged(UpDown2, v, false); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Esc gives 0 instead of 2; EditPointInForm treats anything but 1 as cancelled.
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    Updating = false;
}

void TPointEditForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler so the fields are loaded as the form appears, not at
    // construction, when the caller has not yet set the point.
    FormShow();
    QDialog::showEvent(event);
}

void TPointEditForm::FormShow()
{
    Updating = true;
    setWindowTitle(QStringLiteral("Editor de ponto"));
    GroupBox1->setTitle(QStringLiteral("Por lat-lon"));
    GroupBox2->setTitle(QStringLiteral("Por UTM"));
    GroupBox3->setTitle(QStringLiteral("Deslocar o ponto"));
    Button3->setText(QStringLiteral("&Deslocar"));
    Button1->setText(QStringLiteral("&Ok"));
    Button2->setText(QStringLiteral("&Cancelar"));
    // The masks go on before ShowModel, which compares and writes the masked texts using these
    // same settings.
    SetEditMask(*MaskEdit1, Settings.LatEditMask.toQString());
    SetEditMask(*MaskEdit2, Settings.LonEditMask.toQString());
    // The model must receive the point before ShowModel runs, since ShowModel copies the model's
    // point back over these two members.
    model_.PointLatitude = PointLatitude;
    model_.PointLongitude = PointLongitude;
    model_.WriteAll();
    model_.FillPicks(Waypoints());
    ComboBox3->clear();
    ComboBox3->addItems(model_.PickNames());
    // Adding items to an empty combo box selects the first one; this clears it, so no waypoint
    // looks chosen.
    ComboBox3->setCurrentIndex(-1);
    ShowModel();
    Updating = false;
}

LinkedList<WayPoint>& TPointEditForm::Waypoints() const
{
    return canvas_ ? canvas_->Waypoints() : WaypointList;
}

void TPointEditForm::ShowModel()
{
    // Remembers the earlier state because FormShow calls this with the guard already set; simply
    // clearing it at the end would drop that guard too early.
    const bool was = Updating;
    Updating = true;
    const PointEditTexts& t = model_.Texts;
    // Compared through MaskedEditValue, the same reading that MaskEdit1Change gives the model, so
    // both sides are in the same form.
    if (MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()) != t.latMask)
        MaskEdit1->setText(t.latMask);
    if (MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString()) != t.lonMask)
        MaskEdit2->setText(t.lonMask);
    SetIfChanged(Edit5, t.latDecimal);
    SetIfChanged(Edit6, t.lonDecimal);
    SetIfChanged(Edit7, t.latDeg);
    SetIfChanged(Edit8, t.latMin);
    SetIfChanged(Edit9, t.latRest);
    SetIfChanged(Edit10, t.lonDeg);
    SetIfChanged(Edit11, t.lonMin);
    SetIfChanged(Edit12, t.lonRest);
    if (ComboBox1->currentText() != t.utmZone)
        ComboBox1->setEditText(t.utmZone);
    SetIfChanged(Edit1, t.utmNorth);
    SetIfChanged(Edit2, t.utmEast);
    SetIfChanged(Edit3, t.distance);
    SetIfChanged(Edit4, t.bearing);
    // Copied out at each refresh, so the form's point follows the model and Ok has nothing left to
    // transfer.
    PointLatitude = model_.PointLatitude;
    PointLongitude = model_.PointLongitude;
    Updating = was;
}

void TPointEditForm::MaskEdit1Change()
{
    if (Updating)
        return;
    // On false nothing is redrawn, so a half-typed coordinate stays as the user left it and the
    // form's point does not change.
    if (model_.ReadMasks(MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString()),
                         MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString())))
        ShowModel();
}

void TPointEditForm::Edit5Change()
{
    if (Updating)
        return;
    if (model_.ReadDecimal(Edit5->text(), Edit6->text()))
        ShowModel();
}

void TPointEditForm::Edit7Change()
{
    if (Updating)
        return;
    // All six fields go in together, whichever one changed, so the degrees, minutes and rest of
    // both coordinates are read at the same moment.
    if (model_.ReadDms(Edit7->text(), Edit8->text(), Edit9->text(), Edit10->text(), Edit11->text(),
                       Edit12->text()))
        ShowModel();
}

void TPointEditForm::Edit1Change()
{
    if (Updating)
        return;
    // A northing and easting mean a place only together with their zone, so a change to any of the
    // three reads them all.
    if (model_.ReadUtm(ComboBox1->currentText(), Edit1->text(), Edit2->text()))
        ShowModel();
}

void TPointEditForm::ComboBox2Change()
{
    if (Updating)
        return;
    // There is no typed text to refuse here, so the controls are refreshed without a test.
    model_.SetDatum(ComboBox2->currentIndex());
    ShowModel();
}

void TPointEditForm::ComboBox3Change()
{
    if (Updating)
        return;
    // The index counts in the order of PickNames as FormShow loaded them. The waypoint list is
    // fetched again and handed over with it.
    if (model_.Pick(ComboBox3->currentIndex(), Waypoints()))
        ShowModel();
}

void TPointEditForm::Nudged(QSpinBox* updown, int value, bool latitude)
{
    // The rest position carries no direction, so there is nothing to nudge.
    if (value == UpDownMiddle)
        return;
    // Only the direction counts; the control goes back to the middle so it
    // never runs into its ends.
    {
        // Without the blocker, putting the control back would emit valueChanged and enter this
        // method a second time. The block ends before the nudge is applied.
        const QSignalBlocker block(updown);
        updown->setValue(UpDownMiddle);
    }
    // The parameter still holds the value from before the reset: the up arrow takes 500 to 501,
    // the control returns to 500, and 501 > 500 means up. The down arrow gives 499, which means
    // down.
    if (latitude)
        UpDown1Click(value > UpDownMiddle);
    else
        UpDown2Click(value > UpDownMiddle);
}

void TPointEditForm::UpDown1Click(bool up)
{
    // The first argument picks the coordinate, true for latitude and false for longitude; the
    // second is the direction.
    if (!Updating && model_.Nudge(true, up))
        ShowModel();
}

void TPointEditForm::UpDown2Click(bool up)
{
    if (!Updating && model_.Nudge(false, up))
        ShowModel();
}

void TPointEditForm::Button3Click()
{
    if (Updating)
        return;
    // Distance and bearing have no change handler, so typing them moves nothing; they are read on
    // this button, and again on Ok. The check comes first so that the user is told the reason
    // before the model is asked to move the point.
    if (const QString why = PointEditModel::DisplacementProblem(Edit3->text(), Edit4->text()); !why.isEmpty()) {
        ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
        return;
    }
    if (model_.Displace(Edit3->text(), Edit4->text()))
        ShowModel();
}

void TPointEditForm::Button1Click()
{
    // Starts as a copy of the model's texts and is then overwritten from the controls. A text
    // field added to the model must be gathered here too, or it would be compared with itself and
    // pass unnoticed.
    PointEditTexts typed = model_.Texts;
    typed.latMask = MaskedEditValue(*MaskEdit1, Settings.LatEditMask.toQString());
    typed.lonMask = MaskedEditValue(*MaskEdit2, Settings.LonEditMask.toQString());
    typed.latDecimal = Edit5->text();
    typed.lonDecimal = Edit6->text();
    typed.latDeg = Edit7->text();
    typed.latMin = Edit8->text();
    typed.latRest = Edit9->text();
    typed.lonDeg = Edit10->text();
    typed.lonMin = Edit11->text();
    typed.lonRest = Edit12->text();
    typed.utmZone = ComboBox1->currentText();
    typed.utmNorth = Edit1->text();
    typed.utmEast = Edit2->text();
    typed.distance = Edit3->text();
    typed.bearing = Edit4->text();
    // Needed because the change handlers stay silent when a text does not read: a field may show
    // something the point does not hold. An empty reason lets the form close; otherwise it stays
    // open with the typed texts untouched.
    const QString why = model_.Unread(typed);
    if (!why.isEmpty()) {
        ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
        return;
    }
    done(1);
}

bool EditPointInForm(QWidget* owner, GeoCanvas* canvas, double& latitude, double& longitude)
{
    // A new form for each call, so nothing typed earlier carries over.
    TPointEditForm form(owner, canvas);
    // Must come before exec, whose show event loads these values into the model.
    form.PointLatitude = latitude;
    form.PointLongitude = longitude;
    if (form.exec() != 1)
        return false;
    // The form's own point changes during editing, but the caller's variables are written only
    // here, after Ok.
    latitude = form.PointLatitude;
    longitude = form.PointLongitude;
    return true;
}
