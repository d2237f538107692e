/*
 * Lets a dialog own the editing of a table's cells through a port of callbacks, and moves a
 * departure between day numbers, pickers and a text field. When a cell opens, the delegate asks
 * the port for mask and text; on commit it hands the port the value read at opening and the value
 * read now. Key presses go to the port first, from the open editor by way of the delegate and from
 * the grid by way of a separate filter. Both keep a reference to the port, not a copy.
 */
#include "objects/ui/RouteGridCells.h"

#include "config/ui/MaskedEdit.h"
#include "geo/Geoobject.h"
#include "objects/RouteTimes.h"

#include <QDateEdit>
#include <QTimeEdit>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Holds nothing about a single edit itself: the value read at opening is kept on the editor
// widget, so it goes away with that editor.
class MaskedCellDelegate final : public QStyledItemDelegate
{
public:
    MaskedCellDelegate(QObject* parent, const MaskedGridPort& port) : QStyledItemDelegate(parent), port_(port) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        SetEditMask(*editor, port_.mask(index.column(), index.row()));
        // The character filter serves unmasked cells only; under a mask the line edit already
        // refuses what does not fit. It listens to textEdited, which setText does not emit, so the
        // correction below cannot call it again.
        if (port_.takes && editor->inputMask().isEmpty()) {
            const int column = index.column();
            connect(editor, &QLineEdit::textEdited, editor, [this, editor, column](const QString& typed) {
                QString kept = typed;
                kept.removeIf([&](QChar c) { return !port_.takes(column, c); });
                if (kept == typed)
                    return;
                // setText moves the cursor to the end, so its place is worked out first. Typing a
                // refused "a" into "12" after the 1 gives "1a2" with the cursor at 2; one
                // character goes, and the cursor lands at 2 - 1 = 1.
                const int cursor = editor->cursorPosition() - int(typed.size() - kept.size());
                editor->setText(kept);
                editor->setCursorPosition(std::max(0, cursor));
            });
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = static_cast<QLineEdit*>(editor);
        edit->setText(port_.editText(index.column(), index.row()));
        // Read back through the mask instead of taken from editText, so that started and the value
        // at commit are formed the same way and an untouched cell compares equal.
        const QString started = ValueOf(*edit, index);
        edit->setProperty("started", started);
        if (port_.editorOpened)
            port_.editorOpened(started);
        // under a mask typing overwrites digit by digit; a plain text is replaced
        if (edit->inputMask().isEmpty())
            edit->selectAll();
        else
            edit->setCursorPosition(0);
    }

    // Leaves the model alone: the cell shows its old text until the port's handler renews the
    // grid.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* edit = static_cast<QLineEdit*>(editor);
        port_.setEditText(index.column(), index.row(), edit->property("started").toString(), ValueOf(*edit, index));
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        // the dialog first, so that the commit an Enter starts applies and
        // the one Tab or a focus change starts does not
        if (event->type() == QEvent::KeyPress)
            port_.keyDown(static_cast<QKeyEvent*>(event)->key());
        // The base class turns Enter, Tab and a lost focus into the commit that ends in
        // setModelData, so it has to run after keyDown.
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QString ValueOf(const QLineEdit& edit, const QModelIndex& index) const
    {
        const QString mask = port_.mask(index.column(), index.row());
        return mask.isEmpty() ? edit.text() : MaskedEditValue(edit, mask);
    }

    const MaskedGridPort& port_;
};

// Covers the keys pressed while no editor is open. It only watches: returning false lets the grid
// act on the key as usual.
class GridKeys final : public QObject
{
public:
    GridKeys(QObject* parent, const MaskedGridPort& port) : QObject(parent), port_(port) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            port_.keyDown(static_cast<QKeyEvent*>(event)->key());
        return false;
    }

private:
    const MaskedGridPort& port_;
};

} // namespace

void InstallMaskedGridEditing(QTableWidget& grid, const MaskedGridPort& port)
{
    InstallMaskedCellEditor(grid, port);
    grid.installEventFilter(new GridKeys(&grid, port));
}

void InstallMaskedCellEditor(QTableWidget& grid, const MaskedGridPort& port)
{
    // setItemDelegate does not take ownership; the grid as parent is what deletes the delegate.
    grid.setItemDelegate(new MaskedCellDelegate(&grid, port));
}

void FitRouteGridColumns(QTableWidget& grid)
{
    const QFontMetrics metrics(grid.font());
    for (int c = 0; c < grid.columnCount(); ++c) {
        int widest = metrics.horizontalAdvance(QStringLiteral(" "));
        if (const QTableWidgetItem* header = grid.horizontalHeaderItem(c))
            widest = std::max(widest, metrics.horizontalAdvance(header->text()));
        for (int r = 0; r < grid.rowCount(); ++r)
            if (const QTableWidgetItem* item = grid.item(r, c))
                widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        // The added "X" is the margin: a widest text of 60 pixels and an X of 8 give a column of
        // 68. A column without texts still gets a space and an X.
        grid.setColumnWidth(c, widest + metrics.horizontalAdvance(QStringLiteral("X")));
    }
}

int SelectedGridRow(const QTableWidget& grid)
{
    const QList<QTableWidgetSelectionRange> ranges = grid.selectedRanges();
    if (!ranges.isEmpty())
        return ranges.front().topRow();
    // Without a selection the row of the current cell counts, and Qt gives -1 when there is no
    // current cell either.
    return grid.currentRow();
}

void SetUpRouteGrid(QTableWidget& grid)
{
    grid.setObjectName(QStringLiteral("StringGrid1"));
    grid.verticalHeader()->hide();
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::AnyKeyPressed);
}

void ShowDeparture(QDateEdit& date, QTimeEdit& time, QLineEdit& field, double days)
{
    const QDateTime when = DaysToDateTime(days);
    // Both pickers stay silent until the function returns; otherwise setDate would report the new
    // date together with the old time.
    const QSignalBlocker dateBlock(&date), timeBlock(&time);
    if (when.isValid()) {
        date.setDate(when.date());
        time.setTime(when.time());
    }
    // Written even when days gives no valid date; the pickers then keep what they showed.
    field.setText(DepartureText(days));
}

bool PickedDeparture(const QDateEdit& date, const QTimeEdit& time, QLineEdit& field, double& days)
{
    const QDateTime when(date.date(), time.time());
    if (!when.isValid())
        return false;
    days = DateTimeToDays(when);
    field.setText(DepartureText(days));
    return true;
}

bool FieldDeparture(QLineEdit& field, double& days)
{
    // On failure days must still hold the old departure, since the field is rewritten from it.
    if (DepartureFromText(field.text(), days))
        return true;
    field.setText(DepartureText(days));
    return false;
}
