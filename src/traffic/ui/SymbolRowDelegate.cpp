/*
 * Paints list rows as symbol outlines instead of text. FillSymbolList loads one SymbolRow for each
 * section, adds the matching list item and gives the rows to a new delegate, which finds them by
 * model row number. The section name travels in the item's UserRole, where SelectedSymbolSection
 * reads it back.
 */
#include "traffic/ui/SymbolRowDelegate.h"

#include <QListWidget>
#include <QPainter>
#include <QPolygon>

SymbolRowDelegate::SymbolRowDelegate(std::vector<SymbolRow> rows, QObject* parent)
    : QStyledItemDelegate(parent), rows_(std::move(rows))
{
}

void DrawSymbolRow(QPainter& painter, const SymbolRow& row, const QRect& rect, const QColor& background)
{
    painter.save();
    painter.fillRect(rect, background);
    const std::vector<QPoint> placed = row.PlacedIn(rect);
    if (!placed.empty()) {
        const QPolygon polygon(QList<QPoint>(placed.begin(), placed.end()));
        // The fill goes first so that the outline lies on top of it. drawPolygon closes the shape
        // by itself but drawPolyline does not, so an outline looks closed only when its last point
        // repeats the first.
        if (row.filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(row.colour);
            painter.drawPolygon(polygon);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(row.lineColour, 1));
        painter.drawPolyline(polygon);
    }
    painter.restore();
}

void SymbolRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int r = index.row();
    const bool selected = option.state & QStyle::State_Selected;
    const QColor background = selected ? option.palette.highlight().color() : option.palette.base().color();
    // A model row without a loaded symbol still gets its background, and rows_ is not indexed out
    // of range.
    if (r < 0 || r >= static_cast<int>(rows_.size())) {
        painter->fillRect(option.rect, background);
        return;
    }
    DrawSymbolRow(*painter, rows_[static_cast<size_t>(r)], option.rect, background);
}

QSize SymbolRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int r = index.row();
    const int height = r >= 0 && r < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(r)].RowHeight() : 4;
    return QSize(option.rect.width() > 0 ? option.rect.width() : 40, height);
}

void FillSymbolList(QListWidget& list, const QStringList& sections, const QString& symbolsFile)
{
    std::vector<SymbolRow> rows;
    rows.reserve(static_cast<size_t>(sections.size()));
    list.clear();
    for (const QString& section : sections) {
        rows.push_back(LoadSymbolRow(section, symbolsFile));
        auto* item = new QListWidgetItem(&list);
        item->setData(Qt::UserRole, section);
    }
    // The view does not own its delegate, so the one from an earlier fill is removed here. The
    // parent and type tests spare a delegate set by others, and deleteLater delays the deletion
    // until control returns to the event loop.
    auto* old = list.itemDelegate();
    list.setItemDelegate(new SymbolRowDelegate(std::move(rows), &list));
    if (old && old->parent() == &list && dynamic_cast<SymbolRowDelegate*>(old))
        old->deleteLater();
}

QString SelectedSymbolSection(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->data(Qt::UserRole).toString();
}
