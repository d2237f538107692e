/*
 * Turns a typed UTM position into a waypoint on the chart view. Each press of the button reads the
 * fields again, checks the position and then the name, and only then asks the canvas source for a
 * view to add to. Label5 carries both the reasons for refusal and the result line, and the dialog
 * stays open afterwards.
 */
#include "objects/ui/TUTMPosCfgDlg.h"

#include "objects/Markslist.h"
#include "objects/Utmposcfg.h"
#include "objects/Waypointcfg.h"
#include "view/Geocanvas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TUTMPosCfgDlg::TUTMPosCfgDlg(QWidget* owner, CanvasSource canvas, std::function<void()> repaint)
    : QDialog(owner), canvas_(std::move(canvas)), repaint_(std::move(repaint))
{
    setWindowTitle(QStringLiteral("Cria waypoint em UTM"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Label1 = new QLabel(QStringLiteral("Zona UTM:"), this);
    ComboBox1 = new QComboBox(this);
    // Editable, so the zone is read as text and may be something outside the list.
    ComboBox1->setEditable(true);
    ComboBox1->addItems(UtmZoneItems());
    ComboBox1->setCurrentIndex(UtmDefaultZoneItem);
    Label2 = new QLabel(QStringLiteral("Coord. Norte (m):"), this);
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    Label3 = new QLabel(QStringLiteral("Coord. Este (m):"), this);
    Edit3 = new QLineEdit(QStringLiteral("0"), this);
    Label4 = new QLabel(QStringLiteral("Elipsoide:"), this);
    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems(UtmEllipsoidItems());
    ComboBox2->setCurrentIndex(UtmWgs84);
    Label6 = new QLabel(QStringLiteral("Nome do wpt:"), this);
    Edit1 = new QLineEdit(this);
    Button1 = new QPushButton(QStringLiteral("Cria"), this);
    Label5 = new QLabel(this);
    Label5->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(Label1, ComboBox1);
    form->addRow(Label2, Edit2);
    form->addRow(Label3, Edit3);
    form->addRow(Label4, ComboBox2);
    form->addRow(Label6, Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Button1);
    layout->addWidget(Label5);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TUTMPosCfgDlg::Button1Click()
{
    const int ellipsoid = ComboBox2->currentIndex();
    // The ellipsoid travels as a list position, so the order of UtmEllipsoidItems must agree with
    // constants such as UtmWgs84.
    const UtmReading reading = ReadUtmPosition(ComboBox1->currentText(), Edit2->text(), Edit3->text(), ellipsoid);
    if (!reading.ok) {
        Label5->setText(reading.why);
        return;
    }
    // An empty reason means the name is acceptable; otherwise nothing is added and the fields keep
    // their contents for correction.
    if (const QString why = WaypointNameProblem(Edit1->text()); !why.isEmpty()) {
        Label5->setText(why);
        return;
    }
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    if (!canvas)
        return;
    Label5->setText(UtmResultLine(ComboBox1->currentText(), Edit2->text(), Edit3->text(), reading, ellipsoid));
    canvas->AddWaypoint(TypedObjectName(Edit1->text()), reading.latitude, reading.longitude, false, 0.0, false);
    if (repaint_)
        repaint_();
}

void ShowUtmWaypointDialog(QWidget* owner, GeoCanvas* canvas)
{
    // The null repaint becomes an empty std::function, which Button1Click tests before calling.
    // The dialog can live on the stack because exec returns only once it is closed.
    TUTMPosCfgDlg dialog(owner, [canvas] { return canvas; }, nullptr);
    dialog.exec();
}
