/*
 * Lists the texts of a GeoCanvas in a three-column grid and lets the user centre on, remove, edit
 * or clear them. A grid row's number is also the text's index in canvas_->Texts(), so FillGrid
 * must run again after the list changes. The row commands take their index from SelectedRow and
 * stop when it is -1. Changes go straight to the canvas, so closing the dialog undoes nothing, and
 * the owner's window is repainted after each command.
 */
#include "objects/ui/TTextsListDlg.h"

#include "objects/Anota.h"
#include "objects/Textslist.h"
#include "platform/Messages.h"
#include "view/Geocanvas.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

TTextsListDlg::TTextsListDlg(QWidget* owner, GeoCanvas* canvas) : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Textos"));
    StringGrid1 = new QTableWidget(0, 3, this);
    StringGrid1->setHorizontalHeaderLabels(TextListHeaders());
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    Label1 = new QLabel(this);
    Button1 = new QPushButton(QStringLiteral("Visualiza"), this);
    Button2 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Edita"), this);
    Button4 = new QPushButton(QStringLiteral("Limpa"), this);
    Button5 = new QPushButton(QStringLiteral("Fecha"), this);
    Button5->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label1);
    buttons->addStretch();
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(560, 360);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    FillGrid();
}

void TTextsListDlg::FillGrid()
{
    // Cleared first, so that without a canvas the count shows blank rather than 0.
    Label1->setText(QString());
    if (!canvas_) {
        StringGrid1->setRowCount(0);
        return;
    }
    FastLinkedList<Anota>& texts = canvas_->Texts();
    const int count = texts.Count();
    Label1->setText(QString::number(count));
    // Read before setRowCount, because shrinking the grid can move the current row.
    const int current = StringGrid1->currentRow();
    StringGrid1->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const Anota* text = texts.Get(r);
        // A null entry still takes a row of three blank cells, since value() gives an empty string
        // past the end; skipping it would shift the later rows away from their text indexes.
        const QStringList row = text ? TextListRow(*text) : QStringList();
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(row.value(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The grid takes ownership of the item and deletes the one it replaces, so refilling
            // leaks nothing.
            StringGrid1->setItem(r, c, item);
        }
    }
    // Keeps the selection near its old place: with row 4 of 5 removed, current is 4 and count 4,
    // so row 3 is selected. On the first fill current is -1 and row 0 is chosen. An empty list
    // must skip this, as clamp needs an upper bound not below the lower one.
    if (count > 0)
        StringGrid1->selectRow(std::clamp(current, 0, count - 1));
}

int TTextsListDlg::SelectedRow() const
{
    const int row = StringGrid1->currentRow();
    // The row is checked against the list's own count, not the grid's, in case the two differ.
    return canvas_ && row >= 0 && row < canvas_->Texts().Count() ? row : -1;
}

void TTextsListDlg::Button1Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    canvas_->CenterOnText(row);
    RepaintMainWindow();
}

void TTextsListDlg::Button2Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Both No and Cancel leave the text in place.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover o texto ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->RemoveText(row);
    FillGrid();
    RepaintMainWindow();
}

void TTextsListDlg::Button3Click()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    if (Anota* text = canvas_->Texts().Get(row))
        text->EditProperties(0);
    FillGrid();
    RepaintMainWindow();
}

void TTextsListDlg::Button4Click()
{
    if (!canvas_ || canvas_->Texts().Count() == 0)
        return;
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover todos os textos ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // The count is taken once and the first text removed each time, so three texts mean three
    // removals at index 0, with no index to adjust as the list shrinks.
    for (int n = canvas_->Texts().Count(); n > 0; --n)
        canvas_->RemoveText(0);
    FillGrid();
    RepaintMainWindow();
}

void TTextsListDlg::RepaintMainWindow()
{
    // Paints the owner's top-level window at once instead of queueing it; a dialog without a
    // parent skips this.
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
}
