// The streaming CSV import on any bytes, its reads cut short: it appends what
// the import of the same bytes read whole gives and counts the same lines left
// out and the same first unclosed quote, whatever the quotes and line ends do
// across the blocks' ends.
#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "shell/CsvWaypoints.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// A device that hands out at most a few bytes a read, so the inputs of a
// fuzzing run cross the import's block ends as a large file does.
class Trickle final : public QBuffer
{
public:
    explicit Trickle(QByteArray* bytes, qint64 step) : QBuffer(bytes), step_(step) {}

protected:
    qint64 readData(char* data, qint64 maxSize) override { return QBuffer::readData(data, std::min(maxSize, step_)); }

private:
    qint64 step_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // the first byte chooses the reads' size
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    // fuzzing inputs are far below the import's block: read whole at once
    QBuffer all(&bytes);
    Trickle file(&bytes, 1 + data[0] % 64);
    if (!all.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    LinkedList<WayPoint> whole, list;
    const CsvImportResult once = ImportCsvWaypoints(all, whole);
    const CsvImportResult read = ImportCsvWaypoints(file, list);
    const bool same = once.Read && read.Read && read.Appended == once.Appended && read.Skipped == once.Skipped
                      && read.UnclosedQuoteLine == once.UnclosedQuoteLine && list.Count() == read.Appended
                      && whole.Count() == once.Appended;
    for (int i = 0; same && i < list.Count(); ++i) {
        double latitude = 0, longitude = 0, wholeLatitude = 0, wholeLongitude = 0;
        list.GetAt(i)->GetPositionDegrees(latitude, longitude);
        whole.GetAt(i)->GetPositionDegrees(wholeLatitude, wholeLongitude);
        if (list.GetAt(i)->GetName() != whole.GetAt(i)->GetName() || latitude != wholeLatitude
            || longitude != wholeLongitude)
            __builtin_trap();
    }
    list.DeleteAll();
    whole.DeleteAll();
    if (!same)
        __builtin_trap();
    return 0;
}
