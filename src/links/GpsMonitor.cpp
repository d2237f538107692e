/*
 * Keeps what a GPS monitor display shows, and a queue of sentences to be played into an Nmea
 * input. The setters store a value and call Notify, and the text getters format the stored values
 * when asked. Queued sentences wait until Tick is called with an input, which takes one per call
 * from the front.
 */
#include "links/GpsMonitor.h"

#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "platform/Files.h"
#include "platform/Log.h"

#include <QFile>

void GpsMonitor::AddLogLine(const std::string& line)
{
    // The explicit length keeps embedded NUL bytes, and Latin-1 maps each byte to one character.
    AddLogLine(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

void GpsMonitor::AddLogLine(const QString& line)
{
    if (writeToProgramLog_)
        WriteLog("%s", qUtf8Printable(line));
    // Tested before the append, so the log can hold kMaxLogLines + 1 lines before the next call
    // empties it and counts a restart.
    if (log_.size() > kMaxLogLines) {
        log_.clear();
        ++logRestarts_;
    }
    QString text = line;
    // A line that is nothing but the line ending stays as it is, because its size is not above 2.
    if (text.size() > 2 && text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    log_.append(text);
    Notify();
}

void GpsMonitor::ShowLastSentence(const std::string& line)
{
    lastLine_ = line;
    Notify();
}

QString GpsMonitor::LastLine() const
{
    return QString::fromLatin1(lastLine_.data(), static_cast<qsizetype>(lastLine_.size())).trimmed();
}

void GpsMonitor::ShowStatus(const std::string& status)
{
    status_ = QString::fromLatin1(status.data(), static_cast<qsizetype>(status.size()));
    Notify();
}

void GpsMonitor::ShowFix(double latitude, double longitude, const QDateTime& time)
{
    // Until this is set, the coordinate and time getters return empty strings instead of
    // formatting a position that was never received.
    haveFix_ = true;
    fixLatitude_ = latitude;
    fixLongitude_ = longitude;
    fixTime_ = time;
    Notify();
}

QString GpsMonitor::LatitudeText() const
{
    return haveFix_ ? DisplayCoordinate(Latitude(fixLatitude_), 3) : QString();
}

QString GpsMonitor::LongitudeText() const
{
    return haveFix_ ? DisplayCoordinate(Longitude(fixLongitude_), 3) : QString();
}

QString GpsMonitor::TimeText() const
{
    return haveFix_ ? fixTime_.toString(QStringLiteral("HH:mm:ss")) : QString();
}

void GpsMonitor::SetNavigationText(const QString& text)
{
    navigation_ = text;
    Notify();
}

void GpsMonitor::Queue(const QString& sentence)
{
    queue_.push_back(sentence);
    Notify();
}

bool GpsMonitor::QueueFile(const QString& path)
{
    QList<QByteArray> lines;
    // A failed read leaves the queue untouched and sends no notification; an empty file still
    // counts as success.
    if (!ReadFileLines(path, lines))
        return false;
    for (const QByteArray& line : lines)
        queue_.push_back(QString::fromLatin1(line));
    Notify();
    return true;
}

bool GpsMonitor::Tick(Nmea* input)
{
    // Without an input the waiting sentences stay queued for a later call.
    if (!input || queue_.empty())
        return false;
    // Characters beyond kMaxQueuedChars are discarded, not carried over to the next call.
    const QString line = queue_.front().left(kMaxQueuedChars);
    queue_.pop_front();
    input->FeedSentence(line.toLatin1().toStdString());
    Notify();
    return true;
}

const QStringList& GpsMonitor::CannedSentences()
{
    // Keep the parts of a split message in order, as in 2,1 and 2,2. The digits after * are an XOR
    // over the sentence, so edited text needs new ones: M and O differ by 02, as do 3F and 3D.
    static const QStringList canned = {
        QStringLiteral("$XXDPT,3.5,0.5*"),
        QStringLiteral("$XXDBT,,f,3.5,M,x.x,F*"),
        QStringLiteral("$XXTTM,1,0.5,0.0,T,10.0,180.0"),
        QStringLiteral("$XXTTM,2,0.5,90.0,T,10.0,270.0"),
        QStringLiteral("$XXTTM,3,0.5,180.0,T,10.0,0.0"),
        QStringLiteral("$XXTTM,4,0.5,270.0,T,10.0,90.0"),
        QStringLiteral("$GPWPL,2232.490,S,04549.370,W,000"),
        QStringLiteral("$GPWPL,2232.590,S,04549.470,W,001"),
        QStringLiteral("$GPWPL,2232.690,S,04549.570,W,002"),
        QStringLiteral("$GPWPL,2232.790,S,04549.670,W,003"),
        QStringLiteral("$GPRTE,2,1,C,ROTA,000,001*"),
        QStringLiteral("$GPRTE,2,2,C,ROTA,002,003*"),
        QStringLiteral("!AIVDM,2,1,0,B,59NSDN42CE=DCD<oN21<T9E:1Hu8tpE`R222221D?hR8B5s<0A5Dm;C5AhH8,0*3F"),
        QStringLiteral("!AIVDM,2,2,0,B,88888888883,2*24"),
        QStringLiteral("!AIVDO,2,1,0,B,59NSDN42CE=DCD<oN21<T9E:1Hu8tpE`R222221D?hR8B5s<0A5Dm;C5AhH8,0*3D"),
        QStringLiteral("!AIVDO,2,2,0,B,88888888883,2*26"),
    };
    return canned;
}
