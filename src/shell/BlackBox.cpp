/*
 * Reads the recording rules from the working settings, opens a fresh track file and attaches it to
 * a recorder owned elsewhere. The track belongs to this class and the recorder only gets a
 * pointer, so it is detached before the track is freed. Recording means that the recorder holds
 * this very track. Rules from the file and from SetParams go through the same guards.
 */
#include "shell/BlackBox.h"

#include "config/SettingsFiles.h"
#include "config/SettingsKeys.h"
#include "objects/Track.h"
#include "objects/Trackmanager.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QDir>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("BlackBox");

QString Key(const char* key, const char* def, int size, const QString& file)
{
    return GetPrivateProfileString(kSection, QString::fromLatin1(key), QString::fromLatin1(def), size, file);
}

} // namespace

BlackBoxRules ReadBlackBoxRules(const QString& workingFile)
{
    BlackBoxRules rules;
    rules.AlternateDir = Key("AlternateDir", "", 254, workingFile);
    rules.MaxRecords = BlackBoxMaxRecords(Key("MaxPts", "10000", 256, workingFile));
    // Only the first letter counts, in either case: "yes" turns it on.
    rules.NavigatingOnly = Key("NavigatingOnly", "N", 256, workingFile).left(1).toUpper() == QLatin1String("Y");
    rules.SaveInterval = BlackBoxInterval(SettingsInteger(Key("SaveInterval", "10", 9, workingFile)));
    rules.DeltaCourse = SettingsAbsoluteInteger(Key("DeltaCourse", "0", 256, workingFile));
    rules.DeltaDistance = std::fabs(SettingsReal(Key("DeltaDistance", "0", 256, workingFile)));
    return rules;
}

bool BlackBoxEnabled(const QString& workingFile)
{
    return SettingsYes(Key("Enabled", "Y", 256, workingFile));
}

int BlackBoxInterval(int seconds)
{
    // The sign is dropped before the test: -30 gives 30, while 0 gives 10.
    const int interval = SettingsAbsolute(seconds);
    return interval < 1 ? 10 : interval;
}

int BlackBoxMaxRecords(const QString& text)
{
    // Here the sign is kept, so -500 gives 10000 and not 500.
    const int count = SettingsInteger(text);
    return count < 1 ? 10000 : count;
}

QString BlackBoxFileName(const QString& logFolder, const QDateTime& start)
{
    return QDir(logFolder).filePath(start.toString(QStringLiteral("yyMMdd_HHmmss")) + QLatin1Char('.') + LoadStr(7651));
}

BlackBox::BlackBox(TrackManager& recorder, bool& navigatingOnly)
    : recorder_(recorder), navigatingOnly_(navigatingOnly)
{
}

BlackBox::~BlackBox()
{
    // The recorder must still exist here, and has to let go of the track before the member is
    // destroyed.
    Stop();
}

bool BlackBox::Start(const QString& workingFile)
{
    const QString folder = BlackBoxLogFolder(workingFile);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    const QString name = BlackBoxFileName(folder, LocalNow());
    // a start while recording begins a new file: the recorder must never
    // hold the track freed here
    Stop();
    track_.reset();
    auto track = std::make_unique<Track>(name);
    // The old track is already gone at this point, so a failure leaves the box empty and SetParams
    // without effect.
    if (!track->HasOpenFile()) {
        WriteLog("Caixa-preta desligada: o arquivo %s não pôde ser criado", name.toUtf8().constData());
        return false;
    }
    const BlackBoxRules rules = ReadBlackBoxRules(workingFile);
    track->SetMirrorDir(rules.AlternateDir);
    track->SetMaxRecords(rules.MaxRecords);
    // Writes the navigation cycle's own flag through the reference; SetParams leaves it alone.
    navigatingOnly_ = rules.NavigatingOnly;
    track->SetTimeInterval(rules.SaveInterval);
    track->SetAndLogic(false);
    track->SetCourseDelta(rules.DeltaCourse);
    track->SetDistanceDelta(rules.DeltaDistance);
    // every record is on the disk before the next update: a crash keeps them all
    track->SetSyncEveryRecord(true);
    track_ = std::move(track);
    // Attached only after the rules are set, so no position is recorded under the track's
    // defaults.
    recorder_.Attach(track_.get());
    track_->SetFileOnly(true);
    return true;
}

void BlackBox::Stop()
{
    // A recorder that holds another track by now is left as it is.
    if (track_ && recorder_.AttachedTrack() == track_.get())
        recorder_.Detach();
}

bool BlackBox::IsRecording() const
{
    return track_ && recorder_.AttachedTrack() == track_.get();
}

void BlackBox::SetParams(int interval, int deltaCourse, double deltaDistance, bool, int colour)
{
    // A stopped box still has its track and takes the new rules.
    if (!track_)
        return;
    track_->SetTimeInterval(BlackBoxInterval(interval));
    track_->SetAndLogic(false);
    track_->SetCourseDelta(SettingsAbsolute(deltaCourse));
    track_->SetDistanceDelta(std::fabs(deltaDistance));
    // The lowest byte goes first: 0x00FF8040 is passed as 64, 128, 255.
    track_->SetColor(static_cast<int16_t>(colour & 0xFF), static_cast<int16_t>((colour >> 8) & 0xFF),
                     static_cast<int16_t>((colour >> 16) & 0xFF));
}
