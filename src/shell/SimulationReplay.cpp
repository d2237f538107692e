#include "shell/SimulationReplay.h"

#include "geo/Bufferedfile.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"

#include <QStringList>

namespace {

constexpr int kBufferSize = 4096;
constexpr int kLineCapacity = 1024;

// A decimal number; one that does not parse reads as 0.
double NumberOr0(const QString& text)
{
    double value = 0;
    return ParseDecimal(text.trimmed().toStdString(), value) ? value : 0;
}

}  // namespace

SimulationReplay::SimulationReplay() = default;
SimulationReplay::~SimulationReplay() = default;

bool SimulationReplay::Open(const QString& path)
{
    auto file = std::make_unique<BufferedFile>(kBufferSize);
    if (!file->Open(path.toLocal8Bit().constData(), true))
        return false;
    file_ = std::move(file);
    return true;
}

bool SimulationReplay::IsOpen() const
{
    return file_ && file_->IsOpen();
}

void SimulationReplay::Close()
{
    file_.reset();
}

bool SimulationReplay::Step()
{
    if (!IsOpen())
        return false;
    char line[kLineCapacity];
    if (file_->ReadLine(line, kLineCapacity) == 0) {
        file_->Seek(0);
        return false;
    }
    // Adjacent commas make no empty token.
    const QStringList tokens = QString::fromLatin1(line).split(QLatin1Char(','), Qt::SkipEmptyParts);
    Latitude latitude;
    Longitude longitude;
    if (tokens.size() < 5 || !latitude.Parse(tokens[3].trimmed()) || !longitude.Parse(tokens[4].trimmed()))
        return false;
    OwnVessel.SetPosition(latitude.Degrees(), longitude.Degrees());
    OwnVessel.SetCourse(tokens.size() > 6 ? NumberOr0(tokens[6]) : 0);
    OwnVessel.SetSpeed(tokens.size() > 5 ? NumberOr0(tokens[5]) : 0);
    return true;
}
