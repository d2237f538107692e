/*
 * Builds the panel with fixed pixel geometry and passes data between its widgets and follower_,
 * which holds the chosen object and the radius. At each tick the follower gets the present view
 * and the time, and its six texts go into the read-only fields. The list is refilled from the
 * follower when it drops down, and items_ keeps the same order so that a picked index finds its
 * item. A radius goes through ReadRadius whether typed in the field or in the query. Hiding leaves
 * the choice alone; closing drops it.
 */
#include "traffic/ui/TCtrlPMAForm.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TCtrlPMAForm* CtrlPMAForm = nullptr;

namespace {

// The list refills itself each time it drops down.
class DropDownBox final : public QComboBox
{
public:
    // The callback must not be empty: showPopup calls it without a test.
    DropDownBox(QWidget* parent, std::function<void()> dropDown) : QComboBox(parent), dropDown_(std::move(dropDown)) {}
    void showPopup() override
    {
        // The refill comes first, so the base class opens the popup on the new entries.
        dropDown_();
        QComboBox::showPopup();
    }

private:
    std::function<void()> dropDown_;
};

// The parent is a group box, so x and y count from the box's corner, and Qt frees the label with
// the box.
QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(x, y, 40, 21);
    return label;
}

QLineEdit* PlaceEdit(QWidget* parent, const QString& name, int x, int y, int width, bool readOnly)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(x, y, width, 21);
    edit->setReadOnly(readOnly);
    return edit;
}

} // namespace

TCtrlPMAForm::TCtrlPMAForm(QWidget* owner, PMA& marker, Vessel& own)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), follower_(marker, own)
{
    setObjectName(QStringLiteral("CtrlPMAForm"));
    setWindowTitle(LoadStr(4960));

    GroupBox2 = new QGroupBox(LoadStr(4964), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(4, 2, ClientWidth - 8, 164);
    // The three arrays run in step with i: i = 2 gives text 4967, Label7 and Edit5 at y = 20 + 2 *
    // 24 = 68. A new row needs an entry in each array, a higher loop count and a taller box: the
    // sixth row ends at 20 + 120 + 21 = 161 of 164 pixels.
    const int rows[] = {4965, 4966, 4967, 4968, 4969, 4970};
    QLabel** labels[] = {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10};
    QLineEdit** edits[] = {&Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8};
    for (int i = 0; i < 6; ++i) {
        const int y = 20 + i * 24;
        *labels[i] = PlaceLabel(GroupBox2, QStringLiteral("Label%1").arg(5 + i), LoadStr(rows[i]), 8, y);
        *edits[i] = PlaceEdit(GroupBox2, QStringLiteral("Edit%1").arg(3 + i), 50, y, ClientWidth - 70, true);
        (*edits[i])->setText(QStringLiteral("N/A"));
    }

    CheckBox1 = new QCheckBox(LoadStr(4971), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 170, ClientWidth - 16, 22);
    // Agrees with the FullClientHeight set at the end of the constructor. setChecked does not emit
    // clicked, so nothing is resized here.
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });

    GroupBox1 = new QGroupBox(LoadStr(4961), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    // The box starts at 204, below ShortClientHeight (200), so shrinking the window is enough to
    // put it out of sight. It ends at 204 + 86 = 290, inside the full 295.
    GroupBox1->setGeometry(4, ShortClientHeight + 4, ClientWidth - 8, 86);
    Label1 = PlaceLabel(GroupBox1, QStringLiteral("Label1"), LoadStr(4962), 8, 22);
    ComboBox1 = new DropDownBox(GroupBox1, [this] { ComboBox1DropDown(); });
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(50, 22, ClientWidth - 70, 23);
    // activated comes from the user's picks and not from setCurrentIndex, so refilling the list or
    // closing the panel does not choose an object through this path.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) { ComboBox1Change(index); });
    Label2 = PlaceLabel(GroupBox1, QStringLiteral("Label2"), LoadStr(4963), 8, 52);
    Edit1 = PlaceEdit(GroupBox1, QStringLiteral("Edit1"), 50, 52, ClientWidth - 106, false);
    Edit1->setText(QStringLiteral("0"));
    connect(Edit1, &QLineEdit::editingFinished, this, [this] { ReadRadius(); });
    Button2 = new QPushButton(QStringLiteral("..."), GroupBox1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(ClientWidth - 52, 51, 32, 23);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    Button1 = new QPushButton(LoadStr(4972), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    connect(Button1, &QPushButton::clicked, this, [this] { Esconde1Click(); });
    PopupMenu1 = new QMenu(this);
    QAction* esconde = PopupMenu1->addAction(LoadStr(4972));
    esconde->setObjectName(QStringLiteral("Esconde1"));
    connect(esconde, &QAction::triggered, this, [this] { Esconde1Click(); });
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });

    resize(ClientWidth, FullClientHeight);
}

TCtrlPMAForm::~TCtrlPMAForm()
{
    // freed with its owner: the program-wide pointer must not outlive it
    if (CtrlPMAForm == this)
        CtrlPMAForm = nullptr;
}

void TCtrlPMAForm::SetCanvas(CanvasSource view)
{
    canvas_ = std::move(view);
    // The radius is taken from the marker before RadiusText is read; the other way round the field
    // would show the previous one.
    follower_.TakeMarkerRadius();
    Edit1->setText(follower_.RadiusText());
}

void TCtrlPMAForm::Timer1Timer()
{
    // An empty std::function throws when called, hence the test of canvas_ itself. Without a view
    // the follower still ticks, with null, and the fields are still rewritten.
    const ApproachTexts texts = follower_.Tick(canvas_ ? canvas_() : nullptr, LocalNow());
    Edit3->setText(texts.Lat);
    Edit4->setText(texts.Lon);
    Edit5->setText(texts.Dtg);
    Edit6->setText(texts.Ttg);
    Edit7->setText(texts.Eta);
    Edit8->setText(texts.Pg);
}

void TCtrlPMAForm::ComboBox1DropDown()
{
    // Leaving before items_ is touched keeps the list and items_ matched as they were last filled.
    if (!canvas_ || !canvas_())
        return;
    items_ = follower_.Items();
    // Clearing and adding move the current index; the blocker keeps those passing states from
    // being signalled.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (const ApproachItem& item : items_)
        ComboBox1->addItem(item.Text);
    // clear() lost the selection, so the follower's choice is looked up again in the new items_,
    // where it may now have another index.
    ComboBox1->setCurrentIndex(follower_.ChosenIndex(items_));
}

void TCtrlPMAForm::ComboBox1Change(int index)
{
    // The index counts in items_, not in a fresh list. With 3 items, 2 picks the last one, while
    // -1 or 3 drops the choice.
    if (index >= 0 && static_cast<std::size_t>(index) < items_.size())
        follower_.Choose(items_[static_cast<std::size_t>(index)]);
    else
        follower_.Choose({});
}

void TCtrlPMAForm::ReadRadius()
{
    if (follower_.SetRadiusText(Edit1->text()))
        return;
    // The message is built from the refused text, so it must come before the field goes back to
    // the follower's radius.
    ShowMessage(follower_.RadiusRefusedText(Edit1->text()), LoadStr(4958), MB_OK, MB_ICONWARNING);
    Edit1->setText(follower_.RadiusText());
}

void TCtrlPMAForm::Button2Click()
{
    QString text = Edit1->text();
    if (!InputQuery(LoadStr(4958), LoadStr(4959), text))
        return;
    // setText does not emit editingFinished, so ReadRadius is called by hand to check and take the
    // value.
    Edit1->setText(text);
    ReadRadius();
}

void TCtrlPMAForm::CheckBox1Click()
{
    resize(width(), CheckBox1->isChecked() ? FullClientHeight : ShortClientHeight);
}

void TCtrlPMAForm::Esconde1Click()
{
    hide();
}

void TCtrlPMAForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (VisibilityChanged)
        VisibilityChanged(true);
}

void TCtrlPMAForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (VisibilityChanged)
        VisibilityChanged(false);
}

void TCtrlPMAForm::closeEvent(QCloseEvent* event)
{
    // closed, not hidden: the panel stops following, so the marker goes
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // setCurrentIndex emits no activated, so the follower must be told here. Qt hides the window
    // after this event, so hideEvent reports false once the choice is already gone.
    follower_.Choose({});
    QWidget::closeEvent(event);
}
