/*
 * Computes a great circle between two chosen waypoints and generates waypoints, with or without a
 * route, along it. Picking in either combo box stores an index and runs Recompute, which fills the
 * results and enables generation only for a usable pair. Button1Click relies on that enabled state
 * before it uses the indexes, then hands the work to GenerateGreatCircle. A second, smaller dialog
 * only asks for a spacing text.
 */
#include "objects/ui/TGreatCircleDlg.h"
#include "config/ui/FitContent.h"

#include "objects/DisplayTexts.h"
#include "objects/Greatcircle.h"
#include "objects/Waypoint.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The waypoints are borrowed pointers, not owned or deleted here, so they have to outlive the
// dialog.
TGreatCircleDlg::TGreatCircleDlg(QWidget* owner, std::vector<WayPoint*> waypoints, GreatCircleTarget* target)
    : QDialog(owner), waypoints_(std::move(waypoints)), target_(target)
{
    setWindowTitle(QStringLiteral("Cálculo da rota no Grande Círculo"));
    Label1 = new QLabel(QStringLiteral("Selecione wpt origem:"), this);
    ComboBox1 = new QComboBox(this);
    Label2 = new QLabel(QStringLiteral("Selecione wpt destino:"), this);
    ComboBox2 = new QComboBox(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Parâmetros do GC"), this);
    Label3 = new QLabel(QStringLiteral("Distância Total:"), GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Label8 = new QLabel(QStringLiteral("Dist. Total Loxod.:"), GroupBox1);
    Edit6 = new QLineEdit(GroupBox1);
    Label4 = new QLabel(QStringLiteral("Rumo inicial:"), GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    for (QLineEdit* e : {Edit1, Edit6, Edit2})
        e->setReadOnly(true);
    auto* results = new QFormLayout(GroupBox1);
    results->addRow(Label3, Edit1);
    results->addRow(Label8, Edit6);
    results->addRow(Label4, Edit2);
    Label6 = new QLabel(QStringLiteral("Nome da rota:"), this);
    Edit4 = new QLineEdit(QStringLiteral("GC"), this);
    Label7 = new QLabel(QStringLiteral("Distância entre wpts:"), this);
    Edit5 = new QLineEdit(this);
    CheckBox1 = new QCheckBox(QStringLiteral("só gera waypoints"), this);
    Button1 = new QPushButton(QStringLiteral("Gera"), this);
    Button2 = new QPushButton(QStringLiteral("Fecha"), this);
    Button2->setDefault(true);
    auto* form = new QFormLayout;
    form->addRow(Label1, ComboBox1);
    form->addRow(Label2, ComboBox2);
    auto* generation = new QFormLayout;
    generation->addRow(Label6, Edit4);
    generation->addRow(Label7, Edit5);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(GroupBox1);
    layout->addLayout(generation);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttons);
    // Both boxes are filled in vector order, so a combo index is also an index into waypoints_.
    // Sorting or filtering one without the other would pick the wrong waypoint.
    for (WayPoint* w : waypoints_) {
        ComboBox1->addItem(w->GetName());
        ComboBox2->addItem(w->GetName());
    }
    // Qt selects the first item added to an empty box, so the selection is cleared to match
    // origin_ and destination_, which start at -1.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    // activated is emitted only for a user's choice, also when the same item is picked again, so
    // the setCurrentIndex calls above would not trigger it.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    // With nothing chosen yet, this first run disables the name, the spacing and the generate
    // button.
    Recompute();
    ShowWholeCaption(*this);
}

void TGreatCircleDlg::ComboBox1Change()
{
    origin_ = ComboBox1->currentIndex();
    Recompute();
}

void TGreatCircleDlg::ComboBox2Change()
{
    destination_ = ComboBox2->currentIndex();
    Recompute();
}

void TGreatCircleDlg::Recompute()
{
    const int n = static_cast<int>(waypoints_.size());
    GeoPoint o, d;
    // The order matters: the index tests come first and && stops at the first failure, so
    // waypoints_ is never read out of range. With three waypoints, origin 1 and destination -1
    // fail at the second test, and origin 1 with destination 1 fails as the same point.
    // GetPosition comes last and fills o and d.
    const bool chosen = origin_ >= 0 && destination_ >= 0 && origin_ < n && destination_ < n
                        && origin_ != destination_ && waypoints_[static_cast<size_t>(origin_)]->GetPosition(o)
                        && waypoints_[static_cast<size_t>(destination_)]->GetPosition(d);
    Edit4->setEnabled(chosen);
    Edit5->setEnabled(chosen);
    Button1->setEnabled(chosen);
    if (!chosen) {
        // Only the results are cleared. The spacing in Edit5 keeps its text but is disabled, like
        // the route name.
        Edit1->clear();
        Edit2->clear();
        Edit6->clear();
        return;
    }
    const GreatCircleParameters p = ComputeGreatCircle(o, d);
    Edit1->setText(DisplayDistanceText(p.distanceNm));
    Edit2->setText(DisplayCourseText(p.initialCourse));
    // Each valid choice puts the default spacing back, replacing one the user typed for an earlier
    // pair.
    Edit5->setText(DisplayDistanceText(p.defaultSpacingNm));
    Edit6->setText(DisplayDistanceText(p.rhumbDistanceNm));
}

void TGreatCircleDlg::Button1Click()
{
    // An enabled button means Recompute accepted the pair, so both indexes can be used below
    // without another range test.
    if (!target_ || !Button1->isEnabled())
        return;
    // The spacing is checked as text before anything is generated. A problem is shown and the
    // dialog stays open with the text as typed.
    if (const QString why = GreatCircleSpacingProblem(Edit5->text()); !why.isEmpty()) {
        ShowMessage(why, windowTitle(), MB_OK, MB_ICONWARNING);
        return;
    }
    const GreatCircleResult result = GenerateGreatCircle(
        *target_, *waypoints_[static_cast<size_t>(origin_)], *waypoints_[static_cast<size_t>(destination_)],
        Edit4->text(), Edit5->text(), CheckBox1->isChecked());
    // Only the two successful results are reported. For any other value this method shows no
    // message.
    if (result == GreatCircleResult::RouteMade)
        ShowMessage(QStringLiteral("Rota no Grande Círculo e waypoints foram criados com sucesso!"),
                    QStringLiteral("Sucesso"));
    else if (result == GreatCircleResult::WaypointsMade)
        ShowMessage(QStringLiteral("Waypoints foram criados com sucesso!"), QStringLiteral("Sucesso"));
}

// Ok only closes the dialog with Accepted and does not check the text. It stays in the public
// Edit1, where the caller can read it after exec().
TGreatCircleParmsDlg::TGreatCircleParmsDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Círculo Máximo"));
    Label1 = new QLabel(QStringLiteral("Distância entre Waypoints"), this);
    Edit1 = new QLineEdit(QStringLiteral("500 M"), this);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}
