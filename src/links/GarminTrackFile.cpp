/*
 * Formats track points as text lines and streams them into a QSaveFile, which replaces the target
 * only on commit.
 */
#include "links/GarminTrackFile.h"

#include "objects/Track.h"
#include "platform/Log.h"

#include <QSaveFile>

namespace garmin {

QByteArray TrackPointLine(const TrackPointRecord& point)
{
    QString date;
    QString time;
    GarminTimeTexts(point.time, date, time);
    const QString body = Track::BuildRecordBody(date, time, point.latitude, point.longitude, 0.0, 0,
                                                QStringLiteral(" "), false, 0.0);
    return "G," + body.toLatin1() + "\r\n";
}

bool WriteTrackFile(const QString& path, const std::vector<TrackPointRecord>& points)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        WriteLog("Garmin: o arquivo de rastro %s não pode ser criado", path.toUtf8().constData());
        return false;
    }
    for (const TrackPointRecord& p : points) {
        const QByteArray line = TrackPointLine(p);
        // After cancelWriting, commit returns false, so a short write leaves through the same log
        // line and the same false as a failed commit.
        if (file.write(line) != line.size()) {
            file.cancelWriting();
            break;
        }
    }
    // Reached on both paths: it publishes a complete file or reports the cancelled one.
    if (!file.commit()) {
        WriteLog("Garmin: o arquivo de rastro %s não foi gravado", path.toUtf8().constData());
        return false;
    }
    return true;
}

} // namespace garmin
