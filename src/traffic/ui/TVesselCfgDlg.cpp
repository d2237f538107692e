/*
 * Builds a two-tab dialog over one Vessel, fills it from the texts edit_ holds as opened, and
 * writes them back only after OK has passed the check. Typed() gathers the controls into a
 * VesselCfgFields; Button1Click passes that to Check and then Apply, and Button6Click uses it as
 * the start of a point edit. The hull dialog and the cancelling of navigation bypass this path and
 * act at once, so Cancela does not undo them. Each coordinate is remembered both as full text and
 * as the mask reads it, so an untouched field gives back the full text.
 */
#include "traffic/ui/TVesselCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "config/ui/RefusedField.h"
#include "links/Nmea.h"
#include "objects/ui/TPointEditForm.h"
#include "view/WaypointNavigation.h"
#include "platform/Messages.h"
#include "traffic/Vessel.h"
#include "traffic/ui/SymbolRowDelegate.h"
#include "traffic/ui/TVectorVesselCfgDlg.h"
#include "view/ui/ChildWin.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Stands in for a null vessel, so that edit_ can be built from a reference in the initializer
// list. Being static, it outlives each dialog that reads it.
const Vessel& Blank()
{
    static const Vessel blank;
    return blank;
}

// Read from Settings at every call. Typed() compares readings taken at different times, so the
// mask must stay the same while a dialog is open.
QString LatMask()
{
    return Settings.LatEditMask.toQString();
}

QString LonMask()
{
    return Settings.LonEditMask.toQString();
}

} // namespace

// The initializers lean on the member order in the header: sections_ is read from symbolsFile_,
// and edit_ from sections_. A null vessel gives a blank form whose OK, cfg and "..." buttons stay
// disabled. The std::function hooks are still unset here, so nothing in this constructor may count
// on them.
TVesselCfgDlg::TVesselCfgDlg(QWidget* owner, Vessel* vessel)
    : QDialog(owner), vessel_(vessel), symbolsFile_(ProgramSymbolsFile()),
      sections_(SymbolSectionNames(symbolsFile_)), edit_(vessel ? *vessel : Blank(), sections_)
{
    setWindowTitle(QStringLiteral("Propriedades da Nave"));
    PageControl1 = new QTabWidget(this);
    auto* geral = new QWidget;
    auto* posicao = new QWidget;
    PageControl1->addTab(geral, QStringLiteral("Geral"));
    PageControl1->addTab(posicao, QStringLiteral("Posição"));

    Label5 = new QLabel(QStringLiteral("Nome"), geral);
    Edit5 = new QLineEdit(geral);
    Edit5->setReadOnly(true);
    Label6 = new QLabel(QStringLiteral("Comentário"), geral);
    Memo1 = new QPlainTextEdit(geral);
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(48);
    Label8 = new QLabel(QStringLiteral("Símbolo:"), geral);
    ListBox1 = new QListWidget(geral);
    CheckBox1 = new QCheckBox(QStringLiteral("símbolo orientado"), geral);
    CheckBox2 = new QCheckBox(QStringLiteral("símbolo protegido"), geral);
    Label9 = new QLabel(QStringLiteral("Círculo 1 (raio)"), geral);
    Edit1 = new QLineEdit(geral);
    Label10 = new QLabel(QStringLiteral("Círculo 2 (raio)"), geral);
    Edit2 = new QLineEdit(geral);
    CheckBox3 = new QCheckBox(QStringLiteral("símbolo vetorial"), geral);
    Button3 = new QPushButton(QStringLiteral("cfg"), geral);
    Label11 = new QLabel(QStringLiteral("Contato"), geral);
    Edit7 = new QLineEdit(geral);
    Label14 = new QLabel(QStringLiteral("fator escala"), geral);
    Edit9 = new QLineEdit(geral);

    Label1 = new QLabel(QStringLiteral("Latitude"), posicao);
    MaskEdit1 = new QLineEdit(posicao);
    Label2 = new QLabel(QStringLiteral("Longitude"), posicao);
    MaskEdit2 = new QLineEdit(posicao);
    Button6 = new QPushButton(QStringLiteral("..."), posicao);
    Label3 = new QLabel(QStringLiteral("Rumo"), posicao);
    Edit3 = new QLineEdit(posicao);
    Label4 = new QLabel(QStringLiteral("Velocidade"), posicao);
    Edit4 = new QLineEdit(posicao);
    Label7 = new QLabel(QStringLiteral("Extensor"), posicao);
    Edit6 = new QLineEdit(posicao);
    RadioGroup1 = new QGroupBox(QStringLiteral("Modo de Posicionamento"), posicao);
    RadioButton1 = new QRadioButton(QStringLiteral("estimado"), RadioGroup1);
    RadioButton2 = new QRadioButton(QStringLiteral("gps"), RadioGroup1);
    RadioButton3 = new QRadioButton(QStringLiteral("fixo"), RadioGroup1);
    CheckBox4 = new QCheckBox(QStringLiteral("wpt"), posicao);
    CheckBox4->setToolTip(QStringLiteral("Segue waypoint ativo"));
    Label13 = new QLabel(QStringLiteral("simul. : simula.trk"), posicao);
    Button5 = new QPushButton(QStringLiteral("Cancelar navegação"), posicao);
    QFont bold = Button5->font();
    bold.setBold(true);
    Button5->setFont(bold);

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* g = new QGridLayout(geral);
    g->addWidget(Label5, 0, 0);
    g->addWidget(Edit5, 0, 1, 1, 3);
    g->addWidget(Label6, 1, 0);
    g->addWidget(Memo1, 1, 1, 1, 3);
    g->addWidget(Label8, 2, 0);
    g->addWidget(ListBox1, 3, 0, 5, 1);
    g->addWidget(CheckBox1, 2, 2, 1, 2);
    g->addWidget(CheckBox2, 3, 2, 1, 2);
    g->addWidget(Label9, 4, 1);
    g->addWidget(Edit1, 4, 2, 1, 2);
    g->addWidget(Label10, 5, 1);
    g->addWidget(Edit2, 5, 2, 1, 2);
    g->addWidget(CheckBox3, 6, 1, 1, 2);
    g->addWidget(Button3, 6, 3);
    g->addWidget(Label11, 7, 1);
    g->addWidget(Edit7, 7, 2, 1, 2);
    g->addWidget(Label14, 8, 1);
    g->addWidget(Edit9, 8, 2, 1, 2);

    auto* modes = new QVBoxLayout(RadioGroup1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    auto* p = new QGridLayout(posicao);
    p->addWidget(Label1, 0, 0);
    p->addWidget(MaskEdit1, 0, 1);
    p->addWidget(Label2, 1, 0);
    p->addWidget(MaskEdit2, 1, 1);
    p->addWidget(Button6, 0, 2, 2, 1);
    p->addWidget(Label3, 2, 0);
    p->addWidget(Edit3, 2, 1);
    p->addWidget(Label4, 3, 0);
    p->addWidget(Edit4, 3, 1);
    p->addWidget(Label7, 4, 0);
    p->addWidget(Edit6, 4, 1);
    p->addWidget(RadioGroup1, 0, 3, 4, 1);
    p->addWidget(CheckBox4, 4, 3);
    p->addWidget(Label13, 5, 0, 1, 2);
    p->addWidget(Button5, 5, 2, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // Masks and symbol rows must be in place before the filling below: the coordinates are read
    // back through the masks, and the current row is chosen from the filled list.
    SetEditMask(*MaskEdit1, LatMask());
    SetEditMask(*MaskEdit2, LonMask());
    FillSymbolList(*ListBox1, sections_, symbolsFile_);

    const VesselCfgFields& f = edit_.Opened();
    // ApplyMode leaves this box alone for VesselMode::None, so the disabled state set here is the
    // one that mode keeps. The check mark is set before ApplyMode too, since the mode may clear
    // it.
    CheckBox4->setEnabled(false);
    CheckBox4->setChecked(vessel && vessel->FollowWaypoint());
    CheckBox3->setChecked(f.vectorSymbol);
    Button3->setEnabled(f.vectorSymbol);
    ListBox1->setEnabled(!f.vectorSymbol);
    Edit5->setText(f.name);
    Edit7->setText(f.contact);
    Memo1->setPlainText(f.comment);
    CheckBox1->setChecked(f.orientedSymbol);
    CheckBox2->setChecked(f.protectedSymbol);
    MaskEdit1->setText(f.latitude);
    MaskEdit2->setText(f.longitude);
    Edit3->setText(f.course);
    Edit4->setText(f.speed);
    Edit6->setText(f.vectorSeconds);
    Edit1->setText(f.circle1);
    Edit2->setText(f.circle2);
    Edit9->setText(f.zoom);
    // With VesselMode::None no button is checked, and Typed() gives None back until the user picks
    // one. setChecked does not emit clicked, so ApplyMode has to be called by hand afterwards.
    switch (f.mode) {
    case VesselMode::Fixed: RadioButton3->setChecked(true); break;
    case VesselMode::DeadReckoning: RadioButton1->setChecked(true); break;
    case VesselMode::Gps: RadioButton2->setChecked(true); break;
    case VesselMode::None: break;
    }
    ApplyMode(f.mode);
    // the list shows the vessel's section even under the vector symbol
    const int row = vessel ? SymbolRowOf(sections_, vessel->GetSymbolSection()) : -1;
    // No row is current for a vector symbol, for a null vessel or for a section without a row; -1
    // clears the current one.
    if (row >= 0 && !f.vectorSymbol)
        ListBox1->setCurrentRow(row);
    else
        ListBox1->setCurrentRow(-1);
    // Taken from the controls and not from f, because the mask may show the text differently.
    // Typed() compares later readings with these to tell whether the user changed a coordinate, so
    // they must be read right after filling.
    openedLatitude_ = MaskedEditValue(*MaskEdit1, LatMask());
    openedLongitude_ = MaskedEditValue(*MaskEdit2, LonMask());
    // Has to follow ApplyMode and the vector symbol's setEnabled above, which could enable some of
    // these again.
    if (!vessel) {
        Button1->setEnabled(false);
        Button3->setEnabled(false);
        Button6->setEnabled(false);
    }

    // clicked comes from the user and not from setChecked, so neither the filling above nor
    // ApplyMode clearing the follow box sets off a handler.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
    connect(RadioButton3, &QRadioButton::clicked, this, [this] { RadioButton3Click(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    FormShow();
}

// Asked at each use because the hook is set after construction. A hook that is set but returns
// null is passed on as null; LatestChartCanvas serves only when there is no hook.
GeoCanvas* TVesselCfgDlg::CanvasNow() const
{
    return Canvas ? Canvas() : LatestChartCanvas;
}

// Enables the position and follow controls as the mode's rules say. The follow mark is only ever
// cleared here: going to a mode that clears it and back again leaves it off until the user ticks
// it.
void TVesselCfgDlg::ApplyMode(VesselMode mode)
{
    const VesselModeControls c = VesselModeControlsOf(mode);
    MaskEdit1->setEnabled(c.positionEnabled);
    MaskEdit2->setEnabled(c.positionEnabled);
    Button6->setEnabled(c.positionEnabled && vessel_);
    if (mode == VesselMode::None)
        return;
    CheckBox4->setEnabled(c.followEnabled);
    if (c.followCleared)
        CheckBox4->setChecked(false);
}

void TVesselCfgDlg::RadioButton1Click()
{
    ApplyMode(VesselMode::DeadReckoning);
}

void TVesselCfgDlg::RadioButton2Click()
{
    ApplyMode(VesselMode::Gps);
}

void TVesselCfgDlg::RadioButton3Click()
{
    ApplyMode(VesselMode::Fixed);
}

// The vector symbol and a row of the list exclude each other. Ticking the box drops the row;
// unticking only enables the list again, and the former row does not come back.
void TVesselCfgDlg::CheckBox3Click()
{
    const bool vector = CheckBox3->isChecked();
    ListBox1->setEnabled(!vector);
    Button3->setEnabled(vector && vessel_);
    if (vector) {
        // Qt keeps the selection and the current item apart, so both are cleared.
        ListBox1->clearSelection();
        ListBox1->setCurrentRow(-1);
    }
}

// Navigation may have started or ended since construction, so Button5 is brought up to date at
// each show.
void TVesselCfgDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TVesselCfgDlg::FormShow()
{
    Button5->setEnabled(NavigationActive());
}

// Name and comment come from the opened fields because their controls are read-only. Each
// coordinate has three possible sources, tried in order: the picked point, the opened text, then
// what the user typed.
VesselCfgFields TVesselCfgDlg::Typed() const
{
    VesselCfgFields f;
    const VesselCfgFields& opened = edit_.Opened();
    f.name = opened.name;
    f.comment = opened.comment;
    f.contact = Edit7->text();
    f.latitude = MaskedEditValue(*MaskEdit1, LatMask());
    f.longitude = MaskedEditValue(*MaskEdit2, LonMask());
    // what the masks read when they were filled stands for the model's texts
    if (!pickedLatitude_.isEmpty() && f.latitude == pickedMaskLatitude_)
        f.latitude = pickedLatitude_;
    else if (f.latitude == openedLatitude_)
        f.latitude = opened.latitude;
    // Decided apart from the latitude, so retyping one coordinate keeps the other's full text.
    if (!pickedLongitude_.isEmpty() && f.longitude == pickedMaskLongitude_)
        f.longitude = pickedLongitude_;
    else if (f.longitude == openedLongitude_)
        f.longitude = opened.longitude;
    f.course = Edit3->text();
    f.speed = Edit4->text();
    f.vectorSeconds = Edit6->text();
    f.circle1 = Edit1->text();
    f.circle2 = Edit2->text();
    f.zoom = Edit9->text();
    f.orientedSymbol = CheckBox1->isChecked();
    f.protectedSymbol = CheckBox2->isChecked();
    f.vectorSymbol = CheckBox3->isChecked();
    f.followWaypoint = CheckBox4->isChecked();
    f.mode = RadioButton3->isChecked()   ? VesselMode::Fixed
             : RadioButton1->isChecked() ? VesselMode::DeadReckoning
             : RadioButton2->isChecked() ? VesselMode::Gps
                                         : VesselMode::None;
    f.symbolSection = SelectedSymbolSection(*ListBox1);
    return f;
}

// A refused field leaves the vessel untouched and the dialog open. Apply runs before accept, so
// the vessel already holds the new values when exec returns.
void TVesselCfgDlg::Button1Click()
{
    if (!vessel_)
        return;
    const VesselCfgFields typed = Typed();
    if (const FormProblem problem = edit_.Check(typed); problem.Failed()) {
        using F = VesselCfgField;
        // problem.Field indexes this array, so the order must be that of VesselCfgField. The
        // static_assert checks the number of entries, not their order: eight controls, with Zoom
        // as 7 and Edit9 last.
        QWidget* const fields[] = {MaskEdit1, MaskEdit2, Edit3, Edit4, Edit6, Edit1, Edit2, Edit9};
        static_assert(std::size(fields) == static_cast<std::size_t>(F::Zoom) + 1);
        ShowRefusedField(*this, problem, fields[problem.Field]);
        return;
    }
    edit_.Apply(*vessel_, typed, symbolsFile_);
    accept();
}

// Edits the hull on the vessel itself: once the inner dialog is accepted the values stay, even if
// this dialog is then cancelled. Any other result changes nothing.
void TVesselCfgDlg::Button3Click()
{
    if (!vessel_)
        return;
    TVectorVesselCfgDlg hull(this);
    hull.BeamMeters = vessel_->GetVectorWidthMeters();
    hull.LengthMeters = vessel_->GetVectorHeightMeters();
    hull.AntennaOffsetX = vessel_->AntennaOffsetX();
    hull.AntennaOffsetY = vessel_->AntennaOffsetY();
    // Called after the four values are set and before either way of running, so a RunHullDialog
    // that never shows the dialog still gets it with FormShow done.
    hull.FormShow();
    const int result = RunHullDialog ? RunHullDialog(hull) : hull.exec();
    if (result != QDialog::Accepted)
        return;
    vessel_->SetVectorWidthMeters(hull.BeamMeters);
    vessel_->SetVectorHeightMeters(hull.LengthMeters);
    vessel_->SetAntennaOffsetX(hull.AntennaOffsetX);
    vessel_->SetAntennaOffsetY(hull.AntennaOffsetY);
    // the typed hull holds until the own ship's next static AIS data
    if (Nmea* nmea = OwnNmea ? OwnNmea() : nullptr)
        nmea->VdoDimensions.fill(0);
}

// The button's state is asked for again, not assumed, so it stays enabled if a navigation is still
// active afterwards.
void TVesselCfgDlg::Button5Click()
{
    CancelNavigation(CanvasNow());
    Button5->setEnabled(NavigationActive());
}

// Starts from what the fields hold now, so a position typed but not yet applied is the one offered
// for editing. The result goes into the fields only; the vessel gets it on OK.
void TVesselCfgDlg::Button6Click()
{
    if (!vessel_)
        return;
    double lat = 0.0, lon = 0.0;
    edit_.PointToEdit(*vessel_, Typed(), lat, lon);
    bool ok = false;
    if (EditPoint) {
        ok = EditPoint(lat, lon);
    } else {
        TPointEditForm form(this, CanvasNow());
        form.PointLatitude = lat;
        form.PointLongitude = lon;
        // 1 is the value of QDialog::Accepted. The coordinates are copied back even after a
        // cancel, but the return below drops them.
        ok = form.exec() == 1;
        lat = form.PointLatitude;
        lon = form.PointLongitude;
    }
    if (!ok)
        return;
    // The order matters: the picked texts are stored, put through the masks, and only then read
    // back, so that Typed() can recognise an untouched pick and return its full text.
    edit_.PointPicked(lat, lon, pickedLatitude_, pickedLongitude_);
    MaskEdit1->setText(pickedLatitude_);
    MaskEdit2->setText(pickedLongitude_);
    pickedMaskLatitude_ = MaskedEditValue(*MaskEdit1, LatMask());
    pickedMaskLongitude_ = MaskedEditValue(*MaskEdit2, LonMask());
}
