/*
 * Exercises the text records of a recorded track from building a body to showing it in a table.
 * Bodies go through a static builder into AppendRecord, which keeps them in memory and, for a
 * track on a file, writes them as lines; the readers then take positions, depths and descriptions
 * back out of the same text. TrackManager sits in front of AppendRecord: it must be attached to a
 * track first, applies the time, course and distance rules, and tells its listener when a record
 * is not written. File tests close the track or let it leave its scope before a second reader
 * counts lines. Settings, the log path and the clock are shared by the whole process, so helper
 * objects hold them for the length of a test.
 */
#include "objects/Track.h"
#include "objects/Trackmanager.h"
#include "objects/ListPrintForms.h"
#include "objects/TrackPointRows.h"

#include "ClockDouble.h"
#include "ObjectsFixture.h"
#include "TestSupport.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Splits at the line feed alone, so a line written with CR LF keeps its '\r'; the test of the
// killed recorder relies on that to see whole line ends.
QList<QByteArray> Lines(const QString& path)
{
    QList<QByteArray> lines = ReadBytes(path).split('\n');
    // A file that ends in a line feed yields an empty last piece, which is no line. An empty file
    // yields one empty piece and so counts 0 lines, while an unfinished last line still counts.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// The log of the test, in its own folder.
class TestLog
{
public:
    // The old path is read in the initializer list, before the body replaces it; the other way
    // round the destructor would restore the test's own path.
    explicit TestLog(const QString& folder) : path_(folder + QStringLiteral("/log.txt")), old_(LogFilePath())
    {
        SetLogFilePath(path_);
    }
    ~TestLog() { SetLogFilePath(old_); }
    QByteArray Text() const { return ReadBytes(path_); }

private:
    QString path_;
    QString old_;
};

// Counts how often the recorder reports a record as not written, which is apart from the false
// that AppendRecord returns to a direct caller.
struct SpyListener : TrackRecordingListener {
    int told = 0;
    void RecordNotWritten(TrackManager&, Track&) override { ++told; }
};

// The text field is one blank and not empty, because the field reader skips empty runs: without
// the blank the depth 12.40 would move into the text's place.
const QString kExample = QStringLiteral("16112010,143005,2230500S,04310250W,6.30,045, ,12.40");

// A recorder on a track file in a folder of its own, with the log there and a
// spy as the recorder's owner.
class RecordingToAFile : public ::testing::Test
{
protected:
    // The listener is set before the track is attached, so it is in place for the first offer. The
    // track opens its file in the constructor.
    void Start(const QString& name)
    {
        path = dir.filePath(name);
        t = std::make_unique<Track>(path);
        recorder.SetListener(&spy);
        recorder.Attach(t.get());
    }

    DefaultObjectSettings settings;
    QTemporaryDir dir;
    // Declared after dir because it takes its path from there. Members are destroyed in reverse
    // order, so the old log path is back before the folder is removed.
    TestLog log{dir.path()};
    QString path;
    // Declared before the recorder, which is therefore destroyed first, while the track it may
    // still be attached to exists.
    std::unique_ptr<Track> t;
    TrackManager recorder;
    SpyListener spy;
};

} // namespace

// A body has one form whatever the user has chosen for display. Coordinates keep at least three
// decimals of a minute: with one decimal set they still read 2230500S, with five they read
// 223050000S.
TEST(TrackRecords, OneWriterWhateverTheDisplayFormat)
{
    DefaultObjectSettings settings;
    // With a decimal comma in a body, 6,30 would read as two fields. The expected bodies keep the
    // point.
    VELMORA_REQUIRE_COMMA_LOCALE(locale);
    // 22 degrees and 30.5 minutes become 22, 30 and 500 run together, then S for the negative
    // sign; a longitude takes three digits of degrees, hence 04310250W.
    const double lat = -(22 + 30.5 / 60);
    const double lon = -(43 + 10.25 / 60);
    const struct {
        int format;
        int decimals;
        QString text;
        bool depth;
        QString body;
    } cases[] = {
        {0, 3, " ", true, kExample},
        {1, 1, " ", true, kExample},
        {0, 5, " ", false, "16112010,143005,223050000S,0431025000W,6.30,045, "},
        {0, 3, "", false, "16112010,143005,2230500S,04310250W,6.30,045, "},
        {0, 3, "a,b\r\nc", false, "16112010,143005,2230500S,04310250W,6.30,045,a b  c"},
    };
    // An empty text is written as one blank so that its place stays filled. A comma, CR or LF in
    // the text becomes one blank apiece, which turns "a,b\r\nc" into "a b  c" and keeps the record
    // at one line with the same fields.
    for (const auto& c : cases) {
        Settings.CoordinateFormat = c.format;
        Settings.CoordinatesDecPlaces = c.decimals;
        EXPECT_EQ(Track::BuildRecordBody("16112010", "143005", lat, lon, 6.3, 45, c.text, c.depth, 12.4), c.body);
        // The builder must leave the display setting as it found it.
        EXPECT_EQ(Settings.CoordinateFormat, c.format);
    }
}

// Fields count from 0 and a run of commas acts as one separator, so field 1 of "a,,b" is b. Asking
// past the last field returns false.
TEST(TrackRecords, FieldsSkipEmptyRuns)
{
    const struct {
        const char* body;
        int n;
        bool found;
        const char* field;
    } cases[] = {{"a,b,c", 2, true, "c"}, {"a,,b", 1, true, "b"}, {",,a", 0, true, "a"},
                 {"a,b", 2, false, ""},  {"", 0, false, ""},    {"abcdef", 0, true, "abc"}};
    for (const auto& c : cases) {
        std::string out;
        // The last argument caps the length of the field: "abcdef" comes back as "abc".
        EXPECT_EQ(Track::Field(c.n, c.body, out, 3), c.found) << c.body;
        if (c.found) {
            EXPECT_EQ(out, c.field) << c.body;
        }
    }
}

TEST(TrackRecords, PositionsDepthsAndDescriptions)
{
    DefaultObjectSettings settings;
    Settings.CoordinateFormat = 1;
    Track t;
    // Each reader has its own demands, so one body may satisfy some and fail others. A position
    // needs two readable coordinates, ParseRecord also finite speed and course, and a description
    // at least four digits of date and six of time. In the second row 255000000 stands in the
    // depth's place but starts the style fields, so there is no depth; in the third the empty text
    // is skipped and 12.40 is taken for the text.
    const struct {
        const char* body;
        bool point;
        bool parses;
        bool depth;
        bool described;
    } cases[] = {
        {"16112010,143005,2230500S,04310250W,6.30,045, ,12.40", true, true, true, true},
        {"16112010,143005,2230500S,04310250W,6.30,045, ,255000000,0,1", true, true, false, true},
        {"16112010,143005,2230500S,04310250W,6.30,045,,12.40", true, true, false, true},
        {"16112010,143005,2230500S", false, false, false, false},
        {"16112010,143005,2230500S,0431X250W,6.30,045, ", false, false, false, false},
        {"16112010,143005,nan,04310250W,6.30,045, ", false, false, false, false},
        {"1611,143005,2230500S,04310250W,6.30,045, ", true, true, false, true},
        {"161,143005,2230500S,04310250W,6.30,045, ", true, true, false, false},
        {"16112010,14300,2230500S,04310250W,6.30,045, ", true, true, false, false},
        // one-character date and time: parsed, never described past their end
        {"1,2,2230500S,04310250W,1,1, ", true, true, false, false},
        {"16x12010,143005,2230500S,04310250W,6.30,045, ", true, true, false, false},
        // a speed or course that is no finite number keeps the record from being read
        {"16112010,143005,2230500S,04310250W,nan,045, ", true, false, false, false},
        {"16112010,143005,2230500S,04310250W,6.30,-inf, ", true, false, false, false},
        {"16112010,143005,2230500S,04310250W,1e999,045, ", true, false, false, false},
    };
    for (const auto& c : cases) {
        // Clearing first keeps the record under test at index 0.
        t.ClearRecords();
        t.AppendRecord('G', c.body, false);
        double lat = 0, lon = 0;
        EXPECT_EQ(t.GetPoint(0, lat, lon), c.point) << c.body;
        char kind = 0;
        QString date, time, text;
        double speed = 0, course = 0;
        EXPECT_EQ(t.ParseRecord(0, kind, date, time, lat, lon, speed, course, text), c.parses) << c.body;
        double depth = -1;
        EXPECT_EQ(t.RecordDepth(0, depth), c.depth) << c.body;
        QString description;
        EXPECT_EQ(t.DescribeRecord(0, description), c.described) << c.body;
        EXPECT_EQ(Settings.CoordinateFormat, 1);
    }
    t.ClearRecords();
    // Speed is described with one decimal, 6.34 as 6.3, and the course 045 loses its leading zero.
    // The depth is not part of the description.
    t.AppendRecord('U', "16112010,143005,2230500S,04310250W,6.34,045,Boia 3,12.40", false);
    QString description;
    ASSERT_TRUE(t.DescribeRecord(0, description));
    EXPECT_EQ(description, DisplayDecimalPoint(QStringLiteral("16/11/2010 - 14:30:05 - 6.3 nós - 45 °T -  \"Boia 3\"")));
    double lat = 0, lon = 0;
    ASSERT_TRUE(t.GetPoint(0, lat, lon));
    EXPECT_NEAR(lat, -(22 + 30.5 / 60), 1e-12);
    EXPECT_NEAR(lon, -(43 + 10.25 / 60), 1e-12);
    double depth = 0;
    ASSERT_TRUE(t.RecordDepth(0, depth));
    EXPECT_DOUBLE_EQ(depth, 12.4);
}

// A date needs at least four characters, all digits, and gets a slash after the second and the
// fourth; what follows is kept whole, so "1611" gives "16/11/" and "1430059" gives "14/30/059". A
// time needs six digits and looks at no more than those, which is why "1611201a" is a time but no
// date.
TEST(TrackRecords, DateAndTimeTextsReadOnlyTheDigitsThatAreThere)
{
    const struct {
        const char* field;
        bool date;
        const char* shownDate;
        bool time;
        const char* shownTime;
    } cases[] = {
        {"16112010", true, "16/11/2010", true, "16:11:20"},
        {"161110", true, "16/11/10", true, "16:11:10"},
        {"1611", true, "16/11/", false, ""},
        {"143005", true, "14/30/05", true, "14:30:05"},
        {"1430059", true, "14/30/059", true, "14:30:05"},
        {"161", false, "", false, ""},
        {"", false, "", false, ""},
        {"1", false, "", false, ""},
        {"16-12010", false, "", false, ""},
        {"1611201a", false, "", true, "16:11:20"},
        {"14300a", false, "", false, ""},
    };
    for (const auto& c : cases) {
        // A marker that no conversion yields: a refused field must leave the caller's text
        // untouched.
        QString date = QStringLiteral("unchanged");
        QString time = QStringLiteral("unchanged");
        EXPECT_EQ(Track::RecordDateText(QString::fromLatin1(c.field), date), c.date) << c.field;
        EXPECT_EQ(Track::RecordTimeText(QString::fromLatin1(c.field), time), c.time) << c.field;
        EXPECT_EQ(date, c.date ? QString::fromUtf8(c.shownDate) : QStringLiteral("unchanged")) << c.field;
        EXPECT_EQ(time, c.time ? QString::fromUtf8(c.shownTime) : QStringLiteral("unchanged")) << c.field;
    }
}

// The style fields go out with the first record and again after the style changes, not with every
// line. Here the second line has none, and the third ends in 2 after the new pen width.
TEST(TrackFile, RecordingWritesWholeLinesWithTheStyleFirst)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath("track_20101116_120000.trk");
    {
        Track t(path);
        EXPECT_EQ(t.GetName(), QStringLiteral("track_20101116_120000"));
        EXPECT_TRUE(t.HasOpenFile());
        EXPECT_TRUE(t.AppendRecord('G', kExample, true));
        EXPECT_TRUE(t.AppendRecord('G', kExample, true));
        t.SetPenWidth(2);
        EXPECT_TRUE(t.AppendRecord('G', kExample, true));
        EXPECT_EQ(t.RecordCount(), 3);
        // In memory the kind stands directly before the body; the file puts a comma between them.
        EXPECT_EQ(t.RecordAt(0), "G" + kExample + ",255000000,0,1");
    }
    EXPECT_EQ(ReadBytes(path), ("G," + kExample + ",255000000,0,1\r\nG," + kExample + "\r\nG," + kExample
                                + ",255000000,0,2\r\n")
                                   .toLatin1());
    Track back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.RecordCount(), 3);
    EXPECT_EQ(back.ShownCount(), 3);
    EXPECT_EQ(back.HasDepth(), 1);
}

TEST(TrackFile, ContinuedFileStartsOnALineOfItsOwn)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    // The four endings a file may have been left with: no line end, a lone CR, a full CR LF, and
    // nothing at all. The new record must not be glued to the old text in any of them.
    const struct {
        QByteArray before;
        int records;
    } cases[] = {{"G," + kExample.toLatin1(), 1}, {"G," + kExample.toLatin1() + "\r", 1},
                 {"G," + kExample.toLatin1() + "\r\n", 1}, {"", 0}};
    for (const auto& c : cases) {
        const QString path = dir.filePath("c.trk");
        WriteBytes(path, c.before);
        {
            // Opening a track on an existing file reads its records, so the count starts at what
            // was there.
            Track t(path);
            EXPECT_EQ(t.RecordCount(), c.records);
            t.AppendRecord('G', kExample, true);
        }
        Track back;
        ASSERT_TRUE(back.LoadFromFile(path));
        ASSERT_EQ(back.RecordCount(), c.records + 1) << c.before.toStdString();
        // Two records run into one line, or a stray piece of a line end, would show up as a wrong
        // count or as a record without a position.
        for (int i = 0; i < back.RecordCount(); ++i) {
            double lat = 0, lon = 0;
            EXPECT_TRUE(back.GetPoint(i, lat, lon)) << i;
        }
        QFile::remove(path);
    }
}

TEST(TrackFile, ReaderTakesWhatWritersLeave)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    const QString path = dir.filePath("r.trk");
    const QByteArray noDepth = "G,16112010,143005,2230500S,04310250W,6.30,045, ,255000000,0,1\r\n";
    // The depth flag falls to 0 when the file begins with a record that has no depth. Put a
    // comment line before that same record and it stays 1, as it does for a file of comments
    // alone. Comment lines are no records, but an empty line and a bare G are, so later indexes
    // count them too.
    const struct {
        QByteArray bytes;
        int records;
        int hasDepth;
    } cases[] = {
        {noDepth, 1, 0},
        {"G," + kExample.toLatin1() + ",255000000,0,1\r\n", 1, 1},
        {"# comentario\r\n" + noDepth, 1, 1},
        {"# a\n# b\n", 0, 1},
        {"\r\nG\r\nGx\r\n", 3, 1},
        {"G," + QByteArray(400, 'x') + "\r\n", 1, 1},
    };
    for (const auto& c : cases) {
        WriteBytes(path, c.bytes);
        Track t;
        ASSERT_TRUE(t.LoadFromFile(path));
        EXPECT_EQ(t.RecordCount(), c.records) << c.bytes.toStdString();
        EXPECT_EQ(t.HasDepth(), c.hasDepth) << c.bytes.toStdString();
        // After loading, the whole track is shown.
        EXPECT_EQ(t.ShownCount(), c.records);
        EXPECT_EQ(t.GetName(), QStringLiteral("r"));
        // The row with 400 characters is cut on reading too, so a loaded record obeys the same
        // limit as an appended one.
        for (int i = 0; i < t.RecordCount(); ++i)
            EXPECT_LE(t.RecordAt(i).size(), Track::MaxRecordText);
    }
    Track missing;
    EXPECT_FALSE(missing.LoadFromFile(dir.filePath("none.trk")));
}

TEST(TrackFile, LongBodiesAreCutAndLogged)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    TestLog log(dir.path());
    const QString path = dir.filePath("long.trk");
    // Opened after the log has been redirected, so that messages about this file land in the
    // test's own log.
    Track t(path);
    const QString body = "01022024,030405,2230500S,04310250W,5.00,045," + QString(300, 'x') + "\r\nG,forged";
    EXPECT_TRUE(t.AppendRecord('U', body, true));
    EXPECT_TRUE(t.AppendRecord('U', body, true));
    ASSERT_EQ(t.RecordCount(), 2);
    // the first keeps room for its style fields
    EXPECT_EQ(t.RecordAt(0).size(), Track::MaxRecordText);
    // The body is cut far enough for the style fields to fit behind it whole; cutting the finished
    // record instead would lose them, as they stand last.
    EXPECT_TRUE(t.RecordAt(0).endsWith(",255000000,0,1"));
    EXPECT_EQ(t.RecordAt(1).size(), Track::MaxRecordText);
    double lat = 0, lon = 0;
    // The cut takes characters from the end, where the text is, so the position near the start
    // survives.
    EXPECT_TRUE(t.GetPoint(1, lat, lon));
    t.CloseFile();
    EXPECT_EQ(Lines(path).size(), 2); // a line break of the body never makes a record of its own
    EXPECT_TRUE(log.Text().contains("long.trk"));
}

TEST(TrackFile, ShownRecords)
{
    // A track without a file: the records live in memory, and AppendRecord is told not to write.
    Track t;
    for (int i = 0; i < 10; ++i)
        t.AppendRecord('G', kExample, false);
    // The first shown index is the count less the shown number: of 10 records, 9 shown start at 1
    // and 1 shown starts at 9. Zero, a negative number or one not below the count shows everything
    // from 0.
    const struct {
        int shown;
        int first;
    } cases[] = {{0, 0}, {-3, 0}, {10, 0}, {11, 0}, {9, 1}, {1, 9}};
    for (const auto& c : cases) {
        t.SetShownCount(c.shown);
        EXPECT_EQ(t.GetFirstShownPoint(), c.first) << c.shown;
        // The end is exclusive, one past the last record, and does not depend on the shown number.
        EXPECT_EQ(t.GetShownPointEnd(), 10);
    }
}

// Appends 3003 records over several files and renames, then counts the lines of every file in the
// folder. Each record must be found once, wherever the recording was when it came.
TEST(TrackFile, RotationKeepsEveryRecordWhateverTheRenames)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    // The dot in the folder's name checks that the time stamp goes into the file name and not into
    // the path before it.
    QDir(dir.path()).mkpath("my.tracks");
    ClockDouble clock(QDateTime(QDate(2010, 11, 16), QTime(13, 45, 10)));
    const QString path = dir.filePath("my.tracks/a.trk");
    Track t(path);
    t.SetHasDepth(false);
    QStringList names{t.GetFileName()};
    for (int i = 0; i < 3003; ++i) {
        // One rename comes right after a rotation, at 1002, the other in the middle of a file, at
        // 1500. Recording must go on under the new name in both cases.
        if (i == 1002 || i == 1500) {
            ASSERT_TRUE(t.MoveFile(dir.filePath(QStringLiteral("my.tracks/renamed%1.trk").arg(i))));
        }
        if (i == 2500) { // renamed to the name it has: refused, nothing moves
            EXPECT_FALSE(t.MoveFile(t.GetFileName()));
        }
        ASSERT_TRUE(t.AppendRecord('G', kExample, true)) << i;
        if (names.back() != t.GetFileName())
            names << t.GetFileName();
        // The first file takes records 0 to 1000. Number 1001 opens the next one, where it is the
        // sole record and carries the style fields again, so that the new file can be read without
        // the old.
        if (i == 1001) {
            EXPECT_EQ(t.RecordCount(), 1);
            EXPECT_TRUE(t.RecordAt(0).endsWith(",255000000,0,1"));
            EXPECT_EQ(t.GetFileName(),
                      dir.filePath("my.tracks/a_" + clock.LocalNow().toString("yyMMddHHmmss") + ".trk"));
        }
        if (i % 7 != 0) // some rotations fall in the same second
            clock.Advance(1000);
    }
    t.CloseFile();
    int lines = 0;
    // A lost record lowers the sum and a doubled one raises it; an overwritten file would lower it
    // by all its lines.
    for (const QFileInfo& f : QDir(dir.filePath("my.tracks")).entryInfoList(QDir::Files))
        lines += Lines(f.filePath()).size();
    EXPECT_EQ(lines, 3003);
    EXPECT_GE(names.size(), 4);
}

// The stamp is put before the first dot of the file name, so t.x.trk becomes t_101116134510.x.trk.
// A later rotation replaces the stamp instead of adding a second one behind it.
TEST(TrackFile, RotationNames)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("a.b");
    const struct {
        QString file;
        QString first;
        QString second;
    } cases[] = {
        {"a.b/t.trk", "a.b/t_101116134510.trk", "a.b/t_101116134511.trk"},
        {"a.b/t", "a.b/t_101116134510", "a.b/t_101116134511"},
        {"a.b/t.x.trk", "a.b/t_101116134510.x.trk", "a.b/t_101116134511.x.trk"},
    };
    for (const auto& c : cases) {
        ClockDouble clock(QDateTime(QDate(2010, 11, 16), QTime(13, 45, 10)));
        Track t(dir.filePath(c.file));
        // With a limit of 0 the first record stays in the named file and every later append
        // rotates, which makes a rotation cost one call.
        t.SetMaxRecords(0);
        t.AppendRecord('G', kExample, true);
        t.AppendRecord('G', kExample, true);
        EXPECT_EQ(t.GetFileName(), dir.filePath(c.first));
        clock.Advance(1000);
        t.AppendRecord('G', kExample, true);
        EXPECT_EQ(t.GetFileName(), dir.filePath(c.second));
        // a rotation within the same second takes a name of its own
        t.AppendRecord('G', kExample, true);
        // "511" occurs just once, at the end of the stamp 101116134511, so the replacement puts _1
        // directly behind it and before any extension.
        EXPECT_EQ(t.GetFileName(), dir.filePath(QString(c.second).replace("511", "511_1")));
        t.CloseFile();
    }
}

TEST(TrackFile, RenameMovesTheRecordingAndRefusesATakenName)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    Track t(dir.filePath("a.trk"));
    t.AppendRecord('G', kExample, true);
    WriteBytes(dir.filePath("taken.trk"), "x");
    // The names differ only in case and still clash, also on a file system that would keep them as
    // two files.
    EXPECT_FALSE(t.MoveFile(dir.filePath("TAKEN.trk")));
    EXPECT_EQ(ReadBytes(dir.filePath("taken.trk")), QByteArray("x"));
    ASSERT_TRUE(t.MoveFile(dir.filePath("b.trk")));
    EXPECT_FALSE(QFile::exists(dir.filePath("a.trk")));
    // The record after the rename must reach b.trk behind the one written as a.trk, which makes
    // two lines there.
    t.AppendRecord('G', kExample, true);
    EXPECT_EQ(Lines(dir.filePath("b.trk")).size(), 2);
    t.CloseFile();
    // without an open file the outcome of the rename counts too
    EXPECT_FALSE(t.MoveFile(dir.filePath("taken.trk")));
    EXPECT_EQ(t.GetFileName(), dir.filePath("b.trk"));
    EXPECT_TRUE(t.MoveFile(dir.filePath("c.trk")));
    EXPECT_TRUE(QFile::exists(dir.filePath("c.trk")));
}

TEST(TrackFile, MirrorFollowsTheFile)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("mirror");
    Track t(dir.filePath("a.trk"));
    t.SetMirrorDir(dir.filePath("mirror"));
    for (int i = 0; i < 5; ++i)
        t.AppendRecord('G', kExample, true);
    // Without the wait the comparison could run before the copy has caught up with the file.
    t.WaitForMirror();
    EXPECT_EQ(ReadBytes(dir.filePath("mirror/a.trk")), ReadBytes(dir.filePath("a.trk")));
    t.SetMirrorDir(dir.filePath("missing"));
    EXPECT_TRUE(t.AppendRecord('G', kExample, true)); // a copy that cannot be made does not count
    t.WaitForMirror();
}

// Every record whose AppendRecord returned is in the file of a killed program.
TEST(TrackFile, KilledRecorderKeepsEveryReturnedRecord)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    for (int records : {1, 7, 250}) {
        const QString path = dir.filePath(QStringLiteral("k%1.trk").arg(records));
        // The child reports through this pipe that its appends have returned. Killing it earlier
        // would test an unfinished append instead.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // A process of its own can be killed outright: no destructor, flush or close runs, so the
        // file holds just what AppendRecord had already handed to the system.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Track t(path);
            // A failed append leaves through _exit, which skips the exit handlers and destructors
            // copied from the parent, such as the one that removes the folder.
            for (int i = 0; i < records; ++i)
                if (!t.AppendRecord('G', kExample, true))
                    ::_exit(2);
            const char done = 1;
            (void)!::write(ready[1], &done, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        // The parent has closed its own writing end, so if the child ends early the read returns 0
        // and the test fails instead of waiting for ever.
        ASSERT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QList<QByteArray> lines = Lines(path);
        ASSERT_EQ(lines.size(), records);
        for (const QByteArray& line : lines)
            EXPECT_TRUE(line.endsWith('\r'));
    }
}

// On a POSIX system a write into a deleted but open file still succeeds, so the result of the
// write alone cannot tell that the record is lost. The recorder has to notice that the path is
// gone, report that record, and start the file anew with the next.
TEST_F(RecordingToAFile, DeletedFileIsReportedAndMadeAgain)
{
    Start("d.trk");
    recorder.OfferRecord(-2, 'G', -22.5, -43.1, 0, "", "", 0, 0, " ");
    EXPECT_EQ(spy.told, 0);
    ASSERT_TRUE(QFile::remove(path));
    // the line goes into the deleted file: not written
    recorder.OfferRecord(-2, 'G', -22.5, -43.1, 0, "", "", 0, 0, " ");
    EXPECT_EQ(spy.told, 1);
    EXPECT_EQ(log.Text().count("d.trk"), 1) << log.Text().toStdString();
    // the next one makes the file again
    recorder.OfferRecord(-2, 'G', -22.5, -43.1, 0, "", "", 0, 0, " ");
    EXPECT_EQ(spy.told, 1);
    EXPECT_TRUE(t->AppendRecord('G', kExample, true));
    // The offer that made the file again and the direct append; the two records before them went
    // with the deleted file.
    EXPECT_EQ(Lines(path).size(), 2);
    EXPECT_EQ(log.Text().count("d.trk"), 2); // and once that it goes on
    recorder.Detach();
    EXPECT_FALSE(t->IsActive());
    EXPECT_FALSE(t->HasOpenFile());
}

TEST_F(RecordingToAFile, FullFileIsReportedAndRecordingResumes)
{
    Start("f.trk");
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(t->AppendRecord('G', kExample, true));
    const qint64 size = QFileInfo(path).size();
    // A write beyond the file size limit raises SIGXFSZ, which ends the process by default.
    // Ignored, it lets the write fail with an error that the track can handle.
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old);
    rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limit = saved;
    // A line of the example takes 55 bytes, so 20 more bytes let a write begin but not finish. The
    // limit covers every file of the process, and the 60 records written first leave the small log
    // room below it.
    limit.rlim_cur = static_cast<rlim_t>(size + 20);
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool fullWrite = t->AppendRecord('G', kExample, true);
    // The direct append before this one returned false to the test itself; this offer goes through
    // the recorder, so the listener hears of one loss.
    recorder.OfferRecord(-2, 'G', -22.5, -43.1, 0, "", "", 0, 0, " ");
    // Limit and signal handling are restored before the checks. Just the soft limit was lowered,
    // so the process may raise it again.
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &old, nullptr);
    EXPECT_FALSE(fullWrite);
    EXPECT_EQ(spy.told, 1);
    EXPECT_EQ(QFileInfo(path).size(), size); // no piece of a line left behind
    EXPECT_EQ(log.Text().count("f.trk"), 1); // two lines missed, one log line
    EXPECT_TRUE(t->AppendRecord('G', kExample, true));
    recorder.Detach();
    // The 60 lines from before the limit and the one after it; neither refused record turns up
    // later.
    EXPECT_EQ(Lines(path).size(), 61);
}

TEST(TrackRecording, RulesDecideWhatIsWritten)
{
    DefaultObjectSettings settings;
    // offers every second along a parallel, 0.001 nm apart, course as given
    const struct {
        const char* name;
        int interval;
        int course;
        double distance;
        bool all;
        std::vector<int> courses;
        std::vector<int> written; // offer numbers written (1-based)
    } cases[] = {
        {"interval 10 writes the 1st, 11th, 21st", 10, 0, 0, false, std::vector<int>(25, 0), {1, 11, 21}},
        {"359 and 1 differ by 2", 0, 5, 0, false, {359, 1, 2, 3, 8}, {1, 5}},
        {"or, all off: only the first", 0, 0, 0, false, {0, 90, 180, 0}, {1}},
        {"and, all off: every offer", 0, 0, 0, true, {0, 0, 0}, {1, 2, 3}},
        {"and, only course", 0, 10, 0, true, {0, 5, 10, 15, 20}, {1, 3, 5}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Declared before the manager, so the track outlives it.
        Track t;
        t.SetTimeInterval(c.interval);
        t.SetCourseDelta(c.course);
        t.SetDistanceDelta(c.distance);
        t.SetAndLogic(c.all);
        TrackManager m;
        m.Attach(&t);
        std::vector<int> written;
        for (std::size_t i = 0; i < c.courses.size(); ++i) {
            // A grown count shows that the offer was written.
            const int before = t.RecordCount();
            m.OfferRecord(1, 'G', 10, 20 + i * 0.00001, 0, "", "", c.courses[i], 5, " ");
            if (t.RecordCount() > before)
                written.push_back(static_cast<int>(i) + 1);
        }
        EXPECT_EQ(written, c.written) << c.name;
    }
}

TEST(TrackRecording, MarksForcedRecordsAndReattaching)
{
    DefaultObjectSettings settings;
    Track t;
    t.SetTimeInterval(0);
    t.SetCourseDelta(0);
    // Most offers below repeat one position, so this rule is not met by them and a written record
    // must have another cause.
    t.SetDistanceDelta(1.0);
    TrackManager m;
    EXPECT_FALSE(m.OfferRecord(1, 'G', 0, 0, 0, "", "", 0, 0, " "));
    m.Attach(&t);
    EXPECT_TRUE(t.IsActive());
    m.OfferRecord(1, 'G', 0, 0, 0, "", "", 0, 0, " "); // first: written
    m.OfferRecord(1, 'G', 0, 0, 0, "", "", 0, 0, " "); // no rule met
    m.OfferRecord(-1, 'Z', 0, 0, 0, "", "", 0, 0, "Zona, norte"); // new kind
    m.OfferRecord(-1, 'Z', 0, 0, 0, "", "", 0, 0, "Zona"); // same kind: rules
    m.OfferRecord(-2, 'G', 0, 0, 0, "", "", 0, 0, " "); // forced
    m.OfferRecord(0, 'G', 0, 0, 0, "", "", 0, 0, " "); // no time information: under OR written
    ASSERT_EQ(t.RecordCount(), 4);
    // The comma turns into a blank and the blank after it stays, hence two.
    EXPECT_TRUE(t.RecordAt(1).contains(",Zona  norte,"));
    // a new recording starts at once, wherever the last one ended
    Track next;
    // The next offer lies about 0.006 nautical miles away, far below the distance rule. It would
    // be dropped if the manager still compared with the last record of the old track.
    next.SetTimeInterval(0);
    next.SetCourseDelta(0);
    next.SetDistanceDelta(1.0);
    m.Detach();
    EXPECT_FALSE(t.IsActive());
    m.Attach(&next);
    m.OfferRecord(1, 'G', 0, 0.0001, 0, "", "", 0, 0, " ");
    EXPECT_EQ(next.RecordCount(), 1);
}

// The same depth is offered for three kinds, and whether it reaches the record depends on the
// track's flag alone.
TEST(TrackRecording, DepthFieldFollowsTheTrack)
{
    DefaultObjectSettings settings;
    for (bool depth : {true, false}) {
        Track t;
        t.SetHasDepth(depth);
        TrackManager m;
        m.Attach(&t);
        for (char kind : {'G', 'U', 'T'})
            m.OfferRecord(-2, kind, 1, 2, 7.5, "01022024", "030405", 10, 1, " ");
        for (int i = 0; i < 3; ++i) {
            double d = 0;
            EXPECT_EQ(t.RecordDepth(i, d), depth) << i;
            if (depth) {
                EXPECT_DOUBLE_EQ(d, 7.5);
            }
        }
    }
}

TEST(TrackPointRows, OneRowOfTenTextsPerRecord)
{
    DefaultObjectSettings settings;
    Settings.CoordinateFormat = 0;
    // The declination is added to the recorded course and the sum brought into the circle: 10 - 21
    // + 360 gives 349, and 359 - 21 gives 338.
    Settings.MagneticDeclination = -21.0;
    Settings.CourseRefLabel = "T";
    Track t;
    // In turn: a full record, one without depth, one without a longitude, and one whose date and
    // time are too short to show.
    const char* bodies[] = {
        "16112010,143005,2230500S,04310250W,6.34,010,Boia 3,12.40",
        "16112010,143005,2230500S,04310250W,6.34,010,Boia 3",
        "16112010,143005,2230500S",
        "1,2,2230500S,04310250W,1,359, ",
    };
    for (const char* body : bodies)
        t.AppendRecord('U', QString::fromLatin1(body), false);
    // The factor scales the recorded speed before it is rounded: 6.34 times 1.852 is 11.74, shown
    // as 11.7. A missing depth shows as a dash, but a record that cannot be read leaves every cell
    // after the number empty.
    const struct {
        double factor;
        const char* label;
        QStringList row[4];
    } cases[] = {
        {1.0, "nós",
         {{"1", "U", "16/11/2010", "14:30:05", "22°30.500' S", "043°10.250' W", "6.3 nós", "349° T", "Boia 3", "12.4 m"},
          {"2", "U", "16/11/2010", "14:30:05", "22°30.500' S", "043°10.250' W", "6.3 nós", "349° T", "Boia 3", "-"},
          {"3", "", "", "", "", "", "", "", "", ""},
          {"4", "U", "", "", "22°30.500' S", "043°10.250' W", "1.0 nós", "338° T", " ", "-"}}},
        {1.852, "km/h",
         {{"1", "U", "16/11/2010", "14:30:05", "22°30.500' S", "043°10.250' W", "11.7 km/h", "349° T", "Boia 3", "12.4 m"},
          {"2", "U", "16/11/2010", "14:30:05", "22°30.500' S", "043°10.250' W", "11.7 km/h", "349° T", "Boia 3", "-"},
          {"3", "", "", "", "", "", "", "", "", ""},
          {"4", "U", "", "", "22°30.500' S", "043°10.250' W", "1.9 km/h", "338° T", " ", "-"}}},
    };
    // Takes the row by value, so the table of cases stays as written.
    const auto shown = [](QStringList row) {
        for (QString& cell : row)
            cell = DisplayDecimalPoint(cell);
        return row;
    };
    for (const auto& c : cases) {
        Settings.SpeedFactor = c.factor;
        Settings.SpeedUnitLabel = c.label;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(TrackPointRow(t, i), shown(c.row[i])) << c.label << " " << i;
    }
    EXPECT_EQ(TrackPointRow(t, 4)[0], QStringLiteral("5")); // beyond the records: the number alone
    EXPECT_EQ(TrackPointRow(t, 4)[1], QString());
    const ListPrintGrid grid = TrackPointsGrid(t);
    // The header row and one row for each of the four records, the unreadable one included.
    ASSERT_EQ(grid.rows.size(), 5);
    EXPECT_EQ(grid.rows[0], TrackPointHeaders());
    EXPECT_EQ(grid.rows[0].size(), 10);
}
