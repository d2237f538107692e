/*
 * Edits one target, held by handle and resolved again through Live at each click and by a timer,
 * so that the dialog closes when the target is gone. The constructor puts the opened values into
 * edit_, fills the fields from them and keeps what the masked fields read back. The trail and
 * recording boxes act on the target at once; the other fields wait for Button1Click, which gathers
 * them with Typed, checks them, applies them and accepts. Escape and the window's close button
 * take the same path through reject, unless closing_ says the dialog is already ending.
 */
#include "traffic/ui/TTargetCfgDlg.h"

#include "config/Settings.h"
#include "config/ui/MaskedEdit.h"
#include "config/ui/RefusedField.h"
#include "objects/Markslist.h"
#include "objects/ObjectDialogs.h"
#include "objects/Track.h"
#include "platform/Messages.h"
#include "traffic/ShipTypeTexts.h"
#include "traffic/SymbolRows.h"
#include "traffic/Target.h"
#include "traffic/TargetRecording.h"
#include "traffic/ui/SymbolRowDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Read from Settings at each call. The same mask serves to set up the field and later to read its
// value back.
QString LatMask()
{
    return Settings.LatEditMask.toQString();
}

QString LonMask()
{
    return Settings.LonEditMask.toQString();
}

QLineEdit* ReadOnlyEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    return edit;
}

// Disabled, the box still shows its entry but the user cannot change it.
QComboBox* DisplayList(QWidget* parent, const QStringList& entries)
{
    auto* list = new QComboBox(parent);
    list->addItems(entries);
    list->setEnabled(false);
    return list;
}

} // namespace

TTargetCfgDlg::TTargetCfgDlg(QWidget* owner, TargetHandle target)
    : QDialog(owner), handle_(target), symbolsFile_(ProgramSymbolsFile())
{
    setWindowTitle(QStringLiteral("Propriedades do Alvo"));
    Target* t = ResolveTarget(handle_);
    // True only with a live target, which is why the AIS branch below may use *t without a test.
    const bool ais = t && t->IsAis;
    // For an AIS target, or none, sections_ stays empty: the symbol list then has no rows and
    // Typed gives an empty section.
    if (t && !ais)
        sections_ = SymbolSectionNames(symbolsFile_);
    // Stands in when the handle resolves to nothing, so that edit_ exists and the rest of the
    // constructor can run. Being static, it outlives the dialog.
    static const Target blank;
    edit_ = std::make_unique<TargetCfgEdit>(t ? *t : blank, sections_);

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, QStringLiteral("Básico"));

    auto* name = new QLabel(QStringLiteral("Nome"), TabSheet1);
    Edit5 = new QLineEdit(TabSheet1);
    QFont bold = Edit5->font();
    bold.setBold(true);
    Edit5->setFont(bold);
    Edit5->setMaxLength(80);
    auto* comment = new QLabel(QStringLiteral("Comentário"), TabSheet1);
    Edit2 = new QLineEdit(TabSheet1);
    auto* lat = new QLabel(QStringLiteral("Latitude"), TabSheet1);
    MaskEdit1 = new QLineEdit(TabSheet1);
    auto* lon = new QLabel(QStringLiteral("Longitude"), TabSheet1);
    MaskEdit2 = new QLineEdit(TabSheet1);
    auto* cog = new QLabel(QStringLiteral("COG"), TabSheet1);
    Edit13 = new QLineEdit(TabSheet1);
    auto* sog = new QLabel(QStringLiteral("SOG"), TabSheet1);
    Edit26 = new QLineEdit(TabSheet1);
    auto* time = new QLabel(QStringLiteral("Data/Hora"), TabSheet1);
    Edit7 = ReadOnlyEdit(TabSheet1);
    auto* vector = new QLabel(QStringLiteral("Extensor"), TabSheet1);
    Edit6 = new QLineEdit(TabSheet1);
    CheckBox6 = new QCheckBox(QStringLiteral("mostra nome"), TabSheet1);
    GroupBox1 = new QGroupBox(QStringLiteral("Rastro"), TabSheet1);
    CheckBox1 = new QCheckBox(QStringLiteral("mostra rastro instantâneo"), GroupBox1);
    CheckBox3 = new QCheckBox(QStringLiteral("salva rastro"), GroupBox1);
    Button3 = new QPushButton(QStringLiteral("Ver rastro"), GroupBox1);
    GroupBox2 = new QGroupBox(QStringLiteral("Símbolo"), TabSheet1);
    Label10 = new QLabel(QStringLiteral("Símbolo"), GroupBox2);
    ListBox1 = new QListWidget(GroupBox2);
    CheckBox7 = new QCheckBox(QStringLiteral("símbolo vetorial"), GroupBox2);
    CheckBox4 = new QCheckBox(QStringLiteral("símbolo protegido"), GroupBox2);
    CheckBox5 = new QCheckBox(QStringLiteral("símbolo orientado"), GroupBox2);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setDefault(true);

    auto* trail = new QVBoxLayout(GroupBox1);
    trail->addWidget(CheckBox1);
    trail->addWidget(CheckBox3);
    trail->addWidget(Button3);
    auto* symbol = new QGridLayout(GroupBox2);
    symbol->addWidget(Label10, 0, 0);
    // Spans three rows, beside the three check boxes in column 1.
    symbol->addWidget(ListBox1, 1, 0, 3, 1);
    symbol->addWidget(CheckBox7, 1, 1);
    symbol->addWidget(CheckBox4, 2, 1);
    symbol->addWidget(CheckBox5, 3, 1);
    auto* basic = new QGridLayout(TabSheet1);
    basic->addWidget(name, 0, 0);
    basic->addWidget(Edit5, 0, 1, 1, 3);
    basic->addWidget(comment, 1, 0);
    basic->addWidget(Edit2, 1, 1, 1, 3);
    basic->addWidget(lat, 2, 0);
    basic->addWidget(MaskEdit1, 2, 1);
    basic->addWidget(lon, 2, 2);
    basic->addWidget(MaskEdit2, 2, 3);
    basic->addWidget(cog, 3, 0);
    basic->addWidget(Edit13, 3, 1);
    basic->addWidget(sog, 3, 2);
    basic->addWidget(Edit26, 3, 3);
    basic->addWidget(time, 4, 0);
    basic->addWidget(Edit7, 4, 1);
    basic->addWidget(vector, 4, 2);
    basic->addWidget(Edit6, 4, 3);
    basic->addWidget(CheckBox6, 5, 0, 1, 2);
    basic->addWidget(GroupBox1, 6, 0, 1, 2);
    basic->addWidget(GroupBox2, 6, 2, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // The masks go on before the texts, so that the texts set further down are fitted to them.
    SetEditMask(*MaskEdit1, LatMask());
    SetEditMask(*MaskEdit2, LonMask());
    // textChanged also fires for setText, so filling the fields raises the flag too; it has to be
    // cleared after the last fill.
    connect(MaskEdit1, &QLineEdit::textChanged, this, [this] { positionEdited_ = true; });
    connect(MaskEdit2, &QLineEdit::textChanged, this, [this] { positionEdited_ = true; });
    if (ais) {
        for (QWidget* w : std::initializer_list<QWidget*>{GroupBox2, Label10, ListBox1, CheckBox7, CheckBox4, CheckBox5})
            w->setEnabled(false);
        TabSheet4 = new QWidget;
        PageControl1->addTab(TabSheet4, QStringLiteral("AIS"));
        // The page must be made first, since FillAisPage puts its layout and its fields on
        // TabSheet4.
        FillAisPage(*t);
        PageControl1->setCurrentWidget(TabSheet4);
    }
    const TargetBasicFields& f = edit_->Opened();
    CheckBox7->setChecked(f.vectorSymbol);
    Edit5->setText(f.name);
    Edit2->setText(f.comment);
    CheckBox5->setChecked(f.orientedSymbol);
    CheckBox4->setChecked(f.protectedSymbol);
    CheckBox6->setChecked(f.showName);
    // A target counts as being recorded when it has a recorded track; the box and the button to
    // view it both follow from that.
    const bool recording = t && t->RecordedTrack();
    CheckBox3->setChecked(recording);
    Button3->setEnabled(recording);
    MaskEdit1->setText(f.latitude);
    MaskEdit2->setText(f.longitude);
    Edit13->setText(f.course);
    Edit26->setText(f.speed);
    Edit7->setText(f.time);
    Edit6->setText(f.vectorSeconds);
    CheckBox1->setChecked(t && t->TrailEnabled());
    FillSymbolList(*ListBox1, sections_, symbolsFile_);
    // Needs the rows, so it comes after the fill. Row and section index are the same: the third
    // section gives row 2. An empty name, or one that indexOf does not find, gives -1 and selects
    // nothing.
    ListBox1->setCurrentRow(f.symbolSection.isEmpty() ? -1 : static_cast<int>(sections_.indexOf(f.symbolSection)));
    // The mask may shape the text, so the value read back can differ from f.latitude without any
    // typing. Typed compares with these copies, not with the opened texts.
    openedLatitude_ = MaskedEditValue(*MaskEdit1, LatMask());
    openedLongitude_ = MaskedEditValue(*MaskEdit2, LonMask());
    // filling the edits is not an edit
    positionEdited_ = false;
    // With no target the page is only disabled here; the dialog closes itself at the timer's first
    // tick, 250 ms after the constructor started it.
    if (!t) {
        for (QWidget* w : std::initializer_list<QWidget*>{TabSheet1})
            w->setEnabled(false);
    }

    // textEdited fires for the user's typing and not for setText, so the correction does not call
    // itself. setText moves the cursor to the end, so it is used only when TypedObjectName changed
    // something.
    connect(Edit5, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString kept = TypedObjectName(text);
        if (kept != text)
            Edit5->setText(kept);
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // the cycle may delete the target while the dialog is open
    auto* watch = new QTimer(this);
    watch->setInterval(250);
    connect(watch, &QTimer::timeout, this, [this] { Live(); });
    watch->start();
}

TTargetCfgDlg::~TTargetCfgDlg() = default;

// Resolves the handle and, the first time it finds no target, ends the dialog as rejected. Callers
// must test for null, and may use the pointer only until the event loop runs again, because the
// target can be deleted there.
Target* TTargetCfgDlg::Live()
{
    Target* t = ResolveTarget(handle_);
    if (!t && !closing_) {
        // Set before done(), so that a later tick of the timer does not end the dialog a second
        // time.
        closing_ = true;
        done(QDialog::Rejected);
    }
    return t;
}

// Runs once from the constructor, so the page shows the values the target had at opening. The
// fields stand in the order of the calls below, and row and list return the widget so that the
// member can keep it.
void TTargetCfgDlg::FillAisPage(const Target& target)
{
    const TargetAisPage p = TargetAisPageOf(target);
    auto* page = new QFormLayout(TabSheet4);
    const auto row = [&](const char* label, const QString& text) {
        QLineEdit* edit = ReadOnlyEdit(TabSheet4);
        edit->setText(text);
        page->addRow(QString::fromUtf8(label), edit);
        return edit;
    };
    const auto list = [&](const char* label, const QStringList& entries, int entry) {
        QComboBox* combo = DisplayList(TabSheet4, entries);
        // The entry is an index into the entries just added; -1 leaves the box without a choice.
        combo->setCurrentIndex(entry);
        page->addRow(QString::fromUtf8(label), combo);
        return combo;
    };
    Edit18 = row("MMSI", p.mmsi);
    Edit12 = row("ShipCallSign", p.callSign);
    Edit11 = row("ImoNumber", p.imo);
    Edit15 = row("ShipDraught", p.draught);
    Edit16 = row("ShipBeam", p.beam);
    Edit17 = row("ShipLength", p.length);
    ComboBox4 = list("ShipType", ShipTypeEntries(), p.shipTypeEntry);
    ComboBox3 = list("NavStatus", NavStatusEntries(), p.navStatusEntry);
    Edit9 = row("ShipName", p.name);
    QFont bold = Edit9->font();
    bold.setBold(true);
    Edit9->setFont(bold);
    Edit19 = row("Latitude", p.latitude);
    Edit20 = row("Longitude", p.longitude);
    Edit21 = row("Cog", p.course);
    Edit22 = row("Sog", p.speed);
    Edit24 = row("Hdg", p.heading);
    Edit25 = row("RoT", p.rateOfTurn);
    ComboBox1 = list("PosAccur", PositionAccuracyEntries(), p.accuracyEntry);
    ComboBox2 = list("TypeElFix", EpfdTypeEntries(), p.epfdEntry);
    Edit10 = row("ShipDestination", p.destination);
    Edit14 = row("ShipETA", p.eta);
    Edit23 = row("", p.time);
}

TargetBasicFields TTargetCfgDlg::Typed() const
{
    TargetBasicFields f;
    const TargetBasicFields& opened = edit_->Opened();
    f.name = Edit5->text();
    f.comment = Edit2->text();
    // the position counts only when the user edited it; what the masks read
    // right after filling stands for the model's texts
    f.latitude = opened.latitude;
    // Both texts start as the opened ones and are replaced separately: if only the longitude was
    // changed, the latitude keeps the model's own text and is not read back through its mask.
    f.longitude = opened.longitude;
    if (positionEdited_) {
        const QString latitude = MaskedEditValue(*MaskEdit1, LatMask());
        const QString longitude = MaskedEditValue(*MaskEdit2, LonMask());
        // Typing something and then restoring it raises positionEdited_ as well, but the values
        // are equal again and the opened text is kept.
        if (latitude != openedLatitude_)
            f.latitude = latitude;
        if (longitude != openedLongitude_)
            f.longitude = longitude;
    }
    f.course = Edit13->text();
    f.speed = Edit26->text();
    f.time = Edit7->text();
    f.vectorSeconds = Edit6->text();
    f.showName = CheckBox6->isChecked();
    f.vectorSymbol = CheckBox7->isChecked();
    f.protectedSymbol = CheckBox4->isChecked();
    f.orientedSymbol = CheckBox5->isChecked();
    // Empty when no row is selected, which is the case for an AIS target because its list has no
    // rows.
    f.symbolSection = SelectedSymbolSection(*ListBox1);
    return f;
}

void TTargetCfgDlg::CheckBox1Click()
{
    // Takes effect at once and does not wait for Button1Click.
    if (Target* t = Live())
        t->SetTrailEnabled(CheckBox1->isChecked());
}

void TTargetCfgDlg::CheckBox3Click()
{
    Target* t = Live();
    if (!t)
        return;
    // The box has already changed when clicked is emitted, so its state is the one the user wants:
    // unchecked means stop.
    if (!CheckBox3->isChecked()) {
        StopTargetRecording(*t);
        Button3->setEnabled(false);
        return;
    }
    // Now, when set, gives the time in place of the system clock; an empty one is tested for
    // because calling it would throw.
    const TargetRecordingStart start = StartTargetRecording(*t, Now ? Now() : QDateTime::currentDateTime());
    if (!start.started) {
        // The box and the button go back before the message, so they already show that nothing is
        // being recorded while it is read. setChecked emits no clicked, so this handler is not
        // entered again.
        CheckBox3->setChecked(false);
        Button3->setEnabled(false);
        ShowMessage(start.error, windowTitle(), MB_OK, MB_ICONERROR);
        return;
    }
    Button3->setEnabled(true);
}

void TTargetCfgDlg::Button3Click()
{
    Target* t = Live();
    if (!t)
        return;
    Track* track = t->RecordedTrack();
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    // The second argument is the index of the last record: 4 for a track of 5.
    if (track && dialogs)
        dialogs->EditTrack(*track, track->RecordCount() - 1);
    // the track dialog ran the event loop: the target may be gone by now
    Live();
}

void TTargetCfgDlg::Button1Click()
{
    Target* t = Live();
    if (!t)
        return;
    const TargetBasicFields typed = Typed();
    // The check comes before Apply, so a refused field leaves the target unchanged and the dialog
    // open on that field.
    if (const FormProblem problem = edit_->Check(typed); problem.Failed()) {
        using F = TargetCfgField;
        // problem.Field is the index here: 0 is Edit5 and 5 is Edit6. The order must follow
        // TargetCfgField; the assertion below proves only the count, with VectorSeconds at 5
        // giving 6 fields.
        QWidget* const fields[] = {Edit5, MaskEdit1, MaskEdit2, Edit13, Edit26, Edit6};
        static_assert(std::size(fields) == static_cast<std::size_t>(F::VectorSeconds) + 1);
        ShowRefusedField(*this, problem, fields[problem.Field]);
        return;
    }
    edit_->Apply(*t, typed, symbolsFile_);
    // Set before accept(), so that the timer no longer rejects a dialog that is ending and a
    // reject() from here on goes straight to the base class.
    closing_ = true;
    accept();
}

// Qt brings Escape and the window's close button here. They count as Ok, so a refused field keeps
// the dialog open; once closing_ is set the base class ends it without applying again.
void TTargetCfgDlg::reject()
{
    if (closing_) {
        QDialog::reject();
        return;
    }
    Button1Click();
}
