/*
 * Lists the canvas's estimated positions and lets the user centre on, remove or load one. The
 * canvas owns the data and the grid is only a picture of it, so each command that changes the list
 * calls FillGrid and then repaints the owner's window. Commands on a row go through SelectedEntry,
 * which turns the current row into a valid entry index or -1.
 */
#include "objects/ui/TEstimatedPositionsListDlg.h"

#include "config/SettingsFiles.h"
#include "objects/Estimatedposition.h"
#include "platform/FileDialogTexts.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Must match the number of header labels and the texts EstimatedPositionRow gives. A missing text
// leaves its cell blank, and an extra one is not shown.
constexpr int kColumns = 5;

} // namespace

TEstimatedPositionsListDlg::TEstimatedPositionsListDlg(QWidget* owner, GeoCanvas* canvas)
    : QDialog(owner), canvas_(canvas)
{
    setWindowTitle(QStringLiteral("Lista de Fixos de Posições Visuais"));
    StringGrid1 = new QTableWidget(0, kColumns, this);
    StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Data/Hora"), QStringLiteral("Latitude"),
                                            QStringLiteral("Longitude"), QStringLiteral("Rumo"),
                                            QStringLiteral("Velocidade")});
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setWordWrap(false);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    Button2 = new QPushButton(QStringLiteral("Visualiza"), this);
    Button1 = new QPushButton(QStringLiteral("Remove"), this);
    Button3 = new QPushButton(QStringLiteral("Carrega"), this);
    Button5 = new QPushButton(QStringLiteral("Fecha"), this);
    Button5->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button2, Button1, Button3})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(StringGrid1);
    layout->addLayout(buttons);
    resize(640, 320);

    // A replaceable function, so Button3Click depends only on the path returned. Cancelling and
    // choosing nothing both give an empty string.
    ChooseLoadFile = [this](const QString& folder) {
        QFileDialog dialog(this, QString(), folder, FileDialogFilter(LoadStr(7451)));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(FileDialogSuffix(LoadStr(7461)));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button5, &QPushButton::clicked, this, &QDialog::accept);
    FillGrid();
}

// Rebuilds every row from the list and keeps the selection near where it was. With no canvas the
// count is 0 and the grid is emptied.
void TEstimatedPositionsListDlg::FillGrid()
{
    const int count = canvas_ ? canvas_->EstimatedPositions().Count() : 0;
    // Read before setRowCount, because shrinking the grid can move the current row.
    const int current = StringGrid1->currentRow();
    StringGrid1->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const EstimatedPosition* position = canvas_->EstimatedPositions().GetAt(r);
        // value(c) gives an empty string past the end of the list, so a null entry becomes a row
        // of blank cells. The row is still made, which keeps row numbers equal to entry indexes.
        const QStringList texts = position ? EstimatedPositionRow(*position) : QStringList();
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(texts.value(c));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The grid takes ownership of the item and deletes the one that was in the cell, so
            // refilling does not leak.
            StringGrid1->setItem(r, c, item);
        }
    }
    // the date with its weekday and AM/PM is the widest text: one line each
    StringGrid1->resizeColumnToContents(0);
    // Removing row 3 of four entries leaves a count of 3, and 3 is clamped to 2, the new last row.
    // On the first fill current is -1, which becomes 0. The count test is needed because clamp
    // requires its upper bound not to be below its lower one.
    if (count > 0)
        StringGrid1->selectRow(std::clamp(current, 0, count - 1));
}

// Compares the row with the list's present count, not the grid's. Any result of 0 or more also
// means canvas_ is set, so callers use it without a test of their own.
int TEstimatedPositionsListDlg::SelectedEntry() const
{
    const int row = StringGrid1->currentRow();
    return canvas_ && row >= 0 && row < canvas_->EstimatedPositions().Count() ? row : -1;
}

void TEstimatedPositionsListDlg::Button2Click()
{
    const int entry = SelectedEntry();
    if (entry < 0)
        return;
    canvas_->CenterOnEstimatedPosition(entry);
    RepaintMainWindow();
}

void TEstimatedPositionsListDlg::Button1Click()
{
    const int entry = SelectedEntry();
    if (entry < 0)
        return;
    // Only Yes removes the entry; No, Cancel and closing the box all keep it.
    if (ShowMessage(QStringLiteral("Tem certeza que deseja remover a posição estimada ?"), QStringLiteral("Atenção"),
                    MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    canvas_->RemoveEstimatedPosition(entry);
    FillGrid();
    RepaintMainWindow();
}

void TEstimatedPositionsListDlg::Button3Click()
{
    if (!canvas_ || !ChooseLoadFile)
        return;
    const QString path = ChooseLoadFile(BlackBoxLogFolder(WorkingSettingsPath()));
    // a file without a position is refused by the reader; the grid stays as it was
    if (!path.isEmpty() && canvas_->LoadEstimatedPosition(path)) {
        FillGrid();
        RepaintMainWindow();
    }
}

void TEstimatedPositionsListDlg::RepaintMainWindow()
{
    // window() climbs from the owner to its top-level window. repaint() paints before it returns,
    // where update() would wait for the event loop.
    if (QWidget* owner = parentWidget())
        owner->window()->repaint();
}
