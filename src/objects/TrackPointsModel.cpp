#include "objects/TrackPointsModel.h"

#include "objects/TrackPointRows.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

void CopyTrackRecords(const Track& from, Track& into)
{
    into.CopyRecords(from);
}

namespace {

// The first fields of a record body, as Track::Field counts them.
int SplitFields(std::string_view body, std::string_view* fields, int most)
{
    int count = 0;
    for (std::size_t at = 0; count < most && (at = Track::NextField(body, at, fields[count])) != std::string_view::npos;)
        ++count;
    return count;
}

// The rows scoring highest on one measure, the earliest first on a tie.
class TopRows
{
public:
    void Offer(double score, int row)
    {
        if (count_ == kKept && score <= rows_[count_ - 1].score)
            return;
        int at = count_ < kKept ? count_++ : kKept - 1;
        while (at > 0 && rows_[at - 1].score < score) {
            rows_[at] = rows_[at - 1];
            --at;
        }
        rows_[at] = {score, row};
    }
    void AddTo(std::vector<int>& rows) const
    {
        for (int i = 0; i < count_; ++i)
            rows.push_back(rows_[i].row);
    }

private:
    static constexpr int kKept = 6;
    struct Entry {
        double score;
        int row;
    };
    Entry rows_[kKept] {};
    int count_ = 0;
};

} // namespace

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

std::vector<int> WidestTextRows(const Track& track)
{
    // Formatting every row would cost more than the grid shows: a text's
    // length follows from its record's fields (the number of digits of a
    // value, the length of a date, time or note; coordinates and courses are
    // padded to a fixed length and differ only in their hemisphere letter).
    // Only the rows longest on each of those are formatted and measured.
    enum Measure { Date, Time, Latitude, Longitude, Speed, SlowSpeed, Course, Note, Depth, ShallowDepth, Measures };
    TopRows top[Measures];
    std::vector<int> rows;
    bool kinds[256] = {};
    bool hemispheres[4] = {};
    bool withoutDepth = false;
    const int count = track.RecordCount();
    for (int r = 0; r < count; ++r) {
        const std::string& text = track.Record(r)->text;
        if (text.empty())
            continue;
        const auto kind = static_cast<unsigned char>(text[0]);
        if (!kinds[kind]) {
            kinds[kind] = true;
            rows.push_back(r);
        }
        std::string_view f[8];
        const int fields = SplitFields(std::string_view(text).substr(1), f, 8);
        if (fields < 7)
            continue;
        const TrackRecord& record = *track.Record(r);
        top[Date].Offer(static_cast<double>(f[0].size()), r);
        top[Time].Offer(static_cast<double>(f[1].size()), r);
        top[Latitude].Offer(std::fabs(record.latitude), r);
        top[Longitude].Offer(std::fabs(record.longitude), r);
        const int hemisphere = (record.latitude < 0 ? 1 : 0) + (record.longitude < 0 ? 2 : 0);
        if (!hemispheres[hemisphere]) {
            hemispheres[hemisphere] = true;
            rows.push_back(r);
        }
        double value = 0.0;
        if (ParseDecimal(f[4], value) && std::isfinite(value)) {
            top[Speed].Offer(value, r);
            top[SlowSpeed].Offer(-value, r);
        }
        if (ParseDecimal(f[5], value) && std::isfinite(value))
            top[Course].Offer(std::fabs(value), r);
        top[Note].Offer(static_cast<double>(f[6].size()), r);
        if (fields > 7 && f[7].size() <= 8 && ParseDecimal(f[7], value) && std::isfinite(value)) {
            top[Depth].Offer(value, r);
            top[ShallowDepth].Offer(-value, r);
        } else if (!withoutDepth) {
            withoutDepth = true;
            rows.push_back(r);
        }
    }
    for (const TopRows& t : top)
        t.AddTo(rows);
    // the numbers of the last rows are the longest
    for (int r = std::max(0, count - 3); r < count; ++r)
        rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;

}

std::vector<int> TrackPointsModel::ColumnWidths(const QFontMetrics& metrics) const
{
    const QLatin1Char pad('X');
    const QStringList headers = TrackPointHeaders();
    std::vector<int> widths(10, 0);
    for (int c = 0; c < 10; ++c)
        widths[c] = metrics.horizontalAdvance(headers[c] + pad);
    for (const int r : WidestTextRows(records_)) {
        const QStringList row = TrackPointRow(records_, r);
        for (int c = 0; c < 10; ++c)
            widths[c] = std::max(widths[c], metrics.horizontalAdvance(row[c] + pad));
    }
    return widths;
}
