/*
 * Builds a six-page options dialog over an OptionsModel and keeps the two in step. The Build
 * methods make the pages, and Bind files a widget under its OptionsControl value, so that
 * ShowControls can copy the model's state to the screen in one loop. The other way, a widget's
 * signal runs a small handler that gives the new state to the model, mostly through Checked,
 * Typed, Selected or Listed, and then calls Changed. The flag filling_ and signal blockers keep
 * the showing of the model from coming back as user input. Button1 asks the model for a problem
 * before it commits and closes.
 */
#include "config/ui/TPreferDlg.h"

#include "config/ui/RefusedField.h"

#include "config/OptionsStrings.h"
#include "platform/Messages.h"
#include "config/ui/UpDown.h"
#include "platform/AppDir.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

using C = OptionsControl;
namespace S = OptionsStrings;

namespace {

// The dialog cannot be resized, so whatever is added to a page has to fit within these two
// numbers.
constexpr int kClientWidth = 533;
constexpr int kClientHeight = 437;

// Relies on enumerators that follow one another: Offset(C::COM1CheckBox, 4) is the value under
// which the COM5 box is bound. The extra ports' boxes, their speed lists and the palette radios
// are addressed this way, so inserting or reordering enumerators within those runs breaks the
// mapping.
C Offset(C first, int i)
{
    return static_cast<C>(static_cast<int>(first) + i);
}

// Settings colours keep red in the low byte.
QColor ColourOf(int value)
{
    // 0x0000ff is pure red and 0xff0000 pure blue; bits above the low 24 are ignored.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// Packs a colour the way ColourOf reads it: red 255, green 128, blue 0 gives 255 + 128 * 256 =
// 33023. Alpha is not kept.
int ValueOf(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// A row of widgets, left to right, with the rest of the row empty.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    // The row has no parent yet. The caller has to add it to another layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    for (QWidget* w : widgets)
        row->addWidget(w);
    // The stretch is the last item, so a widget put into the row later must be inserted by index
    // before it; one simply added would end up at the right edge.
    row->addStretch(1);
    return row;
}

// Sets the spacing too, so a page that wants wider gaps sets its own after this call.
void Tight(QLayout* layout)
{
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
}

} // namespace

// Gives the choosers that open Qt's own dialogs. The constructor takes them as a parameter, so a
// caller can pass other functions in their place, and an empty one makes its button do nothing.
TPreferDlg::Choosers TPreferDlg::DialogChoosers()
{
    Choosers c;
    c.Colour = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        // getColor returns an invalid colour when the dialog is cancelled; nullopt tells
        // Panel1Click to leave the model as it is.
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    c.ProgramFile = [](QWidget* parent, const QString& folder) {
        // Cancelling gives an empty string, which Button2Click takes as no choice.
        return QFileDialog::getOpenFileName(parent, QString(), folder, QStringLiteral("Programas (*)"));
    };
    return c;
}

// The order of the steps matters: the Build methods fill widgets_, captions_ and buddies_,
// LoadCaptions and ShowControls then walk them. A widget made after those two calls would show
// neither text nor state until the next pass.
TPreferDlg::TPreferDlg(OptionsModel& model, Choosers choosers, QWidget* owner)
    : QDialog(owner), model_(model), choosers_(std::move(choosers))
{
    setFixedSize(kClientWidth, kClientHeight);
    // The layout was drawn for an 8-point face: the six tabs fit the fixed size with it.
    QFont face = font();
    face.setPointSize(8);
    setFont(face);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(BuildPrincipal(), QString());
    PageControl1->addTab(BuildVetorial(), QString());
    PageControl1->addTab(BuildUnidades(), QString());
    PageControl1->addTab(BuildLimites(), QString());
    PageControl1->addTab(BuildInterfaces(), QString());
    PageControl1->addTab(BuildRede(), QString());
    layout->addWidget(PageControl1, 1);

    Button1 = MakeButton("Button1", S::Button1, this);
    Button3 = MakeButton("Button3", S::Button3, this);
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button3);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    LoadCaptions();
    ShowControls();
}

// ---- building

void TPreferDlg::Bind(C control, QWidget* widget)
{
    // One slot per OptionsControl value, so a second Bind for the same control replaces the first.
    // A control without a widget has to have a null slot, which is what ShowControls tests for.
    widgets_[static_cast<std::size_t>(control)] = widget;
}

// Makes the box without text: the string's number goes to captions_, from which LoadCaptions sets
// it later, and Bind brings the box into the ShowControls loop. MakeRadio works the same way.
QCheckBox* TPreferDlg::MakeCheck(C control, const char* name, int stringId, QWidget* parent)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    captions_.emplace_back(box, stringId);
    Bind(control, box);
    return box;
}

QRadioButton* TPreferDlg::MakeRadio(C control, const char* name, int stringId, QWidget* parent)
{
    auto* radio = new QRadioButton(parent);
    radio->setObjectName(QLatin1String(name));
    captions_.emplace_back(radio, stringId);
    Bind(control, radio);
    return radio;
}

// An edit has no text of its own to load, so nothing goes to captions_; its label is made
// separately with LabelFor or MakeLabel.
QLineEdit* TPreferDlg::MakeEdit(C control, const char* name, QWidget* parent, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedWidth(width);
    Bind(control, edit);
    return edit;
}

QComboBox* TPreferDlg::MakeList(C control, const char* name, QWidget* parent, bool editable)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(editable);
    // Typed text that is no item stays in the edit line and is not added to the list. The list's
    // rows thus go on matching ItemsOf, and ShowControl can use the number from EqualItem as a
    // row.
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(OptionsModel::ItemsOf(control));
    list->setMaxVisibleItems(18);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Bind(control, list);
    return list;
}

QLabel* TPreferDlg::MakeLabel(int stringId, QWidget* parent)
{
    auto* label = new QLabel(parent);
    captions_.emplace_back(label, stringId);
    return label;
}

// Besides the buddy link, which moves the focus to the control when the caption's shortcut is
// pressed, the pair goes to buddies_, so that ShowControls greys the label together with its
// control. A label from MakeLabel alone stays enabled.
QLabel* TPreferDlg::LabelFor(int stringId, QWidget* control, QWidget* parent)
{
    QLabel* label = MakeLabel(stringId, parent);
    label->setBuddy(control);
    buddies_.emplace_back(label, control);
    return label;
}

QGroupBox* TPreferDlg::MakeGroup(int stringId, QWidget* parent)
{
    auto* group = new QGroupBox(parent);
    captions_.emplace_back(group, stringId);
    return group;
}

// The button is not bound to a control, so the ShowControls loop passes it by; where its enabled
// state depends on something, it has to be set by hand, as for Button2 and Button9.
QPushButton* TPreferDlg::MakeButton(const char* name, int stringId, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default unless told otherwise and could take Enter over
    // from Button1, the one set as default.
    button->setAutoDefault(false);
    captions_.emplace_back(button, stringId);
    return button;
}

// Puts the radios in one button group and calls handler for the one that turns on. A change of
// choice toggles two radios, one off and one on, and the test of the new state lets only the
// second through, so the model hears of the change once. A null layout leaves placing the radios
// to the caller.
void TPreferDlg::Exclusive(QWidget* owner, QBoxLayout* layout, std::initializer_list<QRadioButton*> radios,
                           void (TPreferDlg::*handler)(QRadioButton*))
{
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* r : radios) {
        group->addButton(r);
        if (layout)
            layout->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this, r, handler](bool on) {
            if (on)
                (this->*handler)(r);
        });
    }
}

// The page is made without a parent; addTab in the constructor hands it to the tab widget, which
// then owns it with all its children. The signals are connected at the end, when the widgets the
// page's handlers read have all been made.
QWidget* TPreferDlg::BuildPrincipal()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    Tight(grid);

    QGroupBox* carta = MakeGroup(S::GroupCarta, tab);
    auto* cartaGrid = new QGridLayout(carta);
    Tight(cartaGrid);
    CheckBox2 = MakeCheck(C::CheckBox2, "CheckBox2", S::CheckBox2, carta);
    CheckBox10 = MakeCheck(C::CheckBox10, "CheckBox10", S::CheckBox10, carta);
    CheckBox6 = MakeCheck(C::CheckBox6, "CheckBox6", S::CheckBox6, carta);
    CheckBox4 = MakeCheck(C::CheckBox4, "CheckBox4", S::CheckBox4, carta);
    CheckBox3 = MakeCheck(C::CheckBox3, "CheckBox3", S::CheckBox3, carta);
    CheckBox7 = MakeCheck(C::CheckBox7, "CheckBox7", S::CheckBox7, carta);
    CheckBox5 = MakeCheck(C::CheckBox5, "CheckBox5", S::CheckBox5, carta);
    CheckBox1 = MakeCheck(C::CheckBox1, "CheckBox1", S::CheckBox1, carta);
    CheckBox11 = MakeCheck(C::CheckBox11, "CheckBox11", S::CheckBox11, carta);
    QCheckBox* const cartaBoxes[] = {CheckBox2, CheckBox10, CheckBox6, CheckBox4, CheckBox3,
                                     CheckBox7, CheckBox5, CheckBox1, CheckBox11};
    // Fills downwards, five boxes to a column: i = 6 goes to row 1 of column 1. The array's order
    // is therefore the order read down the group.
    for (int i = 0; i < 9; ++i)
        cartaGrid->addWidget(cartaBoxes[i], i % 5, i / 5);
    grid->addWidget(carta, 0, 0, 1, 2);

    QGroupBox* alarme = MakeGroup(S::GroupAlarme, tab);
    auto* alarmeGrid = new QGridLayout(alarme);
    Tight(alarmeGrid);
    CheckBox26 = MakeCheck(C::CheckBox26, "CheckBox26", S::CheckBox26, alarme);
    CheckBox8 = MakeCheck(C::CheckBox8, "CheckBox8", S::CheckBox8, alarme);
    Edit32 = MakeEdit(C::Edit32, "Edit32", alarme, 40);
    UpDown1 = new TUpDown(5, 300, alarme);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    Bind(C::UpDown1, UpDown1);
    Edit33 = MakeEdit(C::Edit33, "Edit33", alarme, 40);
    UpDown2 = new TUpDown(1, 300, alarme);
    UpDown2->setObjectName(QStringLiteral("UpDown2"));
    Bind(C::UpDown2, UpDown2);
    alarmeGrid->addWidget(CheckBox26, 0, 0, 1, 2);
    alarmeGrid->addWidget(CheckBox8, 1, 0, 1, 2);
    alarmeGrid->addWidget(LabelFor(S::Edit32Label, Edit32, alarme), 2, 0);
    alarmeGrid->addLayout(Row({Edit32, UpDown1, MakeLabel(S::Edit32Unit, alarme)}), 2, 1);
    alarmeGrid->addWidget(LabelFor(S::Edit33Label, Edit33, alarme), 3, 0);
    alarmeGrid->addLayout(Row({Edit33, UpDown2, MakeLabel(S::Edit33Unit, alarme)}), 3, 1);
    alarmeGrid->setRowStretch(4, 1);
    grid->addWidget(alarme, 1, 1);

    QGroupBox* nav = MakeGroup(S::GroupNavegacao, tab);
    auto* navBox = new QVBoxLayout(nav);
    Tight(navBox);
    courseSpeak = MakeCheck(C::courseSpeak, "courseSpeak", S::courseSpeak, nav);
    Edit10 = MakeEdit(C::Edit10, "Edit10", nav, 45);
    Edit11 = MakeEdit(C::Edit11, "Edit11", nav, 45);
    autoNavCheckBox = MakeCheck(C::autoNavCheckBox, "autoNavCheckBox", S::autoNavCheckBox, nav);
    CheckBox9 = MakeCheck(C::CheckBox9, "CheckBox9", S::CheckBox9, nav);
    CheckBox23 = MakeCheck(C::CheckBox23, "CheckBox23", S::CheckBox23, nav);
    CheckBox20 = MakeCheck(C::CheckBox20, "CheckBox20", S::CheckBox20, nav);
    navBox->addLayout(Row({courseSpeak, Edit10, Edit11}));
    for (QWidget* w : {static_cast<QWidget*>(autoNavCheckBox), static_cast<QWidget*>(CheckBox9),
                       static_cast<QWidget*>(CheckBox23), static_cast<QWidget*>(CheckBox20)})
        navBox->addWidget(w);
    grid->addWidget(nav, 1, 0);

    QGroupBox* alvo = MakeGroup(S::GroupAlvo, tab);
    auto* alvoBox = new QVBoxLayout(alvo);
    Tight(alvoBox);
    CheckBox27 = MakeCheck(C::CheckBox27, "CheckBox27", S::CheckBox27, alvo);
    Edit19 = MakeEdit(C::Edit19, "Edit19", alvo, 40);
    CheckBox28 = MakeCheck(C::CheckBox28, "CheckBox28", S::CheckBox28, alvo);
    // Hidden and placed in no layout, but still made and bound, so ShowControls keeps setting it
    // from the model and its handler has a widget to read.
    CheckBox28->setVisible(false);
    // Row ends in a stretch, so the rest is inserted before it by index: check box 0, gap 1, label
    // 2, edit 3, unit 4.
    auto* alvoRow = Row({CheckBox27});
    alvoRow->insertSpacing(1, 24);
    alvoRow->insertWidget(2, LabelFor(S::Edit19Label, Edit19, alvo));
    alvoRow->insertWidget(3, Edit19);
    alvoRow->insertWidget(4, MakeLabel(S::Edit19Unit, alvo));
    alvoBox->addLayout(alvoRow);
    grid->addWidget(alvo, 2, 0, 1, 2);

    Edit34 = MakeEdit(C::Edit34, "Edit34", tab, 40);
    UpDown3 = new TUpDown(1, 9, tab);
    UpDown3->setObjectName(QStringLiteral("UpDown3"));
    Bind(C::UpDown3, UpDown3);
    CheckBox12 = MakeCheck(C::CheckBox12, "CheckBox12", S::CheckBox12, tab);
    grid->addLayout(Row({LabelFor(S::Edit34Label, Edit34, tab), Edit34, UpDown3}), 3, 0, 1, 2);
    grid->addWidget(CheckBox12, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // toggled also fires when code changes a box, not only on a click, which is why ShowControl
    // blocks the widget's signals before it sets the state.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox3Click(); });
    connect(CheckBox4, &QCheckBox::toggled, this, [this] { CheckBox4Click(); });
    connect(CheckBox5, &QCheckBox::toggled, this, [this] { CheckBox5Click(); });
    connect(CheckBox6, &QCheckBox::toggled, this, [this] { CheckBox6Click(); });
    connect(CheckBox7, &QCheckBox::toggled, this, [this] { CheckBox7Click(); });
    connect(CheckBox9, &QCheckBox::toggled, this, [this] { CheckBox9Click(); });
    connect(CheckBox10, &QCheckBox::toggled, this, [this] { CheckBox10Click(); });
    connect(CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(); });
    connect(CheckBox8, &QCheckBox::toggled, this, [this] { CheckBox8Click(); });
    connect(CheckBox26, &QCheckBox::toggled, this, [this] { CheckBox26Click(); });
    // The two alarm times pull each other along, so they act on the whole number typed (Enter or
    // leaving the edit): taken key by key, typing 30 would pass through 3 and lower the banner time.
    connect(Edit32, &QLineEdit::editingFinished, this, [this] { Edit32Change(); });
    connect(Edit33, &QLineEdit::editingFinished, this, [this] { Edit33Change(); });
    // OnClick is a plain member and not a signal, so a QSignalBlocker on the up-down has no hold
    // on it.
    UpDown1->OnClick = [this](int p) { UpDown1Click(p); };
    UpDown2->OnClick = [this](int p) { UpDown2Click(p); };
    connect(courseSpeak, &QCheckBox::toggled, this, [this] { courseSpeakClick(); });
    // Unlike the two alarm times, these edits hand over their text at each keystroke, so the model
    // also sees half-typed values.
    connect(Edit10, &QLineEdit::textChanged, this, [this] { Edit10Change(); });
    connect(Edit11, &QLineEdit::textChanged, this, [this] { Edit11Change(); });
    connect(autoNavCheckBox, &QCheckBox::toggled, this, [this] { autoNavCheckBoxClick(); });
    connect(CheckBox23, &QCheckBox::toggled, this, [this] { CheckBox23Click(); });
    connect(CheckBox20, &QCheckBox::toggled, this, [this] { CheckBox20Click(); });
    connect(CheckBox27, &QCheckBox::toggled, this, [this] { CheckBox27Click(); });
    connect(CheckBox28, &QCheckBox::toggled, this, [this] { CheckBox28Click(); });
    connect(Edit19, &QLineEdit::textChanged, this, [this] { Edit19Change(); });
    connect(Edit34, &QLineEdit::textChanged, this, [this] { Edit34Change(); });
    UpDown3->OnClick = [this](int p) { UpDown3Click(p); };
    connect(CheckBox12, &QCheckBox::toggled, this, [this] { CheckBox12Click(); });
    return tab;
}

// Lays the page out in three columns and connects each group as it is made. By default Qt's tab
// order follows the order in which widgets are created, not their place on the page, so moving a
// Make call also moves its widget in the tab order.
QWidget* TPreferDlg::BuildVetorial()
{
    auto* tab = new QWidget;
    auto* columns = new QHBoxLayout(tab);
    Tight(columns);
    columns->setSpacing(6);

    auto* first = new QVBoxLayout;
    first->setSpacing(1);
    CheckBox13 = MakeCheck(C::CheckBox13, "CheckBox13", S::CheckBox13, tab);
    CheckBox15 = MakeCheck(C::CheckBox15, "CheckBox15", S::CheckBox15, tab);
    CheckBox17 = MakeCheck(C::CheckBox17, "CheckBox17", S::CheckBox17, tab);
    CheckBox14 = MakeCheck(C::CheckBox14, "CheckBox14", S::CheckBox14, tab);
    CheckBox18 = MakeCheck(C::CheckBox18, "CheckBox18", S::CheckBox18, tab);
    CheckBox19 = MakeCheck(C::CheckBox19, "CheckBox19", S::CheckBox19, tab);
    CheckBox22 = MakeCheck(C::CheckBox22, "CheckBox22", S::CheckBox22, tab);
    // One handler serves these boxes. Each lambda holds its own box, and CheckBox13Click finds the
    // control through widgets_, so a box added here must have been bound.
    for (QCheckBox* box : {CheckBox13, CheckBox15, CheckBox17, CheckBox14, CheckBox18, CheckBox19, CheckBox22}) {
        first->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckBox13Click(box); });
    }
    auto* edits = new QGridLayout;
    edits->setSpacing(2);
    Edit17 = MakeEdit(C::Edit17, "Edit17", tab, 55);
    Edit14 = MakeEdit(C::Edit14, "Edit14", tab, 55);
    Edit16 = MakeEdit(C::Edit16, "Edit16", tab, 55);
    Edit15 = MakeEdit(C::Edit15, "Edit15", tab, 55);
    Edit18 = MakeEdit(C::Edit18, "Edit18", tab, 55);
    const std::pair<QLineEdit*, int> vectorEdits[] = {
        {Edit17, S::Edit17Label}, {Edit14, S::Edit14Label}, {Edit16, S::Edit16Label},
        {Edit15, S::Edit15Label}, {Edit18, S::Edit18Label}};
    int row = 0;
    for (const auto& [edit, label] : vectorEdits) {
        edits->addWidget(LabelFor(label, edit, tab), row, 0);
        // row moves on only once the edit is placed, so label and edit share a row.
        edits->addWidget(edit, row++, 1);
        // The init capture copies the pointer out of the pair: vectorEdits is a local array and is
        // gone by the time the signal comes.
        connect(edit, &QLineEdit::textChanged, this, [this, e = edit] { Edit14Change(e); });
    }
    first->addLayout(edits);
    CheckBox32 = MakeCheck(C::CheckBox32, "CheckBox32", S::CheckBox32, tab);
    // Uses the same handler as the boxes above, but stands below the edits and so is kept out of
    // their loop.
    connect(CheckBox32, &QCheckBox::toggled, this, [this] { CheckBox13Click(CheckBox32); });
    first->addWidget(CheckBox32);
    CheckBox21 = MakeCheck(C::CheckBox21, "CheckBox21", S::CheckBox21, tab);
    CheckBox16 = MakeCheck(C::CheckBox16, "CheckBox16", S::CheckBox16, tab);
    connect(CheckBox21, &QCheckBox::toggled, this, [this] { CheckBox21Click(); });
    connect(CheckBox16, &QCheckBox::toggled, this, [this] { CheckBox16Click(); });
    first->addSpacing(6);
    first->addWidget(CheckBox21);
    first->addWidget(CheckBox16);
    first->addStretch(1);
    columns->addLayout(first);

    auto* second = new QVBoxLayout;
    second->setSpacing(2);
    CheckListBox3 = new QListWidget(tab);
    CheckListBox3->setObjectName(QStringLiteral("CheckListBox3"));
    CheckListBox3->setMinimumWidth(70);
    // The row of an item is the index the model gets from CheckListBox3Click and is asked for in
    // ShowControls, so the list must keep the order of ClassItems; sorting it would tick the wrong
    // classes.
    for (const QString& item : model_.ClassItems()) {
        auto* it = new QListWidgetItem(item, CheckListBox3);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    // Kept as a member and out of buddies_: the list has no slot in widgets_, so ShowControls
    // enables list and label by hand from VectorControlsEnabled.
    CheckListBox3Label_ = MakeLabel(S::CheckListBox3Label, tab);
    CheckListBox3Label_->setWordWrap(true);
    CheckListBox3Label_->setBuddy(CheckListBox3);
    // Connected after the items are made, since giving an item its flags raises itemChanged as
    // well.
    connect(CheckListBox3, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox3Click(CheckListBox3->row(item)); });
    second->addWidget(CheckListBox3Label_);
    second->addWidget(CheckListBox3, 1);
    columns->addLayout(second, 1);

    auto* third = new QVBoxLayout;
    third->setSpacing(2);
    QGroupBox* guard = MakeGroup(S::GroupZonaDeGuarda, tab);
    auto* guardGrid = new QGridLayout(guard);
    Tight(guardGrid);
    Edit28 = MakeEdit(C::Edit28, "Edit28", guard, 65);
    Edit29 = MakeEdit(C::Edit29, "Edit29", guard, 65);
    Edit30 = MakeEdit(C::Edit30, "Edit30", guard, 65);
    Edit31 = MakeEdit(C::Edit31, "Edit31", guard, 65);
    const std::pair<QLineEdit*, int> guardEdits[] = {
        {Edit28, S::Edit28Label}, {Edit29, S::Edit29Label}, {Edit30, S::Edit30Label}, {Edit31, S::Edit31Label}};
    // each label above its edit: the captions are long for the column
    row = 0;
    for (const auto& [edit, label] : guardEdits) {
        // Two rows per edit: the label of entry i is in row 2i and its edit in row 2i + 1, so
        // Edit30, entry 2, has its label in row 4 and stands in row 5.
        guardGrid->addWidget(MakeLabel(label, guard), row++, 0);
        guardGrid->addWidget(edit, row++, 0);
    }
    connect(Edit28, &QLineEdit::textChanged, this, [this] { Edit28Change(); });
    connect(Edit29, &QLineEdit::textChanged, this, [this] { Edit29Change(); });
    connect(Edit30, &QLineEdit::textChanged, this, [this] { Edit30Change(); });
    connect(Edit31, &QLineEdit::textChanged, this, [this] { Edit31Change(); });
    third->addWidget(guard);

    QGroupBox* palette = MakeGroup(S::GroupPaleta, tab);
    auto* paletteBox = new QVBoxLayout(palette);
    Tight(paletteBox);
    RadioButton10 = MakeRadio(C::RadioButton10, "RadioButton10", S::RadioButton10, palette);
    RadioButton11 = MakeRadio(C::RadioButton11, "RadioButton11", S::RadioButton11, palette);
    RadioButton12 = MakeRadio(C::RadioButton12, "RadioButton12", S::RadioButton12, palette);
    RadioButton13 = MakeRadio(C::RadioButton13, "RadioButton13", S::RadioButton13, palette);
    RadioButton14 = MakeRadio(C::RadioButton14, "RadioButton14", S::RadioButton14, palette);
    Exclusive(palette, paletteBox, {RadioButton10, RadioButton11, RadioButton12, RadioButton13, RadioButton14}, &TPreferDlg::RadioButton10Click);
    third->addWidget(palette);

    QGroupBox* tela = MakeGroup(S::GroupTela, tab);
    auto* telaGrid = new QGridLayout(tela);
    Tight(telaGrid);
    Edit35 = MakeEdit(C::Edit35, "Edit35", tela, 50);
    Edit36 = MakeEdit(C::Edit36, "Edit36", tela, 50);
    telaGrid->addWidget(MakeLabel(S::Edit35Label, tela), 0, 0);
    telaGrid->addWidget(Edit35, 0, 1);
    telaGrid->addWidget(MakeLabel(S::Edit35Unit, tela), 0, 2);
    telaGrid->addWidget(MakeLabel(S::Edit36Label, tela), 1, 0);
    telaGrid->addWidget(Edit36, 1, 1);
    telaGrid->addWidget(MakeLabel(S::Edit36Unit, tela), 1, 2);
    // These two can share the handler of the vector edits, since it looks the control up by the
    // widget and not by the group it stands in.
    connect(Edit35, &QLineEdit::textChanged, this, [this] { Edit14Change(Edit35); });
    connect(Edit36, &QLineEdit::textChanged, this, [this] { Edit14Change(Edit36); });
    third->addWidget(tela);
    third->addStretch(1);
    columns->addLayout(third);
    return tab;
}

QWidget* TPreferDlg::BuildUnidades()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    Tight(grid);
    grid->setSpacing(6);

    QGroupBox* dist = MakeGroup(S::GroupDistancias, tab);
    auto* distBox = new QVBoxLayout(dist);
    Tight(distBox);
    RadioButton1 = MakeRadio(C::RadioButton1, "RadioButton1", S::RadioButton1, dist);
    RadioButton2 = MakeRadio(C::RadioButton2, "RadioButton2", S::RadioButton2, dist);
    RadioButton9 = MakeRadio(C::RadioButton9, "RadioButton9", S::RadioButton9, dist);
    Exclusive(dist, distBox, {RadioButton1, RadioButton2, RadioButton9}, &TPreferDlg::RadioButton1Click);
    Edit6 = MakeEdit(C::Edit6, "Edit6", dist, 35);
    distBox->addLayout(Row({LabelFor(S::Edit6Label, Edit6, dist), Edit6}));
    connect(Edit6, &QLineEdit::textChanged, this, [this] { Edit6Change(); });
    grid->addWidget(dist, 0, 0);

    QGroupBox* speed = MakeGroup(S::GroupVelocidades, tab);
    auto* speedBox = new QVBoxLayout(speed);
    Tight(speedBox);
    RadioButton3 = MakeRadio(C::RadioButton3, "RadioButton3", S::RadioButton3, speed);
    RadioButton4 = MakeRadio(C::RadioButton4, "RadioButton4", S::RadioButton4, speed);
    Exclusive(speed, speedBox, {RadioButton3, RadioButton4}, &TPreferDlg::RadioButton3Click);
    // This group has no edit below its radios; the stretch keeps them at the top when the group
    // beside it is taller.
    speedBox->addStretch(1);
    grid->addWidget(speed, 0, 1);

    QGroupBox* course = MakeGroup(S::GroupRumos, tab);
    auto* courseBox = new QVBoxLayout(course);
    Tight(courseBox);
    RadioButton5 = MakeRadio(C::RadioButton5, "RadioButton5", S::RadioButton5, course);
    RadioButton6 = MakeRadio(C::RadioButton6, "RadioButton6", S::RadioButton6, course);
    Exclusive(course, courseBox, {RadioButton5, RadioButton6}, &TPreferDlg::RadioButton5Click);
    Edit1 = MakeEdit(C::Edit1, "Edit1", course, 70);
    GpsChkBox = MakeCheck(C::GpsChkBox, "GpsChkBox", S::GpsChkBox, course);
    courseBox->addLayout(Row({LabelFor(S::Edit1Label, Edit1, course), Edit1}));
    courseBox->addWidget(GpsChkBox);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(GpsChkBox, &QCheckBox::toggled, this, [this] { GpsChkBoxClick(); });
    grid->addWidget(course, 1, 0);

    QGroupBox* coord = MakeGroup(S::GroupCoordenadas, tab);
    auto* coordBox = new QVBoxLayout(coord);
    Tight(coordBox);
    RadioButton7 = MakeRadio(C::RadioButton7, "RadioButton7", S::RadioButton7, coord);
    RadioButton8 = MakeRadio(C::RadioButton8, "RadioButton8", S::RadioButton8, coord);
    Exclusive(coord, coordBox, {RadioButton7, RadioButton8}, &TPreferDlg::RadioButton7Click);
    Edit3 = MakeEdit(C::Edit3, "Edit3", coord, 35);
    coordBox->addLayout(Row({LabelFor(S::Edit3Label, Edit3, coord), Edit3}));
    connect(Edit3, &QLineEdit::textChanged, this, [this] { Edit3Change(); });
    grid->addWidget(coord, 1, 1);

    Edit23 = MakeEdit(C::Edit23, "Edit23", tab, 25);
    // Spans both columns below the four groups, while the empty row 3 takes the spare height.
    grid->addLayout(Row({LabelFor(S::Edit23Label, Edit23, tab), Edit23}), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget* TPreferDlg::BuildLimites()
{
    auto* tab = new QWidget;
    auto* columns = new QHBoxLayout(tab);
    Tight(columns);
    columns->setSpacing(6);

    // label, edit rows of a group
    auto rows = [this](QGroupBox* group, std::initializer_list<std::pair<QLineEdit*, int>> edits) {
        // One label and edit to a row. The grid is returned so that the caller can go on below the
        // edits, as the track group does from row 3.
        auto* g = new QGridLayout(group);
        Tight(g);
        int row = 0;
        for (const auto& [edit, label] : edits) {
            QLabel* l = LabelFor(label, edit, group);
            // Column 0 takes the spare width and a caption too long for it wraps, so it grows
            // downwards instead of pushing the edits out of the fixed width.
            l->setWordWrap(true);
            g->addWidget(l, row, 0);
            g->addWidget(edit, row++, 1);
            g->setColumnStretch(0, 1);
        }
        return g;
    };

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    QGroupBox* wpt = MakeGroup(S::GroupWaypoint, tab);
    Edit2 = MakeEdit(C::Edit2, "Edit2", wpt, 80);
    Edit4 = MakeEdit(C::Edit4, "Edit4", wpt, 80);
    rows(wpt, {{Edit2, S::Edit2Label}, {Edit4, S::Edit4Label}});
    left->addWidget(wpt);
    QGroupBox* pma = MakeGroup(S::GroupPma, tab);
    Edit20 = MakeEdit(C::Edit20, "Edit20", pma, 80);
    Edit21 = MakeEdit(C::Edit21, "Edit21", pma, 80);
    rows(pma, {{Edit20, S::Edit20Label}, {Edit21, S::Edit21Label}});
    left->addWidget(pma);
    // The same arrangement as the rows lambda makes, but for an edit without a group box: the grid
    // goes straight into the column, with side margins like those of Tight to keep it in line.
    auto* cut = new QGridLayout;
    cut->setContentsMargins(6, 0, 6, 0);
    Edit22 = MakeEdit(C::Edit22, "Edit22", tab, 80);
    QLabel* cutLabel = LabelFor(S::Edit22Label, Edit22, tab);
    cutLabel->setWordWrap(true);
    cut->addWidget(cutLabel, 0, 0);
    cut->addWidget(Edit22, 0, 1);
    cut->setColumnStretch(0, 1);
    left->addLayout(cut);
    QGroupBox* depth = MakeGroup(S::GroupProfundidades, tab);
    Edit24 = MakeEdit(C::Edit24, "Edit24", depth, 80);
    Edit25 = MakeEdit(C::Edit25, "Edit25", depth, 80);
    rows(depth, {{Edit24, S::Edit24Label}, {Edit25, S::Edit25Label}});
    left->addWidget(depth);
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    QGroupBox* track = MakeGroup(S::GroupRastro, tab);
    Edit7 = MakeEdit(C::Edit7, "Edit7", track, 80);
    Edit8 = MakeEdit(C::Edit8, "Edit8", track, 80);
    Edit9 = MakeEdit(C::Edit9, "Edit9", track, 80);
    QGridLayout* trackGrid = rows(track, {{Edit7, S::Edit7Label}, {Edit8, S::Edit8Label}, {Edit9, S::Edit9Label}});
    RadioButton15 = MakeRadio(C::RadioButton15, "RadioButton15", S::RadioButton15, track);
    RadioButton16 = MakeRadio(C::RadioButton16, "RadioButton16", S::RadioButton16, track);
    // The null layout keeps the radios from being stacked; the next line sets them side by side
    // after their label.
    Exclusive(track, nullptr, {RadioButton15, RadioButton16}, &TPreferDlg::RadioButton15Click);
    trackGrid->addLayout(Row({MakeLabel(S::TrackLogicLabel, track), RadioButton15, RadioButton16}), 3, 0, 1, 2);
    // A button used as a colour swatch: it has no text, so nothing goes to captions_, and
    // ShowPanelColour paints its face. It is bound so that ShowControl sets whether it is enabled.
    Panel1 = new QPushButton(track);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoDefault(false);
    Panel1->setFixedSize(40, 20);
    Bind(C::Panel1, Panel1);
    trackGrid->addWidget(MakeLabel(S::Panel1Label, track), 4, 0);
    trackGrid->addWidget(Panel1, 4, 1);
    connect(Panel1, &QPushButton::clicked, this, [this] { Panel1Click(); });
    right->addWidget(track);
    QGroupBox* route = MakeGroup(S::GroupRotaDeRastro, tab);
    Edit26 = MakeEdit(C::Edit26, "Edit26", route, 80);
    Edit27 = MakeEdit(C::Edit27, "Edit27", route, 80);
    rows(route, {{Edit26, S::Edit26Label}, {Edit27, S::Edit27Label}});
    right->addWidget(route);
    right->addStretch(1);
    columns->addLayout(right, 1);

    // Twelve edits on one handler, which finds the control through widgets_. An edit added to this
    // page has to join this list, or its text does not reach the model.
    for (QLineEdit* e : {Edit2, Edit4, Edit20, Edit21, Edit22, Edit24, Edit25, Edit7, Edit8, Edit9, Edit26, Edit27})
        connect(e, &QLineEdit::textChanged, this, [this, e] { Edit2Change(e); });
    return tab;
}

QWidget* TPreferDlg::BuildInterfaces()
{
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    Tight(grid);
    grid->setSpacing(4);

    QGroupBox* gps = MakeGroup(S::GroupPortaPrincipal, tab);
    auto* gpsRow = new QHBoxLayout(gps);
    Tight(gpsRow);
    // The last argument makes the list editable. The connection to lineEdit() further down depends
    // on it, since that is null for a list that cannot be typed in.
    ComboBox1 = MakeList(C::ComboBox1, "ComboBox1", gps, true);
    ComboBox3 = MakeList(C::ComboBox3, "ComboBox3", gps, false);
    ComboBox1->setMinimumWidth(110);
    gpsRow->addWidget(LabelFor(S::ComboBox1Label, ComboBox1, gps));
    gpsRow->addWidget(ComboBox1);
    gpsRow->addSpacing(12);
    gpsRow->addWidget(LabelFor(S::ComboBox3Label, ComboBox3, gps));
    gpsRow->addWidget(ComboBox3);
    gpsRow->addStretch(1);
    // The port list takes what is typed once it is entered, not every keystroke.
    connect(ComboBox1, &QComboBox::textActivated, this, [this] { ComboBox1Change(ComboBox1); });
    // textActivated covers a pick from the list, editingFinished a typed text that is entered or
    // left. Either way the handler reads the list's current text, so running it twice hands over
    // the same value.
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox1Change(ComboBox1); });
    // This list offers only its items, so a change of index is a whole choice and needs no waiting
    // for Enter.
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(ComboBox3); });
    grid->addWidget(gps, 0, 0, 1, 2);

    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    QGroupBox* pilot = MakeGroup(S::GroupPiloto, tab);
    auto* pilotGrid = new QGridLayout(pilot);
    Tight(pilotGrid);
    ComboBox2 = MakeList(C::ComboBox2, "ComboBox2", pilot, true);
    ComboBox4 = MakeList(C::ComboBox4, "ComboBox4", pilot, false);
    Edit12 = MakeEdit(C::Edit12, "Edit12", pilot, 35);
    CheckListBox2 = new QListWidget(pilot);
    CheckListBox2->setObjectName(QStringLiteral("CheckListBox2"));
    // The row is the index by which the model knows a sentence, in CheckListBox2Click and in
    // ShowControls, so these names have to keep their order.
    for (const char* sentence : {"APB", "RMB", "VTG", "GLL", "RMC"}) {
        auto* it = new QListWidgetItem(QLatin1String(sentence), CheckListBox2);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    CheckListBox2->setFixedSize(60, 88);
    pilotGrid->addWidget(LabelFor(S::ComboBox2Label, ComboBox2, pilot), 0, 0);
    pilotGrid->addWidget(ComboBox2, 0, 1);
    pilotGrid->addWidget(LabelFor(S::ComboBox4Label, ComboBox4, pilot), 1, 0);
    pilotGrid->addWidget(ComboBox4, 1, 1);
    pilotGrid->addWidget(LabelFor(S::Edit12Label, Edit12, pilot), 2, 0);
    pilotGrid->addLayout(Row({Edit12, MakeLabel(S::Edit12Unit, pilot)}), 2, 1);
    pilotGrid->addWidget(LabelFor(S::CheckListBox2Label, CheckListBox2, pilot), 3, 0, 1, 3);
    // Takes column 2 beside the three rows of lists and edit, while its label runs below across
    // all three columns.
    pilotGrid->addWidget(CheckListBox2, 0, 2, 3, 1);
    connect(ComboBox2, &QComboBox::textActivated, this, [this] { ComboBox2Change(ComboBox2); });
    connect(ComboBox2->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox2Change(ComboBox2); });
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(ComboBox4); });
    connect(Edit12, &QLineEdit::textChanged, this, [this] { Edit12Change(); });
    connect(CheckListBox2, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox2Click(CheckListBox2->row(item)); });
    left->addWidget(pilot);

    QGroupBox* usb = MakeGroup(S::GroupUsb, tab);
    auto* usbBox = new QHBoxLayout(usb);
    Tight(usbBox);
    CheckBox31 = MakeCheck(C::CheckBox31, "CheckBox31", S::CheckBox31, usb);
    usbBox->addWidget(CheckBox31);
    connect(CheckBox31, &QCheckBox::toggled, this, [this] { CheckBox31Click(); });
    left->addWidget(usb);
    Button7 = MakeButton("Button7", S::Button7, tab);
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    left->addLayout(Row({Button7}));
    left->addStretch(1);
    grid->addLayout(left, 1, 0);

    QGroupBox* others = MakeGroup(S::GroupOutrasPortas, tab);
    auto* othersGrid = new QGridLayout(others);
    Tight(othersGrid);
    othersGrid->setHorizontalSpacing(4);
    othersGrid->setVerticalSpacing(1);
    CheckBox30 = MakeCheck(C::CheckBox30, "CheckBox30", S::CheckBox30, others);
    othersGrid->addWidget(CheckBox30, 0, 0, 1, 4);
    connect(CheckBox30, &QCheckBox::toggled, this, [this] { CheckBox30Click(); });
    // Slot i is COM i + 1 in the caption and the object names, and i itself in the two arrays and
    // in the Offset from COM1CheckBox and COM1ComboBox. The arrays and both runs of enumerators
    // therefore need at least kExtraPorts entries.
    for (int i = 0; i < kExtraPorts; ++i) {
        // The caption is the port's name and is set here for good; the box is not in captions_, so
        // LoadCaptions leaves it alone.
        auto* box = new QCheckBox(QStringLiteral("COM%1").arg(i + 1), others);
        box->setObjectName(QStringLiteral("COM%1CheckBox").arg(i + 1));
        Bind(Offset(C::COM1CheckBox, i), box);
        auto* speedList = new QComboBox(others);
        speedList->setObjectName(QStringLiteral("COM%1ComboBox").arg(i + 1));
        // The first item added moves the index from -1 to 0 and raises currentIndexChanged. The
        // connection is made only further down, so this does not count as a choice by the user.
        speedList->addItems(OptionsModel::ItemsOf(Offset(C::COM1ComboBox, i)));
        speedList->setFixedHeight(20);
        speedList->setMinimumWidth(72);
        Bind(Offset(C::COM1ComboBox, i), speedList);
        ComPortBoxes[static_cast<std::size_t>(i)] = box;
        ComPortSpeeds[static_cast<std::size_t>(i)] = speedList;
        // Eight ports to a pair of columns, below the row of CheckBox30: slot 7 is in row 8 with
        // its box in column 0 and its list in column 1, and a slot 8 starts again in row 1 with
        // columns 2 and 3.
        othersGrid->addWidget(box, 1 + i % 8, (i / 8) * 2);
        othersGrid->addWidget(speedList, 1 + i % 8, (i / 8) * 2 + 1);
        connect(box, &QCheckBox::toggled, this, [this, i] { COM1CheckBoxClick(i); });
        connect(speedList, &QComboBox::currentIndexChanged, this, [this, i] { COM1ComboBoxChange(i); });
    }
    grid->addWidget(others, 1, 1);

    auto* boxes = new QGridLayout;
    boxes->setContentsMargins(6, 0, 6, 0);
    boxes->setVerticalSpacing(1);
    AutoPilotGPSOnly = MakeCheck(C::AutoPilotGPSOnly, "AutoPilotGPSOnly", S::AutoPilotGPSOnly, tab);
    NavEstim = MakeCheck(C::NavEstim, "NavEstim", S::NavEstim, tab);
    GpsWGS84 = MakeCheck(C::GpsWGS84, "GpsWGS84", S::GpsWGS84, tab);
    CheckBox24 = MakeCheck(C::CheckBox24, "CheckBox24", S::CheckBox24, tab);
    boxes->addWidget(AutoPilotGPSOnly, 0, 0);
    boxes->addWidget(NavEstim, 0, 1);
    boxes->addWidget(CheckBox24, 1, 0);
    boxes->addWidget(GpsWGS84, 1, 1);
    connect(AutoPilotGPSOnly, &QCheckBox::toggled, this, [this] { AutoPilotGPSOnlyClick(); });
    connect(NavEstim, &QCheckBox::toggled, this, [this] { NavEstimClick(); });
    connect(GpsWGS84, &QCheckBox::toggled, this, [this] { GpsWGS84Click(); });
    connect(CheckBox24, &QCheckBox::toggled, this, [this] { CheckBox24Click(); });
    grid->addLayout(boxes, 2, 0, 1, 2);
    QLabel* note = MakeLabel(S::NoteLabel, tab);
    note->setWordWrap(true);
    grid->addWidget(note, 3, 0, 1, 2);
    grid->setRowStretch(1, 1);
    return tab;
}

QWidget* TPreferDlg::BuildRede()
{
    auto* tab = new QWidget;
    auto* box = new QVBoxLayout(tab);
    Tight(box);
    box->setSpacing(4);

    QGroupBox* app = MakeGroup(S::GroupAplicativoExterno, tab);
    auto* grid = new QGridLayout(app);
    Tight(grid);
    grid->setSpacing(4);
    GPSTcpIp = MakeCheck(C::GPSTcpIp, "GPSTcpIp", S::GPSTcpIp, app);
    grid->addWidget(GPSTcpIp, 0, 0, 1, 3);
    Memo1 = new QPlainTextEdit(app);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(40);
    Bind(C::Memo1, Memo1);
    Button2 = MakeButton("Button2", S::Button2, app);
    grid->addWidget(LabelFor(S::Memo1Label, Memo1, app), 1, 0, Qt::AlignTop);
    grid->addWidget(Memo1, 1, 1);
    grid->addWidget(Button2, 1, 2, Qt::AlignTop);
    AppGps = MakeCheck(C::AppGps, "AppGps", S::AppGps, app);
    grid->addWidget(AppGps, 2, 1, 1, 2);
    Edit13 = MakeEdit(C::Edit13, "Edit13", app, 60);
    Edit5 = MakeEdit(C::Edit5, "Edit5", app, 60);
    Button9 = MakeButton("Button9", S::Button9, app);
    grid->addLayout(Row({LabelFor(S::Edit13Label, Edit13, app), Edit13}), 3, 0, 1, 3);
    grid->addLayout(Row({LabelFor(S::Edit5Label, Edit5, app), Edit5, Button9}), 4, 0, 1, 3);
    // Not bound to a control: it is read-only and shows lines the model holds, which
    // ShowReceivedLines fills in. The user's own entry goes into Memo1.
    Memo3 = new QPlainTextEdit(app);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    QFont small = Memo3->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    Memo3->setFont(small);
    grid->addWidget(MakeLabel(S::Memo3Label, app), 5, 0, 1, 3);
    grid->addWidget(Memo3, 6, 0, 1, 3);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);
    box->addWidget(app, 1);

    QGroupBox* nmea = MakeGroup(S::GroupNmeaTcpIp, tab);
    auto* nmeaRow = new QHBoxLayout(nmea);
    Tight(nmeaRow);
    Button10 = MakeButton("Button10", S::Button10, nmea);
    nmeaRow->addWidget(Button10);
    nmeaRow->addStretch(1);
    box->addWidget(nmea);

    connect(GPSTcpIp, &QCheckBox::toggled, this, [this] { GPSTcpIpClick(); });
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(AppGps, &QCheckBox::toggled, this, [this] { AppGpsClick(); });
    connect(Edit13, &QLineEdit::textChanged, this, [this] { Edit13Change(); });
    connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    return tab;
}

// Sets the texts in one pass, using the string numbers the Make methods stored beside their
// widgets. It only overwrites texts, so running it again adds nothing.
void TPreferDlg::LoadCaptions()
{
    setWindowTitle(LoadStr(S::Caption));
    // One entry for each page, in the order of the addTab calls: the loop runs to the number of
    // pages, so a page added without an entry here would read past the end of the array.
    const int tabs[] = {S::TabPrincipal, S::TabVetorial, S::TabUnidades, S::TabLimites, S::TabInterfaces, S::TabRede};
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabText(i, LoadStr(tabs[i]));
    for (const auto& [widget, id] : captions_) {
        // This base class covers check boxes, radio buttons and push buttons alike. A caption on a
        // widget that is neither a button, a label nor a group box needs a branch of its own, or
        // it stays blank.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(LoadStr(id));
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(LoadStr(id));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(LoadStr(id));
    }
    // captions_ holds only the texts on the widgets, so this tooltip is loaded separately.
    Button3->setToolTip(LoadStr(S::Button3Hint));
}

// ---- showing the model

void TPreferDlg::ShowPanelColour()
{
    // The model's value has red in its lowest byte, while name() writes red first: 0x336699
    // becomes #996633 in the style sheet.
    const QColor colour = ColourOf(model_.Control(C::Panel1).Value);
    Panel1->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;").arg(colour.name()));
}

// Copies one control's state from the model to its widget, choosing by the widget's class what to
// copy: the check state, the text or the position. The enabled state is set for all of them.
// Nothing flows back to the model from here.
void TPreferDlg::ShowControl(C control, QWidget* widget)
{
    const ControlState& state = model_.Control(control);
    // Silences this widget until the function returns, so the setters below do not run its
    // handler.
    const QSignalBlocker blocker(widget);
    widget->setEnabled(state.Enabled);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Panel1 is a button too, but its state in the model is a colour and not a check mark.
        if (control != C::Panel1 && button->isChecked() != state.Checked)
            button->setChecked(state.Checked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Setting even an equal text would move the cursor to the end, drop the selection and
        // clear the undo history, so an edit that already shows the right text is left alone.
        if (edit->text() != state.Text)
            edit->setText(state.Text);
    } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
        // Only the equal item is selected: a text that merely contains an item is no item.
        const int item = OptionsModel::EqualItem(control, state.Text);
        if (list->currentIndex() != item)
            list->setCurrentIndex(item);
        // Has to follow the change of index, which rewrites the edit line: a text that equals no
        // item, such as a port name typed by hand, is put back here.
        if (list->isEditable() && list->currentText() != state.Text)
            list->setEditText(state.Text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        if (memo->toPlainText() != state.Text)
            memo->setPlainText(state.Text);
    } else if (auto* upDown = dynamic_cast<TUpDown*>(widget)) {
        upDown->SetPosition(state.Value);
    }
}

// Shows the whole model: first the bound controls in enum order, then what that loop does not
// settle, namely the swatch, the checked radios, the two check lists, the labels and the buttons
// that follow an edit. filling_ is set meanwhile, so a Checked, Typed, Selected or Listed call
// that a signal still causes returns at once. The flag does not count calls: an inner ShowControls
// would clear it for the outer one.
void TPreferDlg::ShowControls()
{
    filling_ = true;
    for (int i = 0; i < kOptionsControlCount; ++i)
        if (QWidget* widget = widgets_[static_cast<std::size_t>(i)])
            ShowControl(static_cast<C>(i), widget);
    ShowPanelColour();
    // Radio buttons of one group uncheck each other: show the checked one last.
    for (int i = 0; i < kOptionsControlCount; ++i) {
        // An exclusive group does not let its checked radio be unchecked directly; only checking
        // another one does that. This pass therefore looks just for radios the model has checked
        // and the screen has not.
        auto* radio = qobject_cast<QRadioButton*>(widgets_[static_cast<std::size_t>(i)]);
        if (radio && model_.Control(static_cast<C>(i)).Checked && !radio->isChecked()) {
            const QSignalBlocker blocker(radio);
            radio->setChecked(true);
        }
    }
    {
        // Blocks the list widget and not its item model, so the ticks are redrawn while
        // itemChanged stays silent.
        const QSignalBlocker blocker(CheckListBox3);
        const bool vector = model_.VectorControlsEnabled();
        CheckListBox3->setEnabled(vector);
        CheckListBox3Label_->setEnabled(vector);
        for (int i = 0; i < CheckListBox3->count(); ++i)
            CheckListBox3->item(i)->setCheckState(model_.ClassVisible(i) ? Qt::Checked : Qt::Unchecked);
    }
    {
        const QSignalBlocker blocker(CheckListBox2);
        for (int i = 0; i < CheckListBox2->count(); ++i)
            CheckListBox2->item(i)->setCheckState(model_.SentenceChecked(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Must come after the first loop, which gives the controls the enabled state copied here.
    for (const auto& [label, control] : buddies_)
        label->setEnabled(control->isEnabled());
    // The rest of the external-application group follows its edits.
    Button2->setEnabled(Memo1->isEnabled());
    Button9->setEnabled(Edit5->isEnabled());
    ShowReceivedLines();
    filling_ = false;
}

void TPreferDlg::ShowReceivedLines()
{
    const QString memo3 = model_.Memo3().join(QLatin1Char('\n'));
    // Setting the text anew would take the view back to the top, so unchanged lines are left as
    // they are and the reader keeps the place.
    if (Memo3->toPlainText() != memo3)
        Memo3->setPlainText(memo3);
}

// ---- passing the user's changes on

void TPreferDlg::Checked(C control, QCheckBox* box)
{
    // While ShowControls runs, the box changes because the model says so, and handing that back
    // would count as input by the user.
    if (filling_)
        return;
    model_.UserSetChecked(control, box->isChecked());
    // A handler that gives the model a change by the user ends with this call, once the model has
    // the new value; a new handler has to do the same.
    Changed();
}

void TPreferDlg::Typed(C control, QLineEdit* edit)
{
    if (filling_)
        return;
    // The text goes over as it stands, without trimming or parsing. Whether the entries can be
    // accepted is asked only on Button1, through OkProblem.
    model_.UserSetText(control, edit->text());
    Changed();
}

void TPreferDlg::Selected(C control, QRadioButton* radio)
{
    if (filling_ || !radio->isChecked())
        return;
    // Only the newly chosen radio is reported; nothing is sent for the one that went off.
    model_.UserSelectRadio(control);
    Changed();
}

void TPreferDlg::Listed(C control, QComboBox* list)
{
    if (filling_)
        return;
    // Sends the text and not the row, because an editable list may hold a text that is no item.
    // ShowControl finds the row again from the text.
    model_.UserSetText(control, list->currentText());
    Changed();
}

void TPreferDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at each show event and not just once, so a dialog object shown a second time has its
    // controls filled again by the model.
    FormShow();
}

void TPreferDlg::FormShow()
{
    // The model fills its control states first; ShowControls only copies what it finds there.
    model_.FillControls();
    ShowControls();
}

void TPreferDlg::Button1Click()
{
    // Asked before Ok, so a refused entry ends the click here: Ok is not called, and the dialog
    // stays open with what the user typed.
    if (const FormProblem problem = model_.OkProblem(); problem.Failed()) {
        // The problem names its field by the number used for widgets_, so the lookup table also
        // finds the widget to point at. An empty slot gives null, and then only the message is
        // shown.
        ShowRefusedField(*this, problem, widgets_[static_cast<std::size_t>(problem.Field)]);
        return;
    }
    model_.Ok();
    // Shows the state Ok left in the model before accept closes the dialog.
    ShowControls();
    accept();
}

void TPreferDlg::Button3Click()
{
    // Leaves the dialog open and the controls as they are.
    model_.SaveAsDefault();
}

// Most handlers from here on are one line naming a control and its widget, and Checked or Typed
// does the rest. The two names must belong together: with a mismatch, one control's state would be
// stored under another.
void TPreferDlg::CheckBox1Click() { Checked(C::CheckBox1, CheckBox1); }
void TPreferDlg::CheckBox2Click() { Checked(C::CheckBox2, CheckBox2); }
void TPreferDlg::CheckBox3Click() { Checked(C::CheckBox3, CheckBox3); }
void TPreferDlg::CheckBox4Click() { Checked(C::CheckBox4, CheckBox4); }
void TPreferDlg::CheckBox5Click() { Checked(C::CheckBox5, CheckBox5); }
void TPreferDlg::CheckBox6Click() { Checked(C::CheckBox6, CheckBox6); }
void TPreferDlg::CheckBox7Click() { Checked(C::CheckBox7, CheckBox7); }
void TPreferDlg::CheckBox9Click() { Checked(C::CheckBox9, CheckBox9); }
void TPreferDlg::CheckBox10Click() { Checked(C::CheckBox10, CheckBox10); }
void TPreferDlg::CheckBox11Click() { Checked(C::CheckBox11, CheckBox11); }
void TPreferDlg::CheckBox8Click() { Checked(C::CheckBox8, CheckBox8); }
void TPreferDlg::CheckBox26Click() { Checked(C::CheckBox26, CheckBox26); }
void TPreferDlg::CheckBox21Click() { Checked(C::CheckBox21, CheckBox21); }
void TPreferDlg::Edit32Change()
{
    // editingFinished also comes when the edit is left without a change. Comparing with the
    // model's text keeps that from being handed over as a new time and pulling the other one
    // along.
    if (Edit32->text() != model_.Control(C::Edit32).Text)
        Typed(C::Edit32, Edit32);
}

void TPreferDlg::Edit33Change()
{
    // The same test as in Edit32Change, as this edit reports through the same signal.
    if (Edit33->text() != model_.Control(C::Edit33).Text)
        Typed(C::Edit33, Edit33);
}
void TPreferDlg::courseSpeakClick() { Checked(C::courseSpeak, courseSpeak); }
void TPreferDlg::Edit10Change() { Typed(C::Edit10, Edit10); }
void TPreferDlg::Edit11Change() { Typed(C::Edit11, Edit11); }
void TPreferDlg::autoNavCheckBoxClick() { Checked(C::autoNavCheckBox, autoNavCheckBox); }
void TPreferDlg::CheckBox20Click() { Checked(C::CheckBox20, CheckBox20); }
void TPreferDlg::CheckBox23Click() { Checked(C::CheckBox23, CheckBox23); }
void TPreferDlg::CheckBox27Click() { Checked(C::CheckBox27, CheckBox27); }
void TPreferDlg::CheckBox28Click() { Checked(C::CheckBox28, CheckBox28); }
void TPreferDlg::Edit19Change() { Typed(C::Edit19, Edit19); }
void TPreferDlg::Edit34Change() { Typed(C::Edit34, Edit34); }
void TPreferDlg::CheckBox12Click() { Checked(C::CheckBox12, CheckBox12); }
void TPreferDlg::CheckBox16Click() { Checked(C::CheckBox16, CheckBox16); }
void TPreferDlg::Edit28Change() { Typed(C::Edit28, Edit28); }
void TPreferDlg::Edit29Change() { Typed(C::Edit29, Edit29); }
void TPreferDlg::Edit30Change() { Typed(C::Edit30, Edit30); }
void TPreferDlg::Edit31Change() { Typed(C::Edit31, Edit31); }
void TPreferDlg::Edit1Change() { Typed(C::Edit1, Edit1); }
void TPreferDlg::GpsChkBoxClick() { Checked(C::GpsChkBox, GpsChkBox); }
void TPreferDlg::Edit6Change() { Typed(C::Edit6, Edit6); }
void TPreferDlg::Edit3Change() { Typed(C::Edit3, Edit3); }
void TPreferDlg::ComboBox1Change(QComboBox* list)
{
    // Serves two lists: whatever is not ComboBox3 is taken for ComboBox1, so connecting a third
    // list here would need a case of its own.
    Listed(list == ComboBox3 ? C::ComboBox3 : C::ComboBox1, list);
}

void TPreferDlg::ComboBox2Change(QComboBox* list)
{
    // As in ComboBox1Change, with ComboBox4 as the list tested for and ComboBox2 as the rest.
    Listed(list == ComboBox4 ? C::ComboBox4 : C::ComboBox2, list);
}

void TPreferDlg::Edit12Change() { Typed(C::Edit12, Edit12); }
void TPreferDlg::AutoPilotGPSOnlyClick() { Checked(C::AutoPilotGPSOnly, AutoPilotGPSOnly); }
void TPreferDlg::CheckBox30Click() { Checked(C::CheckBox30, CheckBox30); }
void TPreferDlg::NavEstimClick() { Checked(C::NavEstim, NavEstim); }
void TPreferDlg::GpsWGS84Click() { Checked(C::GpsWGS84, GpsWGS84); }
void TPreferDlg::CheckBox24Click() { Checked(C::CheckBox24, CheckBox24); }
void TPreferDlg::CheckBox31Click() { Checked(C::CheckBox31, CheckBox31); }
void TPreferDlg::GPSTcpIpClick() { Checked(C::GPSTcpIp, GPSTcpIp); }
void TPreferDlg::AppGpsClick() { Checked(C::AppGps, AppGps); }
void TPreferDlg::Edit13Change() { Typed(C::Edit13, Edit13); }
void TPreferDlg::Edit5Change() { Typed(C::Edit5, Edit5); }

void TPreferDlg::UpDown1Click(int position)
{
    // The position goes to the model under the up-down's own control, and the edit beside it is
    // not written here; it shows its own text from the model. filling_ is not tested, so the three
    // up-down handlers count on OnClick coming from the user alone.
    model_.UserSetPosition(C::UpDown1, position);
    Changed();
}

void TPreferDlg::UpDown2Click(int position)
{
    model_.UserSetPosition(C::UpDown2, position);
    Changed();
}

void TPreferDlg::UpDown3Click(int position)
{
    model_.UserSetPosition(C::UpDown3, position);
    Changed();
}

void TPreferDlg::CheckBox13Click(QCheckBox* box)
{
    // Finds the control by comparing pointers. A box is bound to one control, so at most one slot
    // matches and the rest of the loop does nothing; a box that was not bound is passed over
    // without a word.
    for (int i = 0; i < kOptionsControlCount; ++i)
        if (widgets_[static_cast<std::size_t>(i)] == box)
            Checked(static_cast<C>(i), box);
}

void TPreferDlg::Edit14Change(QLineEdit* edit)
{
    // The same search for edits. It serves the vector and screen edits directly and those of the
    // limits page through Edit2Change.
    for (int i = 0; i < kOptionsControlCount; ++i)
        if (widgets_[static_cast<std::size_t>(i)] == edit)
            Typed(static_cast<C>(i), edit);
}

void TPreferDlg::Edit2Change(QLineEdit* edit)
{
    Edit14Change(edit);
}

void TPreferDlg::CheckListBox3Click(int index)
{
    // QListWidget::row gives -1 for an item that is not in the list, so a negative index is
    // dropped before item(index) is used below.
    if (filling_ || index < 0)
        return;
    // itemChanged does not say what changed about the item, so the tick is read from the item
    // itself.
    model_.UserSetClassVisible(index, CheckListBox3->item(index)->checkState() == Qt::Checked);
    Changed();
}

void TPreferDlg::CheckListBox2Click(int index)
{
    if (filling_ || index < 0)
        return;
    // The index is the row in the order the names were added, APB, RMB, VTG, GLL, RMC: ticking VTG
    // sends 2.
    model_.UserSetSentence(index, CheckListBox2->item(index)->checkState() == Qt::Checked);
    Changed();
}

void TPreferDlg::RadioButton10Click(QRadioButton* radio)
{
    // A radio's place in the array is its distance from C::RadioButton10: RadioButton13 is at 3
    // and is reported as the enumerator three further on. Array and enum have to keep the same
    // order.
    const QRadioButton* palette[] = {RadioButton10, RadioButton11, RadioButton12, RadioButton13, RadioButton14};
    for (int i = 0; i < 5; ++i)
        if (palette[i] == radio)
            Selected(Offset(C::RadioButton10, i), radio);
}

void TPreferDlg::RadioButton1Click(QRadioButton* radio)
{
    // Exclusive passes one of this group's three radios, so one that is neither of the first two
    // is RadioButton9. A fourth radio would need a test of its own.
    Selected(radio == RadioButton1 ? C::RadioButton1 : radio == RadioButton2 ? C::RadioButton2 : C::RadioButton9,
             radio);
}

void TPreferDlg::RadioButton3Click(QRadioButton* radio)
{
    // With two radios in the group, not being the first means being the second; the three handlers
    // below decide the same way.
    Selected(radio == RadioButton3 ? C::RadioButton3 : C::RadioButton4, radio);
}

void TPreferDlg::RadioButton5Click(QRadioButton* radio)
{
    Selected(radio == RadioButton5 ? C::RadioButton5 : C::RadioButton6, radio);
}

void TPreferDlg::RadioButton7Click(QRadioButton* radio)
{
    Selected(radio == RadioButton7 ? C::RadioButton7 : C::RadioButton8, radio);
}

void TPreferDlg::RadioButton15Click(QRadioButton* radio)
{
    Selected(radio == RadioButton15 ? C::RadioButton15 : C::RadioButton16, radio);
}

void TPreferDlg::Panel1Click()
{
    // An empty chooser cannot be called, so the click then does nothing.
    if (!choosers_.Colour)
        return;
    // The chooser starts from the colour the model holds, not from the swatch on the screen, whose
    // style sheet is only a copy of it.
    const std::optional<QColor> chosen = choosers_.Colour(this, ColourOf(model_.Control(C::Panel1).Value));
    if (!chosen)
        return;
    model_.UserChoseTrackColour(ValueOf(*chosen));
    Changed();
}

void TPreferDlg::COM1CheckBoxClick(int slot)
{
    // The slot is both an array index and a distance within the enum: out of range it would read
    // outside ComPortBoxes and name a control that is no port.
    if (slot >= 0 && slot < kExtraPorts)
        Checked(Offset(C::COM1CheckBox, slot), ComPortBoxes[static_cast<std::size_t>(slot)]);
}

void TPreferDlg::COM1ComboBoxChange(int slot)
{
    if (slot >= 0 && slot < kExtraPorts)
        Listed(Offset(C::COM1ComboBox, slot), ComPortSpeeds[static_cast<std::size_t>(slot)]);
}

void TPreferDlg::Button7Click()
{
    // Nothing is passed from the widgets: earlier handlers have already handed over the user's
    // entries, so the model works from what it holds. Button9 and Button10 do the same.
    model_.TestNmea();
    Changed();
}

void TPreferDlg::Memo1Change()
{
    // The steps of Typed written out, since Memo1 is a QPlainTextEdit and Typed takes a QLineEdit.
    if (filling_)
        return;
    model_.UserSetText(C::Memo1, Memo1->toPlainText());
    Changed();
}

void TPreferDlg::Button2Click()
{
    if (!choosers_.ProgramFile)
        return;
    // The file dialog opens in the folder AppDir gives, whatever path Memo1 shows at the time.
    const QString path = choosers_.ProgramFile(this, AppDir());
    if (path.isEmpty())
        return;
    // Memo1 is not written here: the path goes to the model, and the memo takes its text from
    // there when the controls are next shown.
    model_.UserChoseAppPath(path);
    Changed();
}

void TPreferDlg::Button9Click()
{
    model_.RestartServer();
    Changed();
}

void TPreferDlg::Button10Click()
{
    // No filling_ test is needed, as ShowControls does not click buttons; this runs only when
    // Button10 is pressed.
    model_.ClientServer();
    Changed();
}
