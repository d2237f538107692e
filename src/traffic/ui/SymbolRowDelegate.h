#pragma once
// The owner-drawn symbol list of the vessel and target dialogs: one row per
// section of the symbols file, each as tall as its symbol and four pixels,
// showing the outline (filled when the section says so) and no name.
#include "traffic/SymbolRows.h"

#include <QStyledItemDelegate>

#include <vector>

class QListWidget;

class SymbolRowDelegate final : public QStyledItemDelegate
{
public:
    SymbolRowDelegate(std::vector<SymbolRow> rows, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::vector<SymbolRow> rows_;
};

// Fills the list with the sections (each row's name kept as its data, not
// shown) and gives it the drawer.
void FillSymbolList(QListWidget& list, const QStringList& sections, const QString& symbolsFile);

// The section of the selected row; empty when none is selected.
QString SelectedSymbolSection(const QListWidget& list);

// Draws one row into a painter (also used by the tests' pictures).
void DrawSymbolRow(QPainter& painter, const SymbolRow& row, const QRect& rect, const QColor& background);
