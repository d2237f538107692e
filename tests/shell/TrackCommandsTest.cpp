// The track recording commands: the file a recording starts in, a cancelled
// dialog, a Tracks folder that cannot be made, event mark names and times,
// the Hakefjord passage with marks every 30 s and a stop that leaves the
// black box recording, and the toolbar button with its notice.
#include "ClockDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "RmcFixes.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "objects/ObjectDialogs.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/MessageWindow.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/BlackBox.h"
#include "shell/Globals.h"
#include "shell/TrackCommands.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/TransientNotice.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using shelltest::Read;
using shelltest::Write;

// Splits on the line feed and trims each piece, so CRLF and LF files give the same records, and
// the empty piece after a final line break is dropped. Callers can therefore take size() as the
// number of records and last() as the newest one.
QList<QByteArray> Records(const QString& path)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : Read(path).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// The track's dialog answers OK or Cancel and counts its showings.
class TrackDialogAnswer final : public ObjectDialogs
{
public:
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int point) override
    {
        // The point index is kept as well as the showing: the start test expects -1 here, the
        // value passed when a whole new track is edited rather than one of its points.
        points << point;
        return answer;
    }
    // Set before the command runs; true stands for OK and false for Cancel.
    bool answer = true;
    QList<int> points;
};

// Gives each test its own application folder, profile, clock and dialogs. Recorder, object lists,
// settings and vessel are globals shared by the whole process, so SetUp puts them in a known state
// and TearDown puts them back; a test that leaves one changed would alter the next.
class TrackCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        // Paths are built by plain joining, so folder has to keep its trailing slash: folder +
        // "Data" gives <dir>/Data.
        SetAppDir(folder);
        working = folder + QStringLiteral("redov.ini");
        Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\nLog=" + (folder + "Log").toUtf8()
                           + "\r\n[GPS]\r\nSerialPort=NULL\r\n");
        // The profile has just been written directly to disk, so whatever is remembered under that
        // path is dropped before the settings are read from it.
        ForgetProfileFile(working);
        // Only Data is made here. Tracks below it is left to the commands, which lets a test put a
        // plain file in its place.
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Data")));
        testsupport::EmptyObjectLists();
        saved = Settings;
        previousDialogs = SetObjectDialogs(&dialogs);
        // The last argument is 0 here and 4 where a test supplies a fix. With 0 the vessel has a
        // position but no fix, which the refused event mark relies on.
        OwnVessel.SetPosition(-22.5, -43.0, 0);
    }
    void TearDown() override
    {
        // Detached before the lists are emptied, because the recorder may still point at a track
        // that the list is about to drop.
        TrackRecorder.Detach();
        SetObjectDialogs(previousDialogs);
        testsupport::EmptyObjectLists();
        Settings = saved;
        OwnVessel.SetPosition(-22.5, -43.0, 0);
        ForgetProfileFile(working);
        SetAppDir(QString());
    }
    QString TracksFolder() const { return folder + QStringLiteral("Data/Tracks"); }

    QTemporaryDir dir;
    QString folder;
    QString working;
    // Recordings take their file name from this clock. It moves only when a test or a double moves
    // it, so 09:05:07 gives track_20260314_090507.trk however long the test runs.
    ClockDouble clock {QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
    MessagesDouble messages;
    TrackDialogAnswer dialogs;
    ObjectDialogs* previousDialogs = nullptr;
    SettingsRecord saved;
};

TEST_F(TrackCommandsTest, AStartNamesItsFileOnTheClockAndACancelLeavesNoFile)
{
    // The clock stands still through the loop, so all three rows expect the same name; removing
    // the folder at the top of each row keeps one row's file from satisfying the next.
    const QString file = TracksFolder() + QStringLiteral("/track_20260314_090507.trk");
    EXPECT_EQ(UserTrackFileName(TracksFolder(), clock.LocalNow()), file);
    const struct {
        const char* name;
        bool ask, answer;
        TrackStartOutcome outcome;
        int dialogs;
    } rows[] = {
        {"toolbar", false, false, TrackStartOutcome::Started, 0},
        {"menu, OK", true, true, TrackStartOutcome::Started, 1},
        {"menu, Cancel", true, false, TrackStartOutcome::Cancelled, 1},
    };
    ViewServices services;
    GeoCanvas view(services);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // the Tracks folder is made when missing
        QDir(TracksFolder()).removeRecursively();
        dialogs.answer = row.answer;
        dialogs.points.clear();
        // The view receives the track, the recorder writes it, and row.ask decides whether the
        // track dialog comes first.
        const TrackStart start = StartUserTrack(&view, TrackRecorder, row.ask);
        EXPECT_EQ(start.Outcome, row.outcome);
        // The outcome carries the intended file name even after a Cancel, when no such file
        // exists.
        EXPECT_EQ(start.File, file);
        EXPECT_EQ(dialogs.points.size(), row.dialogs);
        // front() on an empty list is undefined, so the toolbar row, which shows no dialog, has to
        // skip this check.
        if (row.dialogs) {
            EXPECT_EQ(dialogs.points.front(), -1);
        }
        const bool started = row.outcome == TrackStartOutcome::Started;
        EXPECT_EQ(TrackRecorder.IsRecording(), started);
        EXPECT_EQ(QFile::exists(file), started);
        EXPECT_EQ(view.TrackCount(), started ? 1 : 0);
        if (started) {
            EXPECT_EQ(TrackRecorder.AttachedTrack()->GetFileName(), file);
            StopUserTrack(TrackRecorder);
            EXPECT_FALSE(TrackRecorder.IsRecording());
            // Empties the list so that the next row's TrackCount of 1 or 0 speaks for that row
            // alone.
            testsupport::EmptyObjectLists();
        } else {
            EXPECT_TRUE(QDir(TracksFolder()).entryList(QDir::Files).isEmpty());
        }
    }
    EXPECT_EQ(StartUserTrack(nullptr, TrackRecorder, false).Outcome, TrackStartOutcome::NoView);
}

// A Tracks folder that cannot be made (a file holds its name, as on a card
// that was taken out) starts nothing: no track in memory only.
TEST_F(TrackCommandsTest, ATracksFolderThatCannotBeMadeStartsNothing)
{
    // With a plain file under that name, making the directory fails, whereas the Data folder above
    // it exists and lets this write succeed.
    Write(TracksFolder(), "not a folder");
    ViewServices services;
    GeoCanvas view(services);
    for (const bool ask : {false, true}) {
        const TrackStart start = StartUserTrack(&view, TrackRecorder, ask);
        EXPECT_EQ(start.Outcome, TrackStartOutcome::NoFile);
        EXPECT_FALSE(TrackRecorder.IsRecording());
        EXPECT_EQ(view.TrackCount(), 0);
        // Holds for ask = true too: the folder is tried before the dialog, so the user isn't asked
        // about a track that cannot be stored.
        EXPECT_TRUE(dialogs.points.isEmpty());
    }
}

// The rows fix where the search begins: at the number of waypoints plus one, going up past names
// in use. A, T003, T004 make three waypoints, so T004 is tried, found taken, and T005 proposed.
// With A and t002 the search begins at 3, so the unused T001 is not offered.
TEST_F(TrackCommandsTest, AMarkIsNamedAfterTheFirstNumberNoLiveWaypointCarries)
{
    ViewServices services;
    GeoCanvas view(services);
    const struct {
        QStringList names;
        QString removed;
        const char* proposed;
    } rows[] = {
        {{}, {}, "T001"},
        {{"T001"}, {}, "T002"},
        // T001 of T001 T002 deleted: the count alone would propose T002 again
        {{"T001", "T002"}, "T001", "T003"},
        {{"A", "t002"}, {}, "T003"},
        {{"A", "T003", "T004"}, {}, "T005"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.names.join(' ').toStdString());
        testsupport::EmptyObjectLists();
        for (const QString& name : row.names)
            ASSERT_TRUE(view.AddWaypoint(name, -23, -43, false, 0, false));
        // Rows that delete nothing leave removed empty, which equals none of the names added
        // above. At most one name matches in the others, so stepping on after DeleteAt loses
        // nothing.
        for (int i = 0; i < WaypointList.Count(); ++i)
            if (WaypointList.GetAt(i)->GetName() == row.removed)
                WaypointList.DeleteAt(i);
        EXPECT_EQ(EventMarkName(WaypointList), QLatin1String(row.proposed));
    }
}

// The Hakefjord passage (658 whole-second $GPRMC fixes, 09:22:12 to
// 09:44:08) offered fix by fix to the user's recording at the rules the
// settings give a new track (T0 C5 D1.0 OR) and to the black box at its own
// (10 s OR).
class HakefjordTrackCommands : public TrackCommandsTest
{
protected:
    struct Outcome
    {
        QList<QByteArray> user, box;
        bool boxRecording = false;
    };

    // Marks every markSeconds of the passage; stop: Termina1 at that time of day.
    Outcome Replay(const std::vector<RmcFix>& fixes, int markSeconds, const QTime& stop)
    {
        // Declaration order matters here: box uses boxRecorder and the form's hook holds a
        // reference to box, so the form has to be destroyed first and boxRecorder after box.
        Outcome outcome;
        TrackManager boxRecorder;
        bool navigatingOnly = false;
        BlackBox box(boxRecorder, navigatingOnly);
        TMainForm::Hooks hooks;
        hooks.BlackBoxUnit = [&box] { return &box; };
        TMainForm form(hooks);
        form.resize(800, 600);
        form.show();
        // what the settings give a new track, whatever the form loaded
        Settings.TrackSaveInterval = 0;
        Settings.TrackDeltaCOG = 5;
        Settings.TrackDeltaDistance = 1.0;
        Settings.TrackANDLogic = false;
        form.OpenChartWindow(testsupport::SourceDir() + QStringLiteral("/demo/11361_3.KAP"));
        GeoCanvas* view = form.ActiveCanvas();
        // The conditions run left to right and stop at the first failure, so nothing starts
        // without a view. ASSERT_ macros need a void function, hence ADD_FAILURE and an empty
        // outcome, which the callers' own checks then reject.
        if (!view || !box.Start(working) || !form.StartTrackRecording(false)) {
            ADD_FAILURE() << "nothing records";
            return outcome;
        }
        // Both names are taken while the tracks are attached; by the time the files are read, the
        // recorders have let go of them.
        const QString userFile = TrackRecorder.AttachedTrack()->GetFileName();
        const QString boxFile = box.CurrentTrack()->GetFileName();
        const auto secondsOf = [](const QString& time) { return QTime::fromString(time, QStringLiteral("HHmmss")); };
        const QTime start = secondsOf(fixes.front().time);
        // Seconds from the first fix at which the next mark is due. The first comes one interval
        // in, so 30 puts it at 09:22:42 and not at the start.
        int nextMark = markSeconds;
        bool stopped = false;
        for (const RmcFix& f : fixes) {
            // The vessel is moved before the fix is offered and before a mark is pressed, since a
            // mark takes its place from the vessel and not from the recorder.
            OwnVessel.SetPosition(f.latitude, f.longitude, 4);
            OwnVessel.SetSpeed(f.speed);
            OwnVessel.SetCourse(f.course);
            TrackRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course,
                                      f.speed, QStringLiteral(" "));
            boxRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                    QStringLiteral(" "));
            const QTime at = secondsOf(f.time);
            // A fix triggers at most one mark, and the due time moves by one interval instead of
            // restarting from the fix, so a late fix does not shift the marks that follow.
            if (markSeconds > 0 && start.secsTo(at) >= nextMark) {
                nextMark += markSeconds;
                // The mark is stamped from the clock, so the clock is set to this fix's time; the
                // caller looks for that time among the fixes.
                clock.SetNow(QDateTime(QDate(2026, 3, 14), at));
                // The answer has to be queued before the click that asks for it. nextMark has
                // already moved on, hence the minus one: at the first 30 s mark it is 60, and 60 /
                // 30 - 1 gives "marca 1".
                messages.QueueInput(true, QStringLiteral("marca %1").arg(nextMark / markSeconds - 1));
                form.Evento1Click();
            }
            // A null QTime is not valid and means no stop. The flag limits the click to the first
            // fix at or after the stop; later fixes are still offered to both recorders.
            if (!stopped && stop.isValid() && at >= stop) {
                stopped = true;
                form.Termina1Click();
            }
        }
        // Read before box.Stop(), which would make the answer false in any case.
        outcome.boxRecording = box.IsRecording();
        box.Stop();
        // Ends the user's recording if no stop did, so both recordings are over before their files
        // are read.
        TrackRecorder.Detach();
        outcome.user = Records(userFile);
        outcome.box = Records(boxFile);
        return outcome;
    }
};

TEST_F(HakefjordTrackCommands, EveryMarkIsWrittenAndAStopLeavesTheBlackBoxRecording)
{
    VELMORA_REQUIRE_DATA(data, QStringLiteral("nmea/raw"));
    const std::vector<RmcFix> fixes = RmcFixes(QDir(data).filePath(QStringLiteral("Hakefjord.log")), "GP", true);
    // The counts below are worked out from these times, so a different log ends the test here
    // instead of giving puzzling numbers later.
    ASSERT_EQ(fixes.size(), 658u);
    ASSERT_EQ(fixes.front().time, QStringLiteral("092212"));
    ASSERT_EQ(fixes.back().time, QStringLiteral("094408"));

    // The passage lasts 1316 s, and the marks are the whole intervals in it: 1316 / 30 gives 43,
    // 1316 / 60 gives 21, 1316 / 120 gives 10 and 1316 / 20 gives 65.
    const struct {
        int markSeconds, marks;
    } rows[] = {{30, 43}, {60, 21}, {120, 10}, {20, 65}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.markSeconds);
        testsupport::EmptyObjectLists();
        // File names go down to the second and the folder lasts for the whole test, so the clock
        // moves on a minute before new recordings start; the first replay begins at 09:06:07.
        clock.Advance(60000);
        const Outcome outcome = Replay(fixes, row.markSeconds, QTime());
        QStringList marks;
        for (const QByteArray& line : outcome.user)
            if (line.startsWith("U,"))
                marks << QString::fromLatin1(line.split(',').value(7));
        // Event marks are the records starting with U, with the time in field 2 and the name in
        // field 7, counted from 0. The check is fatal because front() below needs at least one
        // mark.
        ASSERT_EQ(marks.size(), row.marks);
        EXPECT_EQ(marks.front(), QStringLiteral("marca 1"));
        // Pressing a mark adds a waypoint as well as a record, so the two counts have to agree.
        EXPECT_EQ(WaypointList.Count(), row.marks);
        // each mark carries the fix's time it was pressed at
        for (const QByteArray& line : outcome.user)
            if (line.startsWith("U,")) {
                EXPECT_TRUE(std::any_of(fixes.begin(), fixes.end(),
                                        [&](const RmcFix& f) { return f.time == QString::fromLatin1(line.split(',')[2]); }));
            }
    }

    // a stop at 09:30:00 ends the user's track only
    testsupport::EmptyObjectLists();
    clock.Advance(60000);
    // Zero mark seconds switches the marks off, leaving only the stop.
    const Outcome stopped = Replay(fixes, 0, QTime(9, 30, 0));
    EXPECT_TRUE(stopped.boxRecording);
    // One record at the start and one for each of the 131 full ten-second steps in 1316 s make
    // 132. A black box that ended at 09:30:00, 468 s in, would have far fewer.
    EXPECT_EQ(stopped.box.size(), 132);
    ASSERT_FALSE(stopped.user.isEmpty());
    // The fix at the stop is offered before the click, so a record at 093000 itself is allowed.
    // Comparing bytes works because the times are six digits with leading zeros.
    EXPECT_LE(stopped.user.last().split(',').value(2), QByteArray("093000"));
}

// The form's commands on the demo chart: the button, its notices, the stop
// without a chart window, the marks' refusal and press time, loading a track.
class TrackCommandsForm : public TrackCommandsTest
{
protected:
    void SetUp() override
    {
        TrackCommandsTest::SetUp();
        chart = testsupport::SourceDir() + QStringLiteral("/demo/11361_3.KAP");
    }
    // Finds notices by object name among all widgets, as the form hands out no pointer to them.
    // The pointers are plain and a notice deletes itself, so one that has to outlive a turn of the
    // event loop belongs in a QPointer.
    static QList<QLabel*> Notices()
    {
        QList<QLabel*> found;
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("TransientNotice"))
                found << static_cast<QLabel*>(widget);
        return found;
    }
    QString chart;
};

TEST_F(TrackCommandsForm, TheButtonConfirmsWhatHappenedAndIsReleasedWhenNothingStarts)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    QAbstractButton* button = form.BarButton(QStringLiteral("SpeedButton30"));
    ASSERT_NE(button, nullptr);
    // A button that isn't checkable ignores setChecked, and the pressed or released state is what
    // this test follows.
    button->setCheckable(true);
    // The form is given no pointer to these actions: being its children under the menu items'
    // names is what lets it enable and disable them.
    auto* stop = new QAction(&form);
    stop->setObjectName(QStringLiteral("Termina1"));
    auto* start = new QAction(&form);
    start->setObjectName(QStringLiteral("IniciaGravao1"));
    auto* edit = new QAction(&form);
    edit->setObjectName(QStringLiteral("Editaratual1"));

    // no chart window: nothing starts, no notice, no message
    button->setChecked(true);
    // setChecked does not emit clicked, so the slot is called by hand, with the button in the
    // state a real press would have left.
    form.SpeedButton30Click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_TRUE(Notices().isEmpty());
    EXPECT_TRUE(messages.Questions().isEmpty());

    form.OpenChartWindow(chart);
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    // a Tracks folder that cannot be made: said so, the button back up, no notice
    // the form's settings made the folder: a file takes its place
    ASSERT_TRUE(QDir(TracksFolder()).removeRecursively());
    Write(TracksFolder(), "card taken out");
    button->setChecked(true);
    form.SpeedButton30Click();
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_TRUE(Notices().isEmpty());
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions().front().text.contains(QStringLiteral("track_20260314_090507.trk")));
    messages.Clear();
    // Frees the name again so that the next start can make the folder.
    QFile::remove(TracksFolder());

    button->setChecked(true);
    form.SpeedButton30Click();
    EXPECT_TRUE(button->isChecked());
    EXPECT_TRUE(TrackRecorder.IsRecording());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    QList<QLabel*> notices = Notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front()->text(), LoadStr(995));
    // Becomes null when the notice is deleted, which is how the wait below sees it end.
    const QPointer<QLabel> notice = notices.front();
    // the event loop runs during the notice: a queued event and a message
    bool queuedRan = false, noticeShownThen = false;
    // A zero timer fires only once the event loop turns. If showing the notice blocked the loop,
    // the event would run after the notice had gone and noticeShownThen would stay false.
    QTimer::singleShot(0, &form, [&] {
        queuedRan = true;
        noticeShownThen = notice && notice->isVisible();
    });
    EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("mensagem"), QStringLiteral("aviso")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queuedRan; }, 10000));
    EXPECT_TRUE(noticeShownThen);
    // Waiting for the end of the first notice matters for the count after the stop, which expects
    // a single one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 10000));

    button->setChecked(false);
    form.SpeedButton30Click();
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    notices = Notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.front()->text(), LoadStr(996));

    // started from the menu the button stays up; every stop releases it
    dialogs.answer = true;
    // One second gives the second recording its own file, 090508 beside 090507; in the same second
    // both would have the same name.
    clock.Advance(1000);
    form.IniciaGravao1Click();
    EXPECT_TRUE(TrackRecorder.IsRecording());
    EXPECT_FALSE(button->isChecked());
    // The menu start left the button up, so it is pressed here by hand; otherwise its release by
    // the stop could not be seen.
    button->setChecked(true);
    form.Termina1Click();
    EXPECT_FALSE(button->isChecked());
    // a cancelled dialog leaves the stop disabled
    dialogs.answer = false;
    clock.Advance(1000);
    form.IniciaGravao1Click();
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_FALSE(stop->isEnabled());
    // Two recordings started after the folder was made, one from the button and one from the menu.
    // The cancelled third at 09:05:09 adds no file.
    EXPECT_EQ(QDir(TracksFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(TrackCommandsForm, TheStopNeedsNoChartWindow)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    // This track lives on the stack and goes out of scope before the form, so the stop has to
    // detach the recorder from it, not merely pause it.
    Track track(folder + QStringLiteral("user.trk"));
    TrackRecorder.Attach(&track);
    form.Termina1Click();
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_FALSE(track.HasOpenFile());
}

// The input box that stands open for 20 s while the ship runs on.
class SlowInput final : public MessageService
{
public:
    // Installs itself over the current message service and keeps that one, so the destructor can
    // hand back to the fixture's double. Copying is deleted because a copy's destructor would
    // restore the service a second time.
    SlowInput() : previous(SetMessageService(this)) {}
    ~SlowInput() override { SetMessageService(previous); }
    SlowInput(const SlowInput&) = delete;
    SlowInput& operator=(const SlowInput&) = delete;
    int ShowMessage(const QString& message, const QString&, int, int) override
    {
        captions << message;
        return IDOK;
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override
    {
        // On entry value holds the proposed name, so the entry reads caption|prompt|proposal, for
        // example ending in |T001.
        captions << caption + QLatin1Char('|') + prompt + QLatin1Char('|') + value;
        // Time and ship move on before the answer is looked at, for a cancelled box too. A mark
        // that read clock or vessel after the box closed would be 20 s late and in the wrong
        // place.
        clock->Advance(20000);
        OwnVessel.SetPosition(-23.1, -43.2, 4);
        if (!accept)
            return false;
        value = text;
        return true;
    }
    // Has to be set before the input box is opened, since InputQuery uses it without a check.
    ClockDouble* clock = nullptr;
    bool accept = true;
    QString text;
    QStringList captions;
    MessageService* previous = nullptr;
};

TEST_F(TrackCommandsForm, AMarkTakesThePlaceAndTimeOfThePressAndNeedsAFixThisRun)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    form.OpenChartWindow(chart);
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    ASSERT_TRUE(form.StartTrackRecording(false));
    const QString file = TrackRecorder.AttachedTrack()->GetFileName();

    // the saved or default position is nobody's fix: refused
    form.Evento1Click();
    // The refusal arrives as a message in the fixture's double, which is why SlowInput is
    // installed only further down.
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions().front().text, EventMarkNoFixText());
    EXPECT_EQ(WaypointList.Count(), 0);
    EXPECT_TRUE(Records(file).isEmpty());

    OwnVessel.SetPosition(-23.0, -43.0, 4);
    OwnVessel.SetSpeed(5.3);
    OwnVessel.SetCourse(90);
    SlowInput input;
    input.clock = &clock;
    // waypoints is the running total: a cancel adds none, a typed name one, and an empty name that
    // was accepted still one.
    const struct {
        bool accept;
        const char* text;
        int waypoints;
    } rows[] = {{false, "", 0}, {true, "boia", 1}, {true, "", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        input.accept = row.accept;
        input.text = QString::fromUtf8(row.text);
        // Put back for each row, because the input box before it left the ship at -23.1, -43.2.
        OwnVessel.SetPosition(-23.0, -43.0, 4);
        // Taken before the click. The box adds 20 s each time, so the presses fall at 090507,
        // 090527 and 090547.
        const QString pressed = clock.LocalNow().toString(QStringLiteral("HHmmss"));
        form.Evento1Click();
        EXPECT_EQ(WaypointList.Count(), row.waypoints);
        const QList<QByteArray> records = Records(file);
        // No fixes are offered to the recorder in this test, so the marks are the only records in
        // the file.
        EXPECT_EQ(records.size(), row.waypoints);
        if (!row.accept)
            continue;
        const QList<QByteArray> f = records.last().split(',');
        ASSERT_GE(f.size(), 8);
        EXPECT_EQ(f[0], "U");
        EXPECT_EQ(QString::fromLatin1(f[2]), pressed);
        const WayPoint* waypoint = WaypointList.GetAt(WaypointList.Count() - 1);
        EXPECT_EQ(waypoint->GetName(), input.text);
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(waypoint->GetPositionDegrees(latitude, longitude));
        EXPECT_NEAR(latitude, -23.0, 1e-9);
        EXPECT_NEAR(longitude, -43.0, 1e-9);
    }
    // Three boxes and nothing else: ShowMessage writes to the same list, so an unexpected message
    // would raise the count.
    ASSERT_EQ(input.captions.size(), 3);
    EXPECT_EQ(input.captions[0], LoadStr(3901) + QLatin1Char('|') + LoadStr(3911) + QStringLiteral("|T001"));
    // The name typed in the second row was "boia", so one waypoint exists and the proposal moves
    // to T002 although T001 was not used.
    EXPECT_EQ(input.captions[2], LoadStr(3901) + QLatin1Char('|') + LoadStr(3911) + QStringLiteral("|T002"));
}

TEST_F(TrackCommandsForm, ALoadedTrackIsCentredInTheActiveView)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    QStringList asked;
    QString chosen;
    // Stands in for the file dialog. It captures chosen by reference, so the test changes the
    // answer between clicks; an empty string means the dialog was cancelled.
    form.ChooseTrackFile = [&](QWidget*, const QString& folderAsked, const QString& filter) {
        asked << folderAsked << filter;
        return chosen;
    };
    // no chart window: the file is asked for and nothing loads
    const QString file = TracksFolder() + QStringLiteral("/passagem.trk");
    ASSERT_TRUE(QDir().mkpath(TracksFolder()));
    {
        // The track is written in a scope of its own and detached before it ends, so the file is
        // complete and no recorder still points at the track when the form loads it.
        Track written(file);
        TrackRecorder.Attach(&written);
        TrackRecorder.OfferRecord(-2, 'G', 58.735, 11.007, 0, QString(), QString(), 90, 5.3, QStringLiteral(" "));
        TrackRecorder.OfferRecord(-2, 'G', 58.737, 11.009, 0, QString(), QString(), 90, 5.3, QStringLiteral(" "));
        TrackRecorder.Detach();
    }
    ASSERT_EQ(Records(file).size(), 2);
    chosen = file;
    form.CarregarRastro1Click();
    // The dialog opens in the Tracks folder with the .trk filter. Compared here, while asked holds
    // the first request only.
    EXPECT_EQ(asked, (QStringList{TracksFolder(), QStringLiteral("Rastros (*.trk)")}));
    EXPECT_EQ(TrackList.Count(), 0);
    form.OpenChartWindow(chart);
    GeoCanvas* view = form.ActiveCanvas();
    ASSERT_NE(view, nullptr);
    // The cancelled choice comes before the real one, so a count of 0 can't be hidden by a track
    // already loaded.
    chosen.clear();
    form.CarregarRastro1Click();
    EXPECT_EQ(view->TrackCount(), 0);
    chosen = file;
    form.CarregarRastro1Click();
    EXPECT_EQ(view->TrackCount(), 1);
}

TEST(TransientNotice, ClosesItselfWithoutHoldingTheEventLoop)
{
    QWidget owner;
    owner.resize(400, 300);
    owner.show();
    const QPointer<QWidget> notice = ShowTransientMessage(QStringLiteral("Rastro iniciado"), 600, &owner);
    ASSERT_FALSE(notice.isNull());
    // Checked straight after the call, with no turn of the event loop in between: the notice is on
    // screen when the function returns.
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->height(), TransientNoticeLayout::Height);
    EXPECT_EQ(notice->font().pixelSize(), TransientNoticeLayout::FontPixels);
    // The notice is a widget of its own and leaves the message window's global pointer unset.
    EXPECT_EQ(MsgWindowDlg, nullptr);
    // The wait runs the event loop, which lets the notice's time run out; the 10 s limit is far
    // above the 600 passed in, so a slow machine does not fail the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isNull(); }, 10000));
}

} // namespace
