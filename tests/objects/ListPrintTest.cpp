// The printed lists read back from their PDF with pdftotext: pages, bands,
// the columns each form prints, the title query and the copies.
#include "HakefjordTracks.h"
#include "MessagesDouble.h"
#include "ObjectsFixture.h"
#include "objects/ListPrintForms.h"
#include "objects/TrackPointRows.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Prints through print into a fresh PDF; the file's text (pages ended by a
// form feed), or a null text when no file was written.
QString PrintedText(const QTemporaryDir& folder, const QString& name, int copies,
                    const std::function<bool(const ReportTarget&)>& print, bool* printed = nullptr)
{
    // The folder is shared by a whole test, so each call needs its own name: a PDF left by an
    // earlier call would otherwise be read as this call's result.
    const QString path = folder.filePath(name + QStringLiteral(".pdf"));
    bool done = false;
    {
        // The inner block ends the writer's life before the file is looked for, so pdftotext reads
        // a finished PDF. QPdfWriter opens its file only when painting begins on it, which is how
        // a form that prints nothing leaves no file.
        QPdfWriter writer(path);
        ReportTarget target;
        target.device = &writer;
        target.copies = copies;
        done = print(target);
    }
    // Handed out before the early return below, so the cancelled and empty cases get the form's
    // answer too.
    if (printed)
        *printed = done;
    // Null, not merely empty, means that nothing was painted; the tests ask isNull() for it.
    if (!QFile::exists(path))
        return QString();
    QProcess reader;
    // -layout keeps the cells of a printed row on one text line, which the line-end and last-line
    // checks rely on. The final "-" sends the text to standard output.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A missing program, a run over one minute and a non-zero exit code all end here. The marker
    // text is not null, so a failed reader cannot pass for a report that was never printed, and
    // Pages() gives 0 for it.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(reader.readAllStandardOutput());
}

int Pages(const QString& text)
{
    // pdftotext closes each page, the last one included, with a form feed, so "a\fb\f" counts as 2
    // pages.
    return static_cast<int>(text.count(QLatin1Char('\f')));
}

bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A grid of `rows` data rows whose cells name their place: "r1c0", "r1c1", ...
ListPrintGrid MarkedGrid(int columns, int rows)
{
    // Row 0 holds the headers and is made even when rows is 0, so MarkedGrid(5, 0) gives the
    // single row h0 to h4 and MarkedGrid(10, 3) gives four rows. Data rows count from 1 and
    // columns from 0.
    ListPrintGrid grid;
    for (int r = 0; r <= rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(r == 0 ? QStringLiteral("h%1").arg(c) : QStringLiteral("r%1c%2").arg(r).arg(c));
        grid.rows.append(row);
    }
    return grid;
}

} // namespace

TEST(ListPrint, HakefjordTrackPointsOnFourPagesWithoutDepth)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "no pdftotext (scripts/setup installs poppler-utils)";
    DefaultObjectSettings settings;
    Settings.SpeedFactor = 1.0;
    // The unit label doubles as a row marker: each printed speed carries it once, so counting it
    // in the text counts the rows.
    Settings.SpeedUnitLabel = "nós";
    Settings.CourseRefLabel = "T";
    QTemporaryDir folder;
    const std::unique_ptr<Track> track = RecordHakefjord(folder, 10);
    if (!track)
        GTEST_SKIP() << "Hakefjord.log absent";
    ASSERT_EQ(track->RecordCount(), 132);
    const ListPrintGrid grid = TrackPointsGrid(*track);
    // One header row and 132 points; data row r is therefore grid.rows[r], counted from 1.
    ASSERT_EQ(grid.rows.size(), 133);
    // The depth has to be in the grid for its absence from the text to prove anything. The track
    // form stops at column 8, one short of it.
    ASSERT_EQ(grid.rows[1][9], DisplayDecimalPoint(QStringLiteral("0.0 m"))); // the recorder's depth, never printed
    MessagesDouble messages;
    // The typed title differs from the name handed to Print, so the checks can tell the proposal
    // in the query from the title that gets printed.
    messages.QueueInput(true, QStringLiteral("Hakefjord T10"));
    TTrackPrintDlg form;
    const QString text = PrintedText(folder, QStringLiteral("t10"), 1, [&](const ReportTarget& target) {
        return form.Print(&grid, QStringLiteral("Hakefjord10"), target);
    });
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("Título"));
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Entre com um título para o relatório"));
    EXPECT_EQ(messages.Questions()[0].proposed, QStringLiteral("Hakefjord10"));
    EXPECT_EQ(Pages(text), 4);
    EXPECT_EQ(text.count(QStringLiteral("Hakefjord T10")), 1); // the title band opens the first page only
    EXPECT_FALSE(text.contains(QStringLiteral("VELMORA - Rastro")));
    // These are exact counts, so a title or a cell containing one of the words would push it above
    // 4.
    for (const char* header : {"Data", "Hora", "Latitude", "Longitude", "Veloc.", "Rumo", "Info"})
        EXPECT_EQ(text.count(QString::fromUtf8(header)), 4) << header; // on every page
    EXPECT_FALSE(text.contains(QStringLiteral("Profundidade")));
    // Depth would be the last column of a line, so a line ending in " m" would give away a depth
    // of any size, not just the 0.0 looked for next.
    EXPECT_FALSE(text.contains(QStringLiteral(" m\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("0.0 m")));
    // The speed unit comes exactly once a row. The degree sign has only a lower bound because
    // coordinates and course may both carry it.
    EXPECT_EQ(text.count(QStringLiteral("nós")), 132);
    EXPECT_GE(text.count(QStringLiteral("°")), 132);
    // every row once, in order, and the page numbers 1 to 4
    qsizetype at = 0;
    // Each search starts behind the previous hit, so rows out of order fail, and two points with
    // the same time still need two occurrences.
    for (int r = 1; r <= 132; ++r) {
        const QString time = grid.rows[r][3];
        const qsizetype found = text.indexOf(time, at);
        ASSERT_GE(found, 0) << r << " " << time.toStdString();
        at = found + time.size();
    }
    // The form feed after page 4 leaves a fifth, empty piece, which the loop leaves out. On the
    // others the last line with text must be the page number.
    const QStringList pages = text.split(QLatin1Char('\f'));
    for (int page = 0; page < 4; ++page)
        EXPECT_EQ(pages[page].trimmed().split(QLatin1Char('\n')).last().trimmed(), QString::number(page + 1));

    // two copies: the whole report twice
    messages.QueueInput(true, QString());
    // The empty title accepted for this run brings back the form's own title, which is then
    // counted once a copy. The query is answered once for both copies.
    const QString twice = PrintedText(folder, QStringLiteral("t10x2"), 2, [&](const ReportTarget& target) {
        return form.Print(&grid, QStringLiteral("Hakefjord10"), target);
    });
    EXPECT_EQ(Pages(twice), 8);
    EXPECT_EQ(twice.count(QStringLiteral("VELMORA - Rastro")), 2);
    // Two copies of 132 rows make 264, and two of 4 pages make the 8 above.
    EXPECT_EQ(twice.count(QStringLiteral("nós")), 264);
}

// Covers the four ways the query can go: cancelled, answered with blanks, answered with nothing,
// and never asked because there is no grid.
TEST(ListPrint, TitleQueryDecidesTheTitleOrPrintsNothing)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "no pdftotext (scripts/setup installs poppler-utils)";
    DefaultObjectSettings settings;
    QTemporaryDir folder;
    const ListPrintGrid grid = MarkedGrid(10, 3);
    MessagesDouble messages;
    TTrackPrintDlg form;
    const auto print = [&](const ReportTarget& target) { return form.Print(&grid, QStringLiteral("meu rastro"), target); };

    // cancelled: no query answered yes, no file at all
    messages.QueueInput(false);
    // Starts as true so that the false expected below can only come from Print's return value.
    bool printed = true;
    EXPECT_TRUE(PrintedText(folder, QStringLiteral("cancelled"), 1, print, &printed).isNull());
    EXPECT_FALSE(printed);

    // the query proposes the track's name
    messages.Clear();
    // Only an empty answer falls back to the form's title; three blanks are kept as they are and
    // nothing trims them to empty.
    messages.QueueInput(true, QStringLiteral("   "));
    const QString blanks = PrintedText(folder, QStringLiteral("blanks"), 1, print, &printed);
    EXPECT_TRUE(printed);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_FALSE(blanks.contains(QStringLiteral("VELMORA - Rastro"))); // blanks are a title
    EXPECT_EQ(Pages(blanks), 1);

    messages.QueueInput(true, QString());
    EXPECT_TRUE(PrintedText(folder, QStringLiteral("empty"), 1, print).contains(QStringLiteral("VELMORA - Rastro")));

    // no grid: no question, nothing printed
    messages.Clear();
    // The missing grid is noticed before the query, so no answer is queued here and the list of
    // questions must stay empty.
    EXPECT_TRUE(PrintedText(folder, QStringLiteral("nogrid"), 1, [&](const ReportTarget& target) {
                    return form.Print(nullptr, QStringLiteral("x"), target);
                }).isNull());
    EXPECT_TRUE(messages.Questions().isEmpty());
}

TEST(ListPrint, EachFormPrintsItsColumnsUnderItsHeaders)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "no pdftotext (scripts/setup installs poppler-utils)";
    DefaultObjectSettings settings;
    // The start lines below are expected in degrees and minutes with three decimals, so the
    // coordinate format is fixed here.
    Settings.CoordinateFormat = 0;
    QTemporaryDir folder;
    // Eleven columns, 0 to 10, are as many as the widest form prints, so a narrower form has cells
    // it must leave out.
    const ListPrintGrid grid = MarkedGrid(11, 2);
    ListPrintStart start;
    // South and west are negative: 22 + 30.5 / 60 degrees south prints as 22°30.500' S, and 43 +
    // 10.25 / 60 west as 043°10.250' W. The time 14:05 prints as 02:05 PM.
    start.latitude = -(22 + 30.5 / 60);
    start.longitude = -(43 + 10.25 / 60);
    start.time = QDateTime(QDate(2026, 12, 12), QTime(14, 5));
    // One row a form: how to print it, the title used when the query is left empty, headers to
    // look for, the grid columns it prints and whether a start line belongs to it. The header list
    // need not be complete: the route form prints eleven columns and nine headers are listed.
    const struct {
        const char* name;
        std::function<bool(const ReportTarget&)> print;
        const char* title;
        QStringList headers;
        // Both ends are included and count grid columns, so 1 to 4 for the icons means that column
        // 0 is skipped.
        int first, last;
        bool startLine;
    } cases[] = {
        {"waypoints", [&](const ReportTarget& t) { return TWaypointsListPrintDlg().Print(&grid, start, t); },
         "VELMORA - Waypoints", {"Nome *", "BRG", "DTG", "TTG *", "Veloc *", "ETA", "Latitude *", "Longitude *", "Raio *"},
         1, 9, true},
        {"route", [&](const ReportTarget& t) { return TRouteEditPrintDlg().Print(&grid, start, QString(), t); },
         "VELMORA - Rota", {"N", "Waypoints", "DTG", "BRG", "TTG *", "Veloc *", "TDTG", "ETE", "ETA"}, 0, 10, true},
        {"track", [&](const ReportTarget& t) { return TTrackPrintDlg().Print(&grid, QString(), t); },
         "VELMORA - Rastro", {"N", "T", "Data", "Hora", "Latitude", "Longitude", "Veloc.", "Rumo", "Info"}, 0, 8,
         false},
        {"icons", [&](const ReportTarget& t) { return TIconeListPrintDlg().Print(&grid, t); }, "VELMORA - Ícones",
         {"Latitude *", "Longitude *", "Título *", "Conteúdo *"}, 1, 4, false},
    };
    MessagesDouble messages;
    for (const auto& c : cases) {
        // Questions add up across runs, so they are cleared to let each form be checked for
        // exactly one.
        messages.Clear();
        messages.QueueInput(true, QString());
        const QString text = PrintedText(folder, QString::fromUtf8(c.name), 1, c.print);
        ASSERT_EQ(messages.Questions().size(), 1) << c.name;
        EXPECT_TRUE(messages.Questions()[0].proposed.isEmpty()) << c.name; // no name handed
        EXPECT_EQ(Pages(text), 1) << c.name;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.name;
        for (const QString& header : c.headers)
            EXPECT_TRUE(text.contains(header)) << c.name << " " << header.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("h0"))) << c.name; // the grid's header row is no data
        // The check works both ways. For the icons, r1c4 must be in the text while r1c0 and r1c5
        // must not.
        for (int r = 1; r <= 2; ++r)
            for (int col = 0; col < 11; ++col)
                EXPECT_EQ(text.contains(QStringLiteral("r%1c%2").arg(r).arg(col)), col >= c.first && col <= c.last)
                    << c.name << " r" << r << "c" << col;
        EXPECT_EQ(text.contains(QStringLiteral("Início:")), c.startLine) << c.name;
        // In the pattern " +" takes one or more blanks, and each dot matches any character, so a
        // decimal comma passes as well.
        if (c.startLine) {
            // pdftotext's layout gives the four blanks as it likes
            EXPECT_TRUE(text.contains(QRegularExpression(
                QStringLiteral("Início: +22°30.500' S - 043°10.250' W +12/12/2026 sáb 02:05 PM"))))
                << c.name << text.toStdString();
        }
    }
    // the route's start line exactly, under the route's name as the title
    messages.QueueInput(true, QStringLiteral("Rota 1"));
    // The form is kept in a variable because its Report() is read after printing. There the start
    // text still has its exact four blanks, which the PDF text cannot show.
    TRouteEditPrintDlg route;
    PrintedText(folder, QStringLiteral("routename"), 1,
                [&](const ReportTarget& t) { return route.Print(&grid, start, QStringLiteral("Rota 1"), t); });
    EXPECT_EQ(messages.Questions().last().proposed, QStringLiteral("Rota 1"));
    EXPECT_EQ(route.Report().title, QStringLiteral("Rota 1"));
    EXPECT_EQ(route.Report().startText, DisplayDecimalPoint(QStringLiteral("22°30.500' S - 043°10.250' W    12/12/2026 sáb 02:05 PM")));
}

TEST(ListPrint, HeaderOnlyGridPrintsTitleAndHeadersAndAnEmptyOneNothing)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "no pdftotext (scripts/setup installs poppler-utils)";
    DefaultObjectSettings settings;
    QTemporaryDir folder;
    MessagesDouble messages;
    // Just the row h0 to h4, without data. The page still comes out, with headers taken from the
    // form and not from this row.
    const ListPrintGrid headerOnly = MarkedGrid(5, 0);
    messages.QueueInput(true, QString());
    const QString text = PrintedText(folder, QStringLiteral("header"), 1, [&](const ReportTarget& t) {
        return TIconeListPrintDlg().Print(&headerOnly, t);
    });
    EXPECT_EQ(Pages(text), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("VELMORA - Ícones")));
    EXPECT_TRUE(text.contains(QStringLiteral("Conteúdo *")));
    EXPECT_FALSE(text.contains(QStringLiteral("h1")));

    // Without even a header row nothing is painted, so Print returns false and no file appears,
    // although a title answer is waiting.
    const ListPrintGrid empty;
    messages.QueueInput(true, QString());
    bool printed = true;
    EXPECT_TRUE(PrintedText(folder, QStringLiteral("empty"), 1, [&](const ReportTarget& t) {
                    return TIconeListPrintDlg().Print(&empty, t);
                }, &printed).isNull());
    EXPECT_FALSE(printed);
}
