/*
 * Turns the alarm code of an update into banner, track marks and sound. Present looks the code up
 * in the style table and shows the banner first; the marks and the sound follow only when that
 * succeeds. A waypoint's or zone's own wave file is tried before the string table's, so the play
 * methods report whether a file was found. GPS alarms bypass the table and share the banner, its
 * duration and the sounds.
 */
#include "shell/AlarmPresentation.h"

#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SoundPlayer.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"
#include "objects/Zone.h"

#include <array>

namespace {

// AlarmStyleOf finds a row by position, so the rows must stay in order of Code without gaps: code
// 7 is kStyles[6]. That row has a zone's letter and sound id but the source Table, so no zone's
// own file is tried for it.
constexpr std::array<AlarmStyle, 10> kStyles{{
    {1, 7287, kAlarmYellow, 'W', kWaypointSoundId, AlarmSoundSource::Waypoint},
    {2, 7291, kAlarmRed, 'X', 7851, AlarmSoundSource::Table},
    {3, 7301, kAlarmRed, 'Z', kZoneSoundId, AlarmSoundSource::Zone},
    {4, 7303, kAlarmYellow, 'P', 7862, AlarmSoundSource::Table},
    {5, 7288, kAlarmYellow, 'W', kWaypointSoundId, AlarmSoundSource::Waypoint},
    {6, 7302, kAlarmRed, 'Z', kZoneSoundId, AlarmSoundSource::Zone},
    {7, 7342, kAlarmRed, 'Z', kZoneSoundId, AlarmSoundSource::Table},
    {8, 7343, kAlarmYellow, 'P', 7862, AlarmSoundSource::Table},
    {9, 7344, kAlarmRed, 'Z', kGpsSoundId, AlarmSoundSource::Table},
    {10, 7345, kAlarmRed, 'Z', kGpsSoundId, AlarmSoundSource::Table},
}};

} // namespace

const AlarmStyle* AlarmStyleOf(int code)
{
    if (code < 1 || code > static_cast<int>(kStyles.size()))
        return nullptr;
    return &kStyles[static_cast<std::size_t>(code - 1)];
}

// ---- history

QString AlarmHistory::Line(const QDateTime& time, const QString& text)
{
    return QStringLiteral("%1 - %2").arg(time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), text);
}

void AlarmHistory::AddEntry(const QString& text)
{
    // Tested before the new line goes in, so the list never exceeds 1000: the next entry empties
    // it and then stands alone.
    if (lines_.size() >= kMaxEntries)
        lines_.clear();
    lines_.prepend(Line(LocalNow(), text));
}

// ---- sounds

bool AlarmSounds::PlayIfExists(const QString& path)
{
    const QString resolved = ResolvePath(path);
    if (!FileExists(resolved))
        return false;
    player_.PlayFile(resolved);
    return true;
}

bool AlarmSounds::PlayAlarmSound(int id)
{
    // An empty entry must stop here, or the path below would name the SOUNDS folder itself.
    const QString file = LoadStr(id);
    if (file.isEmpty())
        return false;
    return PlayIfExists(AppDir() + QStringLiteral("SOUNDS/") + file);
}

bool AlarmSounds::PlayWaypointSound(const QString& name)
{
    return PlayIfExists(AppDir() + QStringLiteral("SOUNDS/") + name + QStringLiteral(".wav"));
}

bool AlarmSounds::PlayZoneSound(const QString& name)
{
    // The data folder is read from the working settings at every call.
    return PlayIfExists(KindFolder(WorkAreaDataFolder(), QStringLiteral("Areas")) + QLatin1Char('/') + name
                        + QStringLiteral(".wav"));
}

void AlarmSounds::Stop()
{
    player_.Stop();
}

// ---- presentation

AlarmPresentation::AlarmPresentation(AlarmPresentationPort& port, SoundPlayer& player)
    : port_(port), sounds_(player)
{
}

int AlarmPresentation::DurationMs() const
{
    // The setting counts seconds and the banner takes milliseconds: 5 gives 5000.
    return Settings.VisualAlarmDuration * 1000;
}

void AlarmPresentation::PlayStyleSound(const AlarmStyle& style, const QString& name, const Zone* zone)
{
    switch (style.Source) {
    case AlarmSoundSource::Waypoint:
        if (sounds_.PlayWaypointSound(name))
            return;
        break;
    case AlarmSoundSource::Zone:
        // A target in a zone is reported under the zone's and the target's
        // names: the sound is the zone's.
        if (sounds_.PlayZoneSound(zone ? zone->GetName() : name))
            return;
        break;
    case AlarmSoundSource::Table: break;
    }
    // Reached by the Table styles, and by the others when their own file is missing.
    sounds_.PlayAlarmSound(style.SoundId);
}

void AlarmPresentation::Present(int code, const QString& text, const QString& name, const Zone* zone,
                                GeoCanvas* view, double depth)
{
    AlarmBanner* banner = port_.Banner();
    // Code 0 has to pass, since an update without alarm does its clearing further down. Codes
    // outside 0 to 10 change nothing, not even the sound flag.
    if (!banner || code > 10 || code < 0)
        return;
    const bool alarmsOn = port_.AlarmsOn();
    const AlarmStyle* style = AlarmStyleOf(code);
    if (style && alarmsOn) {
        // A banner that refuses the alarm ends the step, so no mark or sound appears without its
        // text.
        if (!banner->ShowAlarm(text, DurationMs(), style->Colour))
            return;
        if (view) {
            view->RecordVesselPoint(style->Letter, text, TrackRecorder, depth);
            // The black box gets the same mark as the user's track, but only while it records.
            // Neither mark depends on the sound switch.
            if (TrackManager* blackBox = port_.BlackBoxRecorder())
                view->RecordVesselPoint(style->Letter, text, *blackBox, depth);
        }
        if (port_.AlarmSoundOn()) {
            soundStarted_ = true;
            PlayStyleSound(*style, name, zone);
        }
        return;
    }
    // Reached with code 0, and with codes 1 to 10 while alarms are switched off.
    banner->HideIfUntimed();
    soundStarted_ = false;
    // A standing alarm is reported once per alarm interval and gives 0 in
    // between: its sound plays to the end. Switching alarms off silences it.
    if (!alarmsOn)
        sounds_.Stop();
}

bool AlarmPresentation::PresentGpsAlarm(const QString& text, QRgb colour)
{
    AlarmBanner* banner = port_.Banner();
    if (!banner || !port_.AlarmsOn())
        return false;
    if (!banner->ShowAlarm(text, DurationMs(), colour))
        return false;
    // With the sound switch off the banner still counts as shown and the result is true.
    if (port_.AlarmSoundOn()) {
        soundStarted_ = true;
        sounds_.PlayAlarmSound(kGpsSoundId);
    }
    return true;
}
