#pragma once
// The cell editing the object grids share (routes, waypoints, bearing marks):
// an editor under the cell's mask, opened with the text the dialog gives and
// handing back what the mask reads; the keys pressed in the grid and its
// editors reach the dialog before the toolkit acts on them, so that only an
// Enter commits.
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <vector>

class QDateEdit;
class QLineEdit;
class QTimeEdit;

struct MaskedGridPort {
    std::function<QString(int column, int row)> mask;
    std::function<QString(int column, int row)> editText;
    // started: what the mask read when the editor opened
    std::function<void(int column, int row, const QString& started, const QString& text)> setEditText;
    std::function<void(int key)> keyDown;
    // Optional: whether a character typed into an unmasked cell is kept.
    std::function<bool(int column, QChar c)> takes;
    // Optional: told what the mask reads right after the editor opened.
    std::function<void(const QString& started)> editorOpened;
};

// Installs the cell editor and the grid's own keys; the port outlives the grid.
void InstallMaskedGridEditing(QTableWidget& grid, const MaskedGridPort& port);
// The cell editor alone, for a grid that filters its own keys.
void InstallMaskedCellEditor(QTableWidget& grid, const MaskedGridPort& port);

// Every column as wide as its widest text (from " ") followed by "X".
void FitRouteGridColumns(QTableWidget& grid);

// The top row of the grid's selection, -1 when none.
int SelectedGridRow(const QTableWidget& grid);

// The grid's texts renewed in place (a refill can come from inside a cell
// editor's commit): the header, then a grid row per model row; cells of the
// columns that cannot be selected are shown only.
template <class Row>
void FillRouteGrid(QTableWidget& grid, const Row& header, const std::vector<Row>& rows, bool (*selectable)(int column))
{
    QStringList labels;
    for (const QString& text : header)
        labels << text;
    grid.setHorizontalHeaderLabels(labels);
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(header.size()); ++c) {
            QTableWidgetItem* item = grid.item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(selectable(c) ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                             : Qt::ItemIsEnabled);
                grid.setItem(r, c, item);
            }
            item->setText(rows[std::size_t(r)][std::size_t(c)]);
        }
    FitRouteGridColumns(grid);
}

// The grid ready for cell editing: one selected cell, editors on a double
// click, F2 or a typed key.
void SetUpRouteGrid(QTableWidget& grid);

// The departure shown in the date and time pickers (without their signals)
// and in the hidden departure field.
void ShowDeparture(QDateEdit& date, QTimeEdit& time, QLineEdit& field, double days);
// The pickers' departure, also written into the hidden field; false when
// they hold no valid date and time.
bool PickedDeparture(const QDateEdit& date, const QTimeEdit& time, QLineEdit& field, double& days);
// The hidden field read back; a text that is no date and time is put back
// to the departure (false).
bool FieldDeparture(QLineEdit& field, double& days);
