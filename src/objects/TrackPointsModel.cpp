#include "objects/TrackPointsModel.h"

#include "objects/TrackPointRows.h"

#include <algorithm>

void CopyTrackRecords(const Track& from, Track& into)
{
    for (int i = 0; i < from.RecordCount(); ++i) {
        const QString record = from.RecordAt(i);
        into.AppendRecord(record.isEmpty() ? 'G' : record[0].toLatin1(), record.mid(1), false);
    }
}

TrackPointsModel::TrackPointsModel(const Track& track, QObject* parent) : QAbstractTableModel(parent)
{
    CopyTrackRecords(track, records_);
}

int TrackPointsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : records_.RecordCount();
}

int TrackPointsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 10;
}

QVariant TrackPointsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= records_.RecordCount() || index.column() >= 10)
        return {};
    // a view asks for the cells of one row in turn
    if (index.row() != cachedRow_) {
        cached_ = TrackPointRow(records_, index.row());
        cachedRow_ = index.row();
    }
    return cached_[index.column()];
}

QVariant TrackPointsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < 10 ? QVariant(TrackPointHeaders()[section]) : QVariant();
    return {};
}

std::vector<int> TrackPointsModel::ColumnWidths(const QFontMetrics& metrics) const
{
    // widths follow the character count closely in these texts: only the
    // texts within a few characters of the longest are measured
    constexpr qsizetype kSlack = 2;
    constexpr size_t kKept = 16;
    const QStringList headers = TrackPointHeaders();
    std::vector<QStringList> candidates(10);
    std::vector<qsizetype> longest(10, 0);
    auto offer = [&](int column, const QString& text) {
        const qsizetype n = text.size();
        if (n + kSlack < longest[column])
            return;
        QStringList& kept = candidates[column];
        if (n > longest[column]) {
            longest[column] = n;
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [&](const QString& t) { return t.size() + kSlack < n; }),
                       kept.end());
        }
        if (static_cast<size_t>(kept.size()) < kKept && !kept.contains(text))
            kept.append(text);
    };
    for (int c = 0; c < 10; ++c)
        offer(c, headers[c]);
    for (int r = 0; r < records_.RecordCount(); ++r) {
        const QStringList row = TrackPointRow(records_, r);
        for (int c = 0; c < 10; ++c)
            offer(c, row[c]);
    }
    std::vector<int> widths(10, 0);
    for (int c = 0; c < 10; ++c)
        for (const QString& text : candidates[c])
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(text + QLatin1Char('X')));
    return widths;
}
