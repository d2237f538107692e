/*
 * Holds one page's rows for a Qt view and maps between row numbers and target handles. Rebuild
 * replaces all the rows inside a model reset, and data then formats single cells from them through
 * TargetListCell. Row numbers hold only until the next Rebuild; a handle can be looked up again
 * with RowOf.
 */
#include "traffic/TargetListModel.h"

TargetListModel::TargetListModel(TargetListPage page, QObject* parent)
    : QAbstractTableModel(parent), page_(page), headers_(TargetListHeaders(page))
{
}

bool TargetListModel::Rebuild(const TargetListInput& input)
{
    // Built aside, so a refused page leaves rows_ alone and sends no reset to the view.
    std::vector<TargetListRow> rows;
    if (!BuildTargetListPage(page_, input, rows))
        return false;
    beginResetModel();
    rows_.swap(rows);
    endResetModel();
    return true;
}

TargetHandle TargetListModel::HandleAt(int row) const
{
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)].handle
                                                             : TargetHandle{};
}

int TargetListModel::RowOf(TargetHandle handle) const
{
    if (!handle.IsSet())
        return -1;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].handle == handle)
            return static_cast<int>(i);
    return -1;
}

std::vector<int> TargetListModel::SampleRows(int limit) const
{
    const int count = static_cast<int>(rows_.size());
    std::vector<int> rows;
    if (limit <= 0 || count == 0)
        return rows;
    const int taken = std::min(count, limit);
    rows.reserve(static_cast<std::size_t>(taken));
    // Ten rows with a limit of 4 give rows 0, 2, 5 and 7. The product is formed in long long,
    // since row times count can exceed an int.
    for (int i = 0; i < taken; ++i)
        rows.push_back(static_cast<int>(static_cast<long long>(i) * count / taken));
    return rows;
}

int TargetListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so Qt expects 0 for a valid parent.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TargetListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant TargetListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= static_cast<int>(rows_.size()))
        return QVariant();
    return TargetListCell(page_, rows_[static_cast<std::size_t>(index.row())], index.column());
}

QVariant TargetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return QVariant();
    return headers_[section];
}
