// A track file of arbitrary bytes: the reader keeps every record within its
// 255 bytes, and every field operation on every record stays inside it and
// gives a finite position, or none; a record that parses has a finite speed
// and course, and its date and time are shown without reading past them; the
// points grid's copy and its width candidates stay within the records.
// Seeds (corpus/track_reader): tracks of the first 40 valid RMC fixes of
// nmea/raw/Hakefjord.log, nmea/raw/gofree-merrimac.log and
// nmea/gpsd/bundg_zeus_9.log of the test data, as the recorder writes them
// (the Zeus track with a comment line and an event mark added).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <QDir>

#include "FuzzFiles.h"
#include <QFile>
#include <QString>
#include <unistd.h>

#include "objects/Track.h"
#include "objects/TrackPointRows.h"
#include "objects/TrackPointsModel.h"
#include "shell/Globals.h"

namespace {

QString InputPath()
{
    static const QString path = fuzzfiles::Folder() + QStringLiteral("/input.trk");
    return path;
}

void CheckRecords(const Track& track)
{
    for (int i = 0; i < track.RecordCount(); ++i) {
        if (track.RecordAt(i).size() > Track::MaxRecordText)
            std::abort();
        double lat = 0, lon = 0;
        if (track.GetPoint(i, lat, lon) && (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90
                                            || std::fabs(lon) > 180))
            std::abort();
        char kind = 0;
        QString date, time, text, description;
        double speed = 0, course = 0, depth = 0;
        if (track.ParseRecord(i, kind, date, time, lat, lon, speed, course, text)
            && (!std::isfinite(speed) || !std::isfinite(course)))
            std::abort();
        QString shown;
        Track::RecordDateText(date, shown);
        Track::RecordTimeText(time, shown);
        if (TrackPointRow(track, i).size() != 10)
            std::abort();
        track.RecordDepth(i, depth);
        track.DescribeRecord(i, description);
        const TrackRecord* r = track.Record(i);
        std::string field;
        for (int n = 0; n < 12; ++n)
            Track::Field(n, r->text.empty() ? std::string_view() : std::string_view(r->text).substr(1), field, 20);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // some hundred records reach every path of the reader; more only cost time
    size = std::min<size_t>(size, 16384);
    Settings.CoordinatesDecPlaces = 3;
    Settings.CoordinateFormat = static_cast<int>(size % 2);
    QFile file(InputPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    Track track;
    if (track.LoadFromFile(InputPath())) {
        CheckRecords(track);
        // the same bodies appended anew, with and without style fields
        Track again;
        again.SetColor(1, 2, 3);
        for (int i = 0; i < track.RecordCount(); ++i) {
            const QString record = track.RecordAt(i);
            again.AppendRecord(record.isEmpty() ? 'G' : record[0].toLatin1(), record.mid(1), false);
        }
        CheckRecords(again);
        // the points grid's snapshot keeps every record as it was, and its
        // width candidates are rows of it, ascending, each once
        Track copy;
        copy.CopyRecords(track);
        if (copy.RecordCount() != track.RecordCount())
            std::abort();
        for (int i = 0; i < track.RecordCount(); ++i)
            if (copy.RecordAt(i) != track.RecordAt(i))
                std::abort();
        const std::vector<int> rows = WidestTextRows(track);
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (rows[k] < 0 || rows[k] >= track.RecordCount() || (k > 0 && rows[k] <= rows[k - 1]))
                std::abort();
    }
    if (Settings.CoordinateFormat != static_cast<int>(size % 2))
        std::abort();
    return 0;
}
