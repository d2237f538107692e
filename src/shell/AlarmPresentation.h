#pragma once
// What the navigator sees and hears of an alarm: the banner across the bottom
// of the main window (yellow or red, blinking), an event mark in the user's
// track recording and in the black box, a wave sound, and a line at the top
// of the alarm history. The navigation cycle hands every update's alarm code
// here; the GPS alarms use the same banner and sounds.
#include <QDateTime>
#include <QRgb>
#include <QString>
#include <QStringList>

class GeoCanvas;
class SoundPlayer;
class TrackManager;
class Zone;

constexpr QRgb kAlarmYellow = 0xFFFFFF00;
constexpr QRgb kAlarmRed = 0xFFFF0000;

// Where an alarm's sound is looked for before the string table's file.
enum class AlarmSoundSource { Table, Waypoint, Zone };

// One alarm code: its text and sound file (string-table ids), banner colour
// and track-mark letter.
struct AlarmStyle
{
    int Code;
    int TextId;
    QRgb Colour;
    char Letter;
    int SoundId;
    AlarmSoundSource Source;
};

// The style of codes 1 to 10; null for any other.
const AlarmStyle* AlarmStyleOf(int code);

// String-table ids of the sound files and of the alarm history's caption.
constexpr int kWaypointSoundId = 7831;
constexpr int kZoneSoundId = 7841;
constexpr int kGpsSoundId = 7861;
constexpr int kAlarmHistoryCaptionId = 941;

// The banner (TAlarmForm) as the presentation drives it.
class AlarmBanner
{
public:
    virtual ~AlarmBanner() = default;
    // Shows the text on the colour, for duration ms (-1: until hidden); true.
    virtual bool ShowAlarm(const QString& text, int durationMs, QRgb colour) = 0;
    virtual void HideAlarm() = 0;
    // Hides a banner shown without duration; a timed one runs out.
    virtual void HideIfUntimed() = 0;
};

// What the main window offers the presentation.
class AlarmPresentationPort
{
public:
    virtual ~AlarmPresentationPort() = default;
    // The banner; null until the tool windows exist.
    virtual AlarmBanner* Banner() = 0;
    // The switches of the options dialog.
    virtual bool AlarmsOn() = 0;
    virtual bool AlarmSoundOn() = 0;
    // The black-box recorder; null while it does not record.
    virtual TrackManager* BlackBoxRecorder() = 0;
};

// The alarm history: the newest line first; at 1000 entries all are dropped
// before the next is added.
class AlarmHistory
{
public:
    static constexpr int kMaxEntries = 1000;
    // "dd/mm/yyyy hh:nn:ss - text".
    static QString Line(const QDateTime& time, const QString& text);
    void AddEntry(const QString& text);
    const QStringList& Lines() const { return lines_; }

private:
    QStringList lines_;
};

// The wave files of the alarms: SOUNDS in the program folder, a waypoint's
// own "<name>.wav" there, a zone's own in the data folder's Areas. A sound
// asked for while another plays stays silent (the player's rule).
class AlarmSounds
{
public:
    explicit AlarmSounds(SoundPlayer& player) : player_(player) {}
    // The file named by a string-table entry; false when the entry is empty or
    // the file missing.
    bool PlayAlarmSound(int id);
    // True when the file exists (whether or not another sound let it play).
    bool PlayWaypointSound(const QString& name);
    bool PlayZoneSound(const QString& name);
    void Stop();

private:
    bool PlayIfExists(const QString& path);
    SoundPlayer& player_;
};

class AlarmPresentation
{
public:
    AlarmPresentation(AlarmPresentationPort& port, SoundPlayer& player);

    // The alarm step of an update: the code (0 none) with the check's text,
    // the name of the waypoint or zone concerned, the zone of the zone alarms
    // (its own wave file is the zone's, also when a target violates it), the
    // view of the active chart window and the update's depth.
    void Present(int code, const QString& text, const QString& name, const Zone* zone, GeoCanvas* view,
                 double depth);
    // A GPS alarm: the banner on the colour for the alarm duration and
    // "gps.wav"; no track mark. False when not shown (alarms off, no banner).
    bool PresentGpsAlarm(const QString& text, QRgb colour);

    // Set while the update started an alarm sound; cleared by an update
    // without alarm.
    bool AlarmSoundStarted() const { return soundStarted_; }
    AlarmSounds& Sounds() { return sounds_; }

private:
    int DurationMs() const;
    void PlayStyleSound(const AlarmStyle& style, const QString& name, const Zone* zone);

    AlarmPresentationPort& port_;
    AlarmSounds sounds_;
    bool soundStarted_ = false;
};
