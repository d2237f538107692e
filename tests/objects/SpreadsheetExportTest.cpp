// The waypoint spreadsheet: rows, the template reader, and the export read
// back by an independent workbook reader.
#include "KilledSaves.h"
#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "WorkbookReadBack.h"
#include "objects/RaymarineExport.h"
#include "objects/SpreadsheetRows.h"
#include "objects/XlsxTemplate.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::ReadBackSheet;

namespace {

// The tests drive the waypoint export from its smallest parts up to the window. Plain tests check
// degree splitting, row building, cell references and the workbook reader on values alone. The
// SpreadsheetExport fixture then sets up a temporary program folder holding the template, fills
// the global WaypointList, runs RaymarineExport and compares cells read back from the written
// file. Message and window doubles record what the user would have been told. The last test goes
// through the controls of TRaymarineForm, with a lambda in place of the file chooser.
void WriteBytesTo(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT leaves only this helper, not the calling test, so a file that cannot be opened is
    // reported as a failure here while the caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A missing file and an empty one both come back as an empty array, so a comparison with
    // non-empty bytes fails for either.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct MinutesCase {
    double degrees;
    QChar separator;
    const char* whole;
    const char* minutes;
};

TEST(SpreadsheetRows, DegreesRoundBeforeTheyAreSplit)
{
    // The last two rows sit on either side of half a thousandth of a minute: 0.0000083° is
    // 0.000498' and falls to 0, 0.0000084° is 0.000504' and rises to 0.001. Negative input gives
    // unsigned degrees, since the hemisphere has a column of its own.
    const MinutesCase cases[] = {
        {-22.5, QLatin1Char(','), "22", "30,000"},
        {-22.9999995, QLatin1Char(','), "23", "0,000"},
        {22.99999, QLatin1Char('.'), "22", "59.999"},
        {22.9999991, QLatin1Char('.'), "23", "0.000"},
        {0.0, QLatin1Char('.'), "0", "0.000"},
        {43.0166667, QLatin1Char('.'), "43", "1.000"},
        {-179.99999999, QLatin1Char('.'), "180", "0.000"},
        {5.0000083, QLatin1Char(','), "5", "0,000"},
        {5.0000084, QLatin1Char(','), "5", "0,001"},
    };
    for (const MinutesCase& c : cases) {
        const DegreesMinutes split = SplitDegrees(c.degrees);
        EXPECT_EQ(QString::number(split.degrees), QString::fromLatin1(c.whole)) << c.degrees;
        EXPECT_EQ(MinutesText(split, c.separator), QString::fromLatin1(c.minutes)) << c.degrees;
    }
}

TEST(SpreadsheetRows, OnlyCommaOrPointSeparatesTheMinutes)
{
    // The whole text has to be a single comma to give a comma. Two commas, a blank or an empty
    // text fall back to the point, so looking at the first character alone would not pass.
    const std::pair<const char*, char> cases[] = {{",", ','}, {".", '.'}, {"", '.'}, {";", '.'}, {",,", '.'}, {" ", '.'}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SpreadsheetSeparator(QString::fromLatin1(text)), QLatin1Char(expected)) << text;
}

TEST(SpreadsheetRows, RowColumnsNamesAndCuts)
{
    SpreadsheetWaypoint w;
    // The name is longer than the 16 characters the cell keeps. The cut falls right after "ã" and
    // counts characters: the same text takes 18 bytes in UTF-8, so a cut by bytes would give a
    // shorter name.
    w.name = QStringLiteral("Laje da Conceição do Norte");
    w.comment = QString(40, QLatin1Char('c'));
    w.latitude = -22.5;
    w.longitude = 43.25;
    // 7 March tells month and day apart: the cell must read 03/07/24, month first. The
    // single-digit 5 and 9 show that the time is padded to two digits.
    w.timeDays = DateTimeToDays(QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
    SpreadsheetRowOptions options;
    options.group = QStringLiteral("Grupo A");
    options.separator = QLatin1Char(',');

    SpreadsheetRow row = BuildSpreadsheetRow(w, 3, options);
    // Cell 12 is empty although the waypoint has a comment, because options.comments is still off.
    // The waypoint number 3 leaves no trace either, as it counts only with numberedNames.
    const QString expected[kSpreadsheetColumns] = {
        QStringLiteral("Laje da Conceiçã"), "X", "22", "30,000", "S", "43", "15,000", "E", "", "",
        "14:05:09", "03/07/24", "", "Grupo A"};
    for (int i = 0; i < kSpreadsheetColumns; ++i)
        EXPECT_EQ(row.cells[i], expected[i]) << "column " << i;

    // With both options on, the number passed in replaces the name, and the comment of 40
    // characters is cut to 32.
    options.numberedNames = true;
    options.comments = true;
    row = BuildSpreadsheetRow(w, 12, options);
    EXPECT_EQ(row.cells[0], QStringLiteral("Waypoint 12"));
    EXPECT_EQ(row.cells[12], QString(32, QLatin1Char('c')));
}

TEST(WorkbookTemplate, CellReferences)
{
    struct Case {
        const char* text;
        bool ok;
        int row, column;
    };
    // Rows count from 1 and columns from 0. Letters are read as base 26 without a zero: AA is
    // 1*26+1 = 27, so column 26, and XFD is 24*676+6*26+4 = 16384, so column 16383. XFE and row
    // 1048577 lie one past the sheet's limits and are refused, as are lower case and a missing
    // part.
    const Case cases[] = {{"A1", true, 1, 0},      {"N2", true, 2, 13},       {"AA10", true, 10, 26},
                          {"XFD1048576", true, 1048576, 16383}, {"XFE1", false, 0, 0},
                          {"A1048577", false, 0, 0}, {"A0", false, 0, 0},     {"1A", false, 0, 0},
                          {"a1", false, 0, 0},     {"A", false, 0, 0},        {"", false, 0, 0}};
    for (const Case& c : cases) {
        int row = 0, column = 0;
        EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.text), row, column), c.ok) << c.text;
        // Row and column are compared only after a successful parse, so this test promises nothing
        // about their values after a refusal.
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
        }
    }
}

TEST(WorkbookTemplate, ReadsTheShippedTemplateAndRefusesOthers)
{
    const QString shipped = testsupport::SourceDir() + "/resources/export/RaymarineExportTemplate.xlsx";
    SheetCells cells;
    ASSERT_EQ(ReadWorkbookSheetFile(shipped, "Waypoints", cells), WorkbookRead::Ok);
    EXPECT_EQ(cells.at({1, 0}), "Name");
    EXPECT_EQ(cells.at({1, 13}), "Group");
    EXPECT_EQ(cells.at({2, 0}), "Waypoint 1");
    // Sheet names are matched with their case, so a workbook that reads well still answers NoSheet
    // for "waypoints".
    EXPECT_EQ(ReadWorkbookSheetFile(shipped, "waypoints", cells), WorkbookRead::NoSheet);

    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // A zip archive keeps its directory at the end, so the first half of a workbook has lost it
    // and cannot be opened as one.
    EXPECT_EQ(ReadWorkbookSheet(bytes.left(bytes.size() / 2), "Waypoints", cells), WorkbookRead::NotAWorkbook);
    EXPECT_EQ(ReadWorkbookSheet("not a zip at all", "Waypoints", cells), WorkbookRead::NotAWorkbook);
    // The first read filled this map, so finding it empty shows that a refused read does not leave
    // an earlier sheet's cells behind.
    EXPECT_TRUE(cells.empty());
    EXPECT_EQ(ReadWorkbookSheetFile("/nonexistent/t.xlsx", "Waypoints", cells), WorkbookRead::NotAWorkbook);
}

TEST(WorkbookTemplate, ReadsWhatOurWriterWrites)
{
    // The writer stores texts as shared strings: the reader must resolve them.
    SpreadsheetRow row;
    row.cells[0] = QStringLiteral("Pedra ≈ 2 m");
    row.cells[13] = QStringLiteral("=1+2");
    // The first argument gives cells by position and the second the waypoint rows, which start at
    // sheet row 2. The sample at {2, 0} is there to be replaced.
    const QByteArray bytes = BuildWaypointWorkbook({{{1, 0}, "Name"}, {{2, 0}, "sample"}}, {row, row});
    ASSERT_FALSE(bytes.isEmpty());
    SheetCells cells;
    ASSERT_EQ(ReadWorkbookSheet(bytes, "Waypoints", cells), WorkbookRead::Ok);
    EXPECT_EQ(cells.at({1, 0}), "Name");
    EXPECT_EQ(cells.at({2, 0}), QStringLiteral("Pedra ≈ 2 m")); // the sample row gave way
    EXPECT_EQ(cells.at({3, 13}), "=1+2");
    // One heading cell plus two rows with two filled cells each make 5, so empty cells of a row
    // are not written at all.
    EXPECT_EQ(cells.size(), 5u);
}

class SpreadsheetExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // WaypointList is global and outlives a test, so it is emptied before as well as after
        // each one.
        testsupport::EmptyObjectLists();
        ASSERT_TRUE(home_.isValid());
        SetAppDir(home_.path());
        // The folder has to exist before the copy, because QFile::copy creates no folders. Its
        // path depends on the program folder, hence SetAppDir comes first.
        ASSERT_TRUE(QDir().mkpath(RaymarineExportFolder()));
        ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + "/resources/export/RaymarineExportTemplate.xlsx",
                                RaymarineTemplatePath()));
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        // TearDown runs before the members are destroyed, so the program folder is unset before
        // home_ deletes the directory it named.
        SetAppDir(QString());
    }
    WayPoint* Add(double lat, double lon, const QString& name, const QString& comment = {})
    {
        auto* w = new WayPoint(lat, lon, 0, name);
        w->SetComment(comment);
        // The time is two seconds before a new year, so a slip upwards in the conversion from days
        // would change the date cell as well as the time cell.
        w->SetTime(DateTimeToDays(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58))));
        WaypointList.Append(w);
        return w;
    }
    ReadBackSheet ReadBack(const QString& path)
    {
        ReadBackSheet cells;
        QString error;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
        // failed read the test goes on with whatever cells were filled.
        EXPECT_TRUE(testsupport::ReadBackWorkbook(path, "Waypoints", cells, error)) << error.toStdString();
        return cells;
    }

    QTemporaryDir home_;
    MessagesDouble messages_;
    MessageWindowDouble windows_;
};

TEST_F(SpreadsheetExport, RowsReadBackAsTextsWithTheHeadingKept)
{
    // The users' locale writes numbers with a comma; the workbook's own XML must not.
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    Add(-22.5, -43.5, "Ilha Rasa", "farol");
    // A name that looks like a formula must arrive as plain text. The latitude rounds up to 23 and
    // 0,000, and longitude 0 counts as east.
    Add(-22.9999995, 0.0, "=SUM(A1:A9)", "");
    RaymarineExport form;
    form.Fill(WaypointList);
    form.separatorText = ",";
    form.comments = true;
    ASSERT_EQ(form.Export(), 2);

    const ReadBackSheet cells = ReadBack(form.outputPath);
    ASSERT_FALSE(cells.empty());
    // Type "s" marks a shared string. Asking it of each cell proves that degrees, minutes and
    // dates are stored as texts too, so a spreadsheet program has no number or formula to
    // reinterpret.
    for (const auto& [at, cell] : cells)
        EXPECT_EQ(cell.type, "s") << "row " << at.first << " column " << at.second;
    EXPECT_EQ(cells.at({1, 0}).value, "Name");
    const char* second[] = {"Ilha Rasa", "X", "22", "30,000", "S", "43", "30,000", "W"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cells.at({2, i}).value, second[i]) << i;
    EXPECT_EQ(cells.at({2, 10}).value, "23:59:58");
    EXPECT_EQ(cells.at({2, 11}).value, "12/31/25");
    EXPECT_EQ(cells.at({2, 12}).value, "farol");
    EXPECT_EQ(cells.at({2, 13}).value, "My Waypoints");
    EXPECT_EQ(cells.at({3, 0}).value, "=SUM(A1:A9)");
    EXPECT_EQ(cells.at({3, 2}).value, "23");
    EXPECT_EQ(cells.at({3, 3}).value, "0,000");
    EXPECT_EQ(cells.at({3, 7}).value, "E");
    EXPECT_FALSE(cells.contains({3, 12})); // no comment, no cell
    EXPECT_FALSE(cells.contains({4, 0}));

    ASSERT_FALSE(windows_.Windows().empty());
    EXPECT_EQ(windows_.Windows().back()->lines,
              (QStringList{"2 wpt(s).", "", form.outputPath}));
    EXPECT_EQ(messages_.Questions().back().text, LoadStr(6742));
}

TEST_F(SpreadsheetExport, NothingTickedLeavesOnlyTheHeading)
{
    Add(-10, -20, "A");
    RaymarineExport form;
    form.Fill(WaypointList);
    form.TickAll(false);
    // 0 is a successful export of no rows and differs from the -1 of a refusal: the file is still
    // written. The template has a sample in row 2, so finding row 1 alone shows the sample was
    // taken out.
    ASSERT_EQ(form.Export(), 0);
    const ReadBackSheet cells = ReadBack(form.outputPath);
    for (const auto& [at, cell] : cells)
        EXPECT_EQ(at.first, 1) << "column " << at.second << ": " << cell.value.toStdString();
}

TEST_F(SpreadsheetExport, TicksStayWithTheirWaypoints)
{
    Add(1, 1, "first");
    WayPoint* second = Add(2, 2, "second");
    Add(3, 3, "third");
    RaymarineExport form;
    form.Fill(WaypointList);
    form.TickAll(false);
    // The ticked entries are "second" and "third", by their positions when the window was filled.
    form.Entries()[1].ticked = true;
    form.Entries()[2].ticked = true;
    // A waypoint arrives at the head of the list and the third goes, while the window is open.
    WaypointList.InsertAt(0, new WayPoint(9, 9, 0, "arrived"));
    // After the insertion the list is arrived, first, second, third, so index 3 is "third". Ticks
    // kept by position would now export "first" and "second"; kept by waypoint, they leave
    // "second" alone and skip the deleted one.
    WaypointList.DeleteAt(3);
    ASSERT_EQ(form.Export(), 1);
    const ReadBackSheet cells = ReadBack(form.outputPath);
    EXPECT_EQ(cells.at({2, 0}).value, second->GetName());
    EXPECT_FALSE(cells.contains({3, 0}));
}

TEST_F(SpreadsheetExport, RefusalsSayWhyAndTouchNothing)
{
    const QString out = RaymarineDefaultOutputPath();
    // These bytes stand where the default export would write, so any change to them betrays a
    // refused export that touched its output.
    WriteBytesTo(out, "old");
    struct Case {
        const char* what;
        // The step runs after the form is filled and just before Export, so it can spoil the disk
        // or the form's own fields.
        std::function<void(RaymarineExport&)> arrange;
        int message;
    };
    const Case cases[] = {
        {"no waypoints", [](RaymarineExport&) {}, 6746},
        {"template missing",
         [](RaymarineExport&) { QFile::remove(RaymarineTemplatePath()); }, 6743},
        {"template without sample",
         [](RaymarineExport&) {
             QFile::remove(RaymarineTemplatePath());
             SpreadsheetRow row;
             row.cells[0] = "Nome";
             WriteBytesTo(RaymarineTemplatePath(), BuildWaypointWorkbook({}, {row}));
         },
         6744},
        {"template not a workbook", [](RaymarineExport&) { WriteBytesTo(RaymarineTemplatePath(), "PK"); }, 6744},
        {"output folder missing",
         [](RaymarineExport& f) { f.outputPath = RaymarineExportFolder() + "none/out.xlsx"; }, 6745},
    };
    const QByteArray shipped = ReadAll(RaymarineTemplatePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::EmptyObjectLists();
        // Several cases remove or overwrite the template, so each round starts by putting back the
        // bytes read before the loop.
        WriteBytesTo(RaymarineTemplatePath(), shipped);
        if (std::string(c.what) != "no waypoints")
            Add(-1, -1, "W");
        RaymarineExport form;
        form.Fill(WaypointList);
        c.arrange(form);
        const int before = static_cast<int>(messages_.Questions().size());
        EXPECT_EQ(form.Export(), -1);
        // Messages pile up over the rounds, so the count is taken relative to the one before: each
        // refusal raises exactly one.
        ASSERT_EQ(static_cast<int>(messages_.Questions().size()), before + 1);
        EXPECT_TRUE(messages_.Questions().back().text.startsWith(LoadStr(c.message)))
            << messages_.Questions().back().text.toStdString();
        EXPECT_EQ(ReadAll(out), "old");
    }
}

TEST_F(SpreadsheetExport, KilledSaveLeavesOldOrNewWorkbook)
{
    SpreadsheetRow a, b;
    a.cells[0] = "old";
    b.cells[0] = "new";
    const QByteArray oldBytes = BuildWaypointWorkbook({}, {a});
    // Three rows against one make the two workbooks differ in content, so a file mixed from both
    // matches neither of the byte arrays.
    const QByteArray newBytes = BuildWaypointWorkbook({}, {b, b, b});
    const QString out = RaymarineDefaultOutputPath();
    // The old workbook has to be in place before the first killed save, or there would be nothing
    // to fall back to.
    ASSERT_TRUE(WriteFileDurably(out, oldBytes));
    testsupport::ExpectKilledSavesLeaveOldOrNew(
        out, [&] { WriteFileDurably(out, newBytes); }, [&] { WriteFileDurably(out, oldBytes); }, oldBytes,
        newBytes, 8, 1000, 20000, 29);
}

} // namespace

#include "objects/ui/TRaymarineForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

TEST_F(SpreadsheetExport, WindowTicksOptionsAndOtherFile)
{
    Add(-22.5, -43.5, "Ilha Rasa", "farol");
    Add(-23.0, -44.0, "Abraão", "vila");
    const QString other = RaymarineExportFolder() + "outro.xlsx";
    // The lambda takes the place of the file chooser: it checks the folder and filter the window
    // proposes and answers with another path, which must then show in Memo1 and receive the
    // export.
    TRaymarineForm form(nullptr, [&](QWidget*, const QString& folder, const QString&, const QString& filter,
                                     const QString& extension) {
        EXPECT_EQ(folder, RaymarineExportFolder());
        EXPECT_EQ(filter, "XLSX (*.xlsx)");
        EXPECT_EQ(extension, "xlsx");
        return other;
    });
    EXPECT_EQ(form.windowTitle(), "Exporta para XLS");
    form.FormShow();
    ASSERT_EQ(form.CheckListBox1->count(), 2);
    EXPECT_EQ(form.Memo1->text(), RaymarineDefaultOutputPath());
    // Button2 clears the ticks set by FormShow, so the item checked next is the only one exported.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    form.CheckListBox1->item(1)->setCheckState(Qt::Checked);
    form.CheckBox1->setChecked(true);
    form.CheckBox3->setChecked(true);
    form.ComboBox1->setEditText("Ilha Grande");
    QTest::mouseClick(form.Button3, Qt::LeftButton);
    EXPECT_EQ(form.Memo1->text(), other);
    QTest::mouseClick(form.Button4, Qt::LeftButton);

    const ReadBackSheet cells = ReadBack(other);
    // The exported waypoint is second in the list yet numbered 1: numbers follow the written rows,
    // not list positions.
    EXPECT_EQ(cells.at({2, 0}).value, "Waypoint 1");
    EXPECT_EQ(cells.at({2, 2}).value, "23");
    EXPECT_EQ(cells.at({2, 12}).value, "vila");
    EXPECT_EQ(cells.at({2, 13}).value, "Ilha Grande");
    EXPECT_FALSE(cells.contains({3, 0}));

    // showing again clears the numbered names and the path, keeps comments and group
    form.FormShow();
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_TRUE(form.CheckBox3->isChecked());
    EXPECT_EQ(form.ComboBox1->currentText(), "Ilha Grande");
    EXPECT_EQ(form.Memo1->text(), RaymarineDefaultOutputPath());
    // Button2 had unticked this item, so finding it checked shows that FormShow ticks the list
    // anew.
    EXPECT_EQ(form.CheckListBox1->item(0)->checkState(), Qt::Checked);
}

} // namespace
