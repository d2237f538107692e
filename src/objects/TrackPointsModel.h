#pragma once
// The points grid of a track as a table model: the records are copied when it
// is made, so the grid stays whole while the track records on or goes away,
// and each row is formatted only when the view asks for it. Column widths come
// from the rows whose fields make the longest texts, not from every cell.
#include "objects/Track.h"

#include <QAbstractTableModel>
#include <QFontMetrics>

#include <vector>

// A copy of the records of a track (nothing else of it).
void CopyTrackRecords(const Track& from, Track& into);

// The rows whose texts can be the widest of their columns in the points grid
// (ascending, each once): a text's length follows from its record's fields.
std::vector<int> WidestTextRows(const Track& track);

class TrackPointsModel final : public QAbstractTableModel
{
public:
    explicit TrackPointsModel(const Track& track, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Track& Records() const { return records_; }
    // Each column as wide as its widest candidate text (and the header)
    // followed by "X".
    std::vector<int> ColumnWidths(const QFontMetrics& metrics) const;

private:
    Track records_;
    mutable int cachedRow_ = -1;
    mutable QStringList cached_;
};
