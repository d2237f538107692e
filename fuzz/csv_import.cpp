// The streaming CSV import on any bytes, read in blocks as the program reads
// a file: it appends what the whole-file reader gives and counts the same
// lines left out and the same first unclosed quote, whatever the quotes and
// line ends do across the blocks' ends.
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
    const CsvReadResult whole = ReadCsvWaypoints(bytes);
    Trickle file(&bytes, 1 + data[0] % 64);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    LinkedList<WayPoint> list;
    const CsvImportResult read = ImportCsvWaypoints(file, list);
    const bool same = read.Read && read.Appended == static_cast<int>(whole.Waypoints.size())
                      && read.Skipped == whole.Skipped && read.UnclosedQuoteLine == whole.UnclosedQuoteLine
                      && list.Count() == read.Appended;
    for (int i = 0; same && i < list.Count(); ++i) {
        // the waypoint keeps its name as a waypoint takes one
        WayPoint named;
        named.SetName(whole.Waypoints[static_cast<std::size_t>(i)].Name);
        if (list.GetAt(i)->GetName() != named.GetName())
            __builtin_trap();
    }
    list.DeleteAll();
    if (!same)
        __builtin_trap();
    return 0;
}
