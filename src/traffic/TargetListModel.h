#pragma once
// One page of the target list as a table model: the page's rows, built once
// per refresh and formatted only as the view asks for the visible cells.
#include "traffic/TargetListRows.h"

#include <QAbstractTableModel>

class TargetListModel final : public QAbstractTableModel
{
public:
    explicit TargetListModel(TargetListPage page, QObject* parent = nullptr);

    TargetListPage Page() const { return page_; }
    // Rebuilds the rows; false (rows kept) when the page needs an own position
    // and there is none.
    bool Rebuild(const TargetListInput& input);
    const std::vector<TargetListRow>& Rows() const { return rows_; }
    // The target of a row, unset outside the rows.
    TargetHandle HandleAt(int row) const;
    // The row of a target, -1 when the page does not list it.
    int RowOf(TargetHandle handle) const;
    // Up to `limit` rows spread evenly over the page, for measuring widths.
    std::vector<int> SampleRows(int limit) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TargetListPage page_;
    QStringList headers_;
    std::vector<TargetListRow> rows_;
};
