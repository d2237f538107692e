/*
 * Edits one notice: its number, text, dates, type and list of points. The two halves are stored at
 * different times. Point changes made in the grid or by Button1Click and Button2Click go into
 * edit_.points at once, so they are already there if the dialog is cancelled; the other fields
 * reach edit_ only in Button3Click, after CheckNoticeCfg accepts them. The type buttons also steer
 * the grid, since rows and total are worked out from the points and IsArea.
 */
#include "objects/ui/TNoticeCfgDlg.h"

#include "objects/Notice.h"
#include "objects/Noticecfg.h"
#include "objects/ui/RouteGridCells.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
constexpr int kTextLimit = 80;
}

TNoticeCfgDlg::TNoticeCfgDlg(QWidget* owner, NoticeEdit& edit, bool newNotice) : QDialog(owner), edit_(edit)
{
    setWindowTitle(QStringLiteral("Edita Aviso"));
    Label1 = new QLabel(QStringLiteral("Número do Aviso"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(Notice::MaxNumber);
    Label2 = new QLabel(QStringLiteral("Texto do Aviso"), this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setFixedHeight(60);
    Label3 = new QLabel(QStringLiteral("Dt. Início"), this);
    MaskEdit2 = new QLineEdit(this);
    // The part after the semicolon is the blank character. Blanks are left out of text() while the
    // separators stay, so an empty field reads "// :" and not an empty string.
    MaskEdit2->setInputMask(QStringLiteral("00/00/0000 00:00;_"));
    Label4 = new QLabel(QStringLiteral("Dt. Término"), this);
    MaskEdit3 = new QLineEdit(this);
    MaskEdit3->setInputMask(QStringLiteral("00/00/0000 00:00;_"));
    GroupBox1 = new QGroupBox(QStringLiteral("Tipo do Aviso"), this);
    RadioButton1 = new QRadioButton(QStringLiteral("padrão"), GroupBox1);
    RadioButton2 = new QRadioButton(QStringLiteral("cancelamento"), GroupBox1);
    RadioButton3 = new QRadioButton(QStringLiteral("área"), GroupBox1);
    StringGrid1 = new QTableWidget(0, NoticeColumnCount, this);
    SetUpRouteGrid(*StringGrid1);
    port_.mask = [this](int column, int) { return StringGrid1GetEditMask(column); };
    port_.editText = [this](int column, int row) { return StringGrid1GetEditText(column, row); };
    port_.setEditText = [this](int column, int row, const QString&, const QString& text) {
        StringGrid1SetEditText(column, row, text);
    };
    port_.keyDown = [this](int key) { StringGrid1KeyDown(key); };
    InstallMaskedGridEditing(*StringGrid1, port_);
    Label5 = new QLabel(QStringLiteral("Dist.Tot.:"), this);
    Edit2 = new QLineEdit(this);
    Edit2->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("Novo"), this);
    Button2 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Ok"), this);
    Button3->setDefault(true);
    Button4 = new QPushButton(QStringLiteral("Cancela"), this);

    auto* types = new QVBoxLayout(GroupBox1);
    types->addWidget(RadioButton1);
    types->addWidget(RadioButton2);
    types->addWidget(RadioButton3);
    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(GroupBox1, 0, 2, 3, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(MaskEdit2, 1, 1);
    grid->addWidget(Label4, 2, 0);
    grid->addWidget(MaskEdit3, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Memo1, 3, 1, 1, 2);
    grid->addWidget(StringGrid1, 4, 0, 1, 3);
    auto* total = new QHBoxLayout;
    total->addWidget(Label5);
    total->addWidget(Edit2);
    total->addStretch();
    total->addWidget(Button1);
    total->addWidget(Button2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(total);
    layout->addLayout(buttons);
    resize(560, 480);

    // The type has to be set before FillGrid, which asks IsArea, and that reads RadioButton3.
    RadioButton1->setChecked(edit.type == Notice::TypeStandard);
    RadioButton2->setChecked(edit.type == Notice::TypeCancellation);
    RadioButton3->setChecked(edit.type == Notice::TypeArea);
    FillGrid();
    const int rows = StringGrid1->rowCount();
    if (rows > 0) {
        // A selected point outside the grid falls back to the last row. With 5 rows, 2 selects row
        // 2, while -1 or 5 selects row 4.
        const int row = edit.selectedPoint >= 0 && edit.selectedPoint < rows ? edit.selectedPoint : rows - 1;
        StringGrid1->setCurrentCell(row, NoticeColumnLatitude);
        StringGrid1->scrollToItem(StringGrid1->item(row, NoticeColumnLatitude));
    }
    // The grid's signal is connected only at the end of the constructor, so the cell chosen above
    // did not reach StringGrid1SelectCell. The edit state is therefore started by hand.
    editing_.EditorOpened();
    // A new notice gets a number made from the current time and runs for one day from now; its
    // text stays empty.
    if (newNotice) {
        const QDateTime now = LocalNow();
        Edit1->setText(NewNoticeNumber(now));
        MaskEdit2->setText(now.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        MaskEdit3->setText(now.addDays(1).toString(QStringLiteral("dd/MM/yyyy hh:mm")));
    } else {
        // Set before the length handler is connected, so a stored text longer than kTextLimit is
        // shown whole and cut only at the first change.
        Memo1->setPlainText(edit.text);
        Edit1->setText(edit.number);
        MaskEdit2->setText(NoticeDateText(edit.validFrom));
        MaskEdit3->setText(NoticeDateText(edit.validUntil));
    }

    // setPlainText emits textChanged again, but the second pass finds the text within the limit
    // and stops: 85 characters become 80, and 80 is not above 80. The cursor is moved because
    // setPlainText puts it back at the start.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        if (text.size() > kTextLimit) {
            Memo1->setPlainText(text.left(kTextLimit));
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    // Switching the type emits toggled from the button going off as well as the one coming on, so
    // the grid is filled twice.
    for (QRadioButton* radio : {RadioButton1, RadioButton2, RadioButton3})
        connect(radio, &QRadioButton::toggled, this, [this] { FillGrid(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1SelectCell(); });
}

bool TNoticeCfgDlg::IsArea() const
{
    return RadioButton3->isChecked();
}

// Rows and total get the same points and the same IsArea answer, so they agree after a fill. The
// guard is needed because filling can move the current cell, which calls this again.
void TNoticeCfgDlg::FillGrid()
{
    if (filling_)
        return;
    filling_ = true;
    FillRouteGrid(*StringGrid1, NoticeGridHeaders(), NoticeGridRows(edit_.points, IsArea()), NoticeCellSelectable);
    Edit2->setText(NoticeTotalText(edit_.points, IsArea()));
    filling_ = false;
}

// Counts from 1, with 0 for no row, as InsertNoticePoint and RemoveNoticePoint are given it: grid
// row 0 becomes 1.
int TNoticeCfgDlg::SelectedRow() const
{
    const int row = StringGrid1->currentRow();
    return row >= 0 ? row + 1 : 0;
}

void TNoticeCfgDlg::Button1Click()
{
    const int row = InsertNoticePoint(edit_.points, SelectedRow());
    FillGrid();
    // The returned row also counts from 1, so 3 means grid row 2. The fill comes first because the
    // new row must exist before it can be made current.
    StringGrid1->setCurrentCell(row - 1, NoticeColumnLatitude);
    RepaintMainWindow();
}

void TNoticeCfgDlg::Button2Click()
{
    // RemoveNoticePoint can refuse, and it is told whether the notice is an area; after a refusal
    // the grid and chart stay as they are.
    if (!RemoveNoticePoint(edit_.points, SelectedRow(), IsArea()))
        return;
    FillGrid();
    RepaintMainWindow();
}

void TNoticeCfgDlg::Button3Click()
{
    NoticeCfgTyped typed;
    typed.number = Edit1->text();
    typed.text = Memo1->toPlainText();
    typed.validFrom = MaskEdit2->text();
    typed.validUntil = MaskEdit3->text();
    double from = 0.0, until = 0.0;
    // An empty message means accepted, with from and until holding the dates read from the typed
    // texts. On a refusal the dialog stays open and edit_ has received none of these fields.
    const NoticeCfgRefusal refusal = CheckNoticeCfg(typed, from, until);
    if (!refusal.message.isEmpty()) {
        ShowMessage(refusal.message, refusal.caption, MB_OK, MB_ICONWARNING);
        return;
    }
    // With no button checked, as when the notice came with a type outside these three, the old
    // type is kept.
    if (RadioButton1->isChecked())
        edit_.type = Notice::TypeStandard;
    else if (RadioButton2->isChecked())
        edit_.type = Notice::TypeCancellation;
    else if (RadioButton3->isChecked())
        edit_.type = Notice::TypeArea;
    edit_.number = typed.number;
    edit_.text = typed.text;
    edit_.validFrom = from;
    edit_.validUntil = until;
    accept();
}

void TNoticeCfgDlg::StringGrid1SelectCell()
{
    // Moving to another cell begins a new edit state and shows the values of edit_.points again.
    editing_.EditorOpened();
    FillGrid();
}

void TNoticeCfgDlg::StringGrid1KeyDown(int key)
{
    if (editing_.KeyDown(key))
        FillGrid();
}

QString TNoticeCfgDlg::StringGrid1GetEditText(int column, int row)
{
    // Starts the edit state afresh before the editor gets its text; StringGrid1SetEditText later
    // asks the same object whether the edit was confirmed.
    editing_.EditorOpened();
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    // the coordinate columns stand where the bearing-mark list has its own
    return MarkCellEditText(column, item ? item->text() : QString());
}

QString TNoticeCfgDlg::StringGrid1GetEditMask(int column) const
{
    return MarkCellEditMask(column);
}

void TNoticeCfgDlg::StringGrid1SetEditText(int column, int row, const QString& text)
{
    if (row < 0 || !editing_.Entered())
        return;
    // The row counts from 0 here, unlike the one passed for inserting and removing. A false result
    // means there is nothing to renew.
    if (ApplyNoticeCell(edit_.points, row, column, text)) {
        FillGrid();
        RepaintMainWindow();
    }
}

void TNoticeCfgDlg::RepaintMainWindow()
{
    // update only queues the painting, so several changes in a row can end in one repaint once
    // control is back in the event loop.
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}
