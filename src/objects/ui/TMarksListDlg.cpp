/*
 * Shows the marks of BearingMarkList in a table and lets the user edit or remove them. Cell edits
 * change a mark in the list directly, while removals go through canvas_; both are followed by
 * FillGrid and a repaint of the owner's window. The grid asks for masks and texts and returns
 * edits through port_, and editing_ tells a confirmed edit from an abandoned one. FillGrid can
 * trigger itself through the current-cell signal, which filling_ stops.
 */
#include "objects/ui/TMarksListDlg.h"
#include "config/ui/FitContent.h"

#include "objects/Mark.h"
#include "objects/ObjectLists.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TMarksListDlg::TMarksListDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Marcações"));
    StringGrid1 = new QTableWidget(0, MarkColumnCount, this);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Latitude"),
                                            QStringLiteral("Longitude"), QStringLiteral("Leitura"),
                                            QStringLiteral("Data"), QStringLiteral("Hora")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers work only on cells whose items carry ItemIsEditable, a flag FillGrid gives by
    // column.
    StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    port_.mask = [this](int column, int) { return StringGrid1GetEditMask(column); };
    port_.editText = [this](int column, int row) { return StringGrid1GetEditText(column, row); };
    port_.setEditText = [this](int column, int row, const QString&, const QString& text) {
        StringGrid1SetEditText(column, row, text);
    };
    port_.keyDown = [this](int key) { StringGrid1KeyDown(key); };
    InstallMaskedGridEditing(*StringGrid1, port_);
    Button2 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Limpa"), this);
    Button1 = new QPushButton(QStringLiteral("Fecha"), this);
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Connected before the first fill, so the cell FillGrid makes current already passes through
    // StringGrid1SelectCell.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this] { StringGrid1SelectCell(); });
    FillGrid();
    FitTableColumns(*StringGrid1);
    resize(width(), 360);
    GrowToContent(*this);
}

void TMarksListDlg::FillGrid()
{
    // Changing the row count or the current cell can emit currentCellChanged, which leads back
    // here by way of StringGrid1SelectCell.
    if (filling_)
        return;
    filling_ = true;
    const int count = canvas_ ? BearingMarkList.Count() : 0;
    // texts are renewed in place: a refill can come from inside a cell editor's commit
    StringGrid1->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const PMark* mark = BearingMarkList.GetAt(r);
        // A null mark gives an empty list, and value(c) then returns an empty text for any column.
        // The row stays, blank, so the rows below keep matching their marks.
        const QStringList texts = mark ? MarkListRow(*mark) : QStringList();
        for (int c = 0; c < MarkColumnCount; ++c) {
            QTableWidgetItem* item = StringGrid1->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Flags are set once, when the item is created, since they depend on the column
                // alone. Other columns stay enabled but can be neither selected nor edited.
                item->setFlags(MarkCellSelectable(c)
                                   ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                   : Qt::ItemIsEnabled);
                StringGrid1->setItem(r, c, item);
            }
            item->setText(texts.value(c));
        }
    }
    // Only when no cell is current, so refills keep the user's position.
    if (count > 0 && StringGrid1->currentRow() < 0)
        StringGrid1->setCurrentCell(0, MarkColumnName);
    filling_ = false;
}

// The selection goes before the current cell, which can differ from it. The result may be -1 and
// is not checked against the list, so the caller has to do that.
int TMarksListDlg::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    if (!ranges.isEmpty())
        return ranges.front().topRow();
    return StringGrid1->currentRow();
}

void TMarksListDlg::Button2Click()
{
    const int row = SelectedRow();
    // With 4 marks, rows 0 to 3 pass, while -1 and 4 end here before the question is asked.
    if (!canvas_ || row < 0 || row >= BearingMarkList.Count())
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover a marcação ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->RemoveBearingMark(row);
    FillGrid();
    RepaintMainWindow();
}

void TMarksListDlg::Button3Click()
{
    if (!canvas_ || BearingMarkList.Count() == 0)
        return;
    // Any answer but Yes keeps the marks.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todas as marcações ?"),
                    QStringLiteral("Atenção"), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->ClearBearingMarks();
    FillGrid();
    RepaintMainWindow();
}

void TMarksListDlg::StringGrid1SelectCell()
{
    // Leaving a cell starts a fresh edit state, and the refill shows the marks' stored values
    // again.
    editing_.EditorOpened();
    FillGrid();
}

void TMarksListDlg::StringGrid1KeyDown(int key)
{
    // editing_ decides which keys call for a refill; for the others the grid stays as it is.
    if (editing_.KeyDown(key))
        FillGrid();
}

QString TMarksListDlg::StringGrid1GetEditText(int column, int row)
{
    // Resets the edit state as the editor opens, so a confirmation from an earlier cell cannot
    // count for this one.
    editing_.EditorOpened();
    const QTableWidgetItem* item = StringGrid1->item(row, column);
    return MarkCellEditText(column, item ? item->text() : QString());
}

QString TMarksListDlg::StringGrid1GetEditMask(int column) const
{
    return MarkCellEditMask(column);
}

void TMarksListDlg::StringGrid1SetEditText(int column, int row, const QString& text)
{
    // An editor that ends without Entered changes nothing in the mark.
    if (!canvas_ || row < 0 || !editing_.Entered())
        return;
    PMark* mark = BearingMarkList.GetAt(row);
    if (!mark)
        return;
    // The result is not looked at, so the refill runs in any case. A text that did not change the
    // mark is thereby replaced by the mark's own value.
    ApplyMarkCell(*mark, column, text);
    FillGrid();
    RepaintMainWindow();
}

// Paints the parent's whole top-level window at once, and does nothing without a parent.
void TMarksListDlg::RepaintMainWindow()
{
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
}
