/*
 * Moves the own ship along a stored track, one line per Step, reading through a file object that
 * belongs to the caller and must outlive this one.
 */
#include "shell/SimulationReplay.h"

#include "geo/Bufferedfile.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"

#include <QFile>
#include <QStringList>

namespace {

constexpr int kLineCapacity = 1024;

// A decimal number; one that does not parse reads as 0.
double NumberOr0(const QString& text)
{
    double value = 0;
    return ParseDecimal(text.trimmed().toStdString(), value) ? value : 0;
}

}  // namespace

bool SimulationReplay::Open(const QString& path)
{
    return file_.Open(QFile::encodeName(path).constData(), true);
}

bool SimulationReplay::IsOpen() const
{
    return file_.IsOpen();
}

void SimulationReplay::Close()
{
    file_.Close();
}

bool SimulationReplay::Step()
{
    if (!IsOpen())
        return false;
    char line[kLineCapacity];
    if (file_.ReadLine(line, kLineCapacity) == 0) {
        // The call that meets the end only rewinds; the next Step reads the first line again.
        file_.Seek(0);
        return false;
    }
    // Adjacent commas make no empty token.
    const QStringList tokens = QString::fromLatin1(line).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Latitude latitude;
    Longitude longitude;
    // Both coordinates must parse before the ship is touched. Dropped empty tokens shift the later
    // ones: in "a,b,,c,d,e" token 3 is d, not c. Five tokens are enough; a missing speed or course
    // is set to 0.
    if (tokens.size() < 5 || !latitude.Parse(tokens[3].trimmed()) || !longitude.Parse(tokens[4].trimmed()))
        return false;
    OwnVessel.SetPosition(latitude.Degrees(), longitude.Degrees());
    OwnVessel.SetCourse(tokens.size() > 6 ? NumberOr0(tokens[6]) : 0);
    OwnVessel.SetSpeed(tokens.size() > 5 ? NumberOr0(tokens[5]) : 0);
    return true;
}
