#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <map>

#include "VectorFixture.h"
#include "charts/Atlas.h"
#include "charts/OpenChartList.h"
#include "charts/ui/TOpenChartDlg.h"
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include "charts/Dencmap.h"
#include "vector/S57cell.h"

namespace {

// reference/<cell>_layers_<which>.tsv: layer and feature count per line.
std::map<std::string, int> ReferenceCounts(const QString& file)
{
    std::map<std::string, int> counts;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.split('\t');
        if (line.startsWith('#') || cols.size() != 3 || cols[0] == "layer")
            continue;
        counts[cols[0].toStdString()] = cols[2].trimmed().toInt();
    }
    return counts;
}

// The cells (base files .000) anywhere under the folder: what a catalogue of
// it must hold.
int CellFileCount(const QString& root)
{
    int n = 0;
    for (QDirIterator it(root, {"*.000"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

QString CellPath(const QString& root, const QString& name)
{
    QDirIterator it(root, {name + ".000"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

} // namespace

class S57Catalogue : public VectorKernelFixture {};

// Every cell of the data folder, in path order, with its title, scale text,
// datums and bounds as its header gives them.
TEST_F(S57Catalogue, CellsOfTheDataFolder)
{
    VELMORA_REQUIRE_DATA(root, "s57");
    Start();
    ASSERT_TRUE(S57ReadCatalogue(root.toUtf8().constData()));
    ASSERT_EQ(S57CatalogueCount(), 1);
    const int cells = CellFileCount(root);
    ASSERT_EQ(S57CatalogueCellCount(0), cells);
    // the cells this test knows; any other cell of the folder is listed too
    const struct {
        const char* title;
        const char* scaleText;
        int scale;
        const char* vertical;
        const char* sounding;
    } expected[] = {
        {"US1AK90M - (OVERVIEW)", "1:1587870", 1587870, "(16)", "(12)"},
        {"AA400001 - (APPROACH)", "1:45000", 45000, "(17)", "ALAT"},
        {"AA400008 - (APPROACH)", "1:45000", 45000, "(17)", "ALAT"},
        {"AA500006 - (HARBOUR)", "1:22000", 22000, "ALAT", "(17)"},
    };
    S57CellEntry* us = nullptr;
    int known = 0;
    std::string previousPath;
    for (int i = 0; i < cells; ++i) {
        S57CatalogueRecord record;
        S57CellEntry* entry = nullptr;
        ASSERT_TRUE(S57GetCatalogueRecord(0, i, record));
        ASSERT_TRUE(S57GetCellEntry(0, i, entry));
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(entry->Path);
        EXPECT_LT(previousPath, entry->Path.view());  // in path order
        previousPath = entry->Path.view();
        EXPECT_EQ(record.CellIndex, i);
        EXPECT_TRUE(record.HeaderText.empty());   // until the header is read
        EXPECT_EQ(S57FindCell(entry->Path.c_str()), entry);
        ASSERT_TRUE(S57ReadCellHeader(entry->Path.c_str(), record));
        EXPECT_EQ(record.UsageBand, entry->UsageBand);
        // the chart made of the entry carries the cell's own scale
        DENCMap chart;
        ASSERT_TRUE(chart.LoadFromCellEntry(*entry));
        EXPECT_EQ(chart.GetScale(), entry->Scale);
        for (const auto& e : expected) {
            if (!(entry->Title == e.title))
                continue;
            ++known;
            EXPECT_EQ(entry->Scale, e.scale);
            EXPECT_EQ(record.HeaderText, e.scaleText);
            EXPECT_EQ(record.HorizontalDatumName, "WGS84");
            EXPECT_EQ(record.VerticalDatumName, e.vertical);
            EXPECT_EQ(record.SoundingDatumName, e.sounding);
            if (entry->Title.view().starts_with("US1AK90M"))
                us = entry;
        }
    }
    int knownFiles = 0;
    for (const char* name : {"US1AK90M", "AA400001", "AA400008", "AA500006"})
        knownFiles += CellPath(root, QLatin1String(name)).isEmpty() ? 0 : 1;
    EXPECT_EQ(known, knownFiles);
    ASSERT_NE(us, nullptr);
    EXPECT_NEAR(us->South, 64.95, 1e-7);
    EXPECT_NEAR(us->West, -178.99979, 1e-7);
    EXPECT_NEAR(us->North, 74.0, 1e-7);
    EXPECT_NEAR(us->East, -134.00015, 1e-7);
    S57CatalogueRecord record;
    EXPECT_FALSE(S57GetCatalogueRecord(0, cells, record));
    EXPECT_FALSE(S57GetCatalogueRecord(1, 0, record));
    EXPECT_EQ(S57CatalogueCellCount(-1), 0);

    // A rebuild finds the same cells: the entries stay, changed in place.
    const int entries = S57Kernel.CellList.Count();
    S57FreeCatalogues();
    ASSERT_TRUE(S57ReadCatalogue(root.toUtf8().constData()));
    EXPECT_EQ(S57Kernel.CellList.Count(), entries);
    S57CellEntry* again = nullptr;
    bool same = false;
    for (int i = 0; i < cells; ++i)
        same = same || (S57GetCellEntry(0, i, again) && again == us);
    EXPECT_TRUE(same);
}

// Layer counts equal GDAL's own tool's, with and without the updates.
TEST_F(S57Catalogue, LayerCountsMatchTheReference)
{
    VELMORA_REQUIRE_DATA(root, "s57");
    Start();
    QDirIterator it(root + "/reference", {"*_layers_updates_applied.tsv"}, QDir::Files);
    int checked = 0;
    while (it.hasNext()) {
        const QString tsv = it.next();
        const QString name = QFileInfo(tsv).fileName().section('_', 0, 0);
        const QString cell = CellPath(root, name);
        ASSERT_FALSE(cell.isEmpty()) << name.toStdString();
        for (const bool updates : {true, false}) {
            SCOPED_TRACE(name.toStdString() + (updates ? " updated" : " base"));
            std::string error;
            std::vector<std::string> notes;
            const auto read = S57Cell::Read(cell.toStdString(), error, notes, updates);
            ASSERT_TRUE(read) << error;
            const QString ref = updates ? tsv : QString(tsv).replace("updates_applied", "base_only");
            EXPECT_EQ(read->LayerCounts, ReferenceCounts(ref));
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// Update sets with a hole or of another edition, and files that are no cell.
class S57DamagedCells : public S57Catalogue {
protected:
    QString Copy(const QString& from, const QString& folder, const QString& name = QString())
    {
        QDir().mkpath(temp.filePath(folder));
        const QString to = QDir(temp.filePath(folder)).filePath(name.isEmpty() ? QFileInfo(from).fileName() : name);
        EXPECT_TRUE(QFile::copy(from, to));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    static int Count(const S57Cell& cell, const char* layer)
    {
        auto it = cell.LayerCounts.find(layer);
        return it == cell.LayerCounts.end() ? 0 : it->second;
    }
};

TEST_F(S57DamagedCells, UpdatesAfterAHoleAreLeftAndTold)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    Start();
    for (const char* ext : {"000", "001", "002", "004", "005", "006", "007", "008"})
        Copy(QDir(us).filePath(QStringLiteral("US1AK90M.") + ext), "gap");
    ASSERT_TRUE(S57ReadCatalogue(temp.filePath("gap").toUtf8().constData()));
    ASSERT_EQ(S57CatalogueCellCount(0), 1);
    const auto cell = S57Kernel.Cell(temp.filePath("gap/US1AK90M.000").toStdString());
    ASSERT_TRUE(cell);
    EXPECT_EQ(Count(*cell, "LIGHTS"), 36);
    EXPECT_EQ(Count(*cell, "OBSTRN"), 88);
    EXPECT_EQ(cell->Header.UpdatesApplied, 2);
    EXPECT_EQ(LogLines("update 3 missing").size(), 1) << Log().toStdString();
}

TEST_F(S57DamagedCells, AnUpdateOfAnotherEditionLeavesTheBase)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    Start();
    Copy(QDir(us).filePath("US1AK90M.000"), "old");
    const QString update = Copy(QDir(us).filePath("US1AK90M.001"), "old");
    QFile f(update);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const QByteArray edition9("US1AK90M.001\x1f" "9\x1f");
    const qsizetype at = bytes.indexOf(edition9);
    ASSERT_GE(at, 0);
    bytes.replace(at, edition9.size(), QByteArray("US1AK90M.001\x1f" "8\x1f"));
    f.seek(0);
    f.write(bytes);
    f.close();
    ASSERT_TRUE(S57ReadCatalogue(temp.filePath("old").toUtf8().constData()));
    ASSERT_EQ(S57CatalogueCellCount(0), 1);
    const auto cell = S57Kernel.Cell(temp.filePath("old/US1AK90M.000").toStdString());
    ASSERT_TRUE(cell);
    EXPECT_EQ(Count(*cell, "LIGHTS"), 36);
    EXPECT_EQ(cell->Header.UpdatesApplied, 0);
    EXPECT_EQ(LogLines("base only").size(), 1) << Log().toStdString();
}

// Cut, scrambled and enciphered files: one log line each, "...FAILED!" in the
// progress window, no entry; the good cell beside them still enters.
TEST_F(S57DamagedCells, FilesThatAreNoCellMakeNoEntry)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    VELMORA_REQUIRE_DATA(aa, "s57/s58/AA500006/ENC_ROOT");
    Start();
    QFile base(QDir(us).filePath("US1AK90M.000"));
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QByteArray whole = base.readAll();
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(temp.filePath("bad"));
        QFile f(temp.filePath("bad/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QByteArray random(50000, '\0');
    QRandomGenerator generator(22);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    // an enciphered cell keeps no record structure: every byte after the
    // first block is scrambled
    QByteArray enciphered = whole.left(4096);
    for (qsizetype i = 0; i < whole.size() - 4096; ++i)
        enciphered.append(static_cast<char>(whole[4096 + i] ^ static_cast<char>(generator.bounded(256))));
    write("CUT00001.000", whole.left(300000));
    write("CUT00002.000", whole.left(whole.size() - 1000));
    write("RANDOM01.000", random);
    write("ENCRYPT1.000", enciphered);
    write("EMPTY001.000", QByteArray());
    Copy(QDir(aa).filePath("AA500006.000"), "bad", "GOOD0001.000");

    RecordingWindow window;
    MsgWindowDlg = &window;
    ASSERT_TRUE(S57ReadCatalogue(temp.filePath("bad").toUtf8().constData()));
    MsgWindowDlg = nullptr;
    ASSERT_EQ(S57CatalogueCellCount(0), 1);
    S57CellEntry* entry = nullptr;
    ASSERT_TRUE(S57GetCellEntry(0, 0, entry));
    EXPECT_EQ(entry->Name, "GOOD0001");
    EXPECT_EQ(LogLines("...FAILED!").size(), 5) << Log().toStdString();
    EXPECT_EQ(window.Lines.filter("...FAILED!").size(), 5);
    EXPECT_EQ(S57FindCell(temp.filePath("bad/RANDOM01.000").toUtf8().constData()), nullptr);
}

// Names, bands and datums as the tables give them.
TEST(S57CatalogueTables, NamesAndCodes)
{
    EXPECT_EQ(S57CellFileName("/charts/enc/US5MA22M.000"), "US5MA22M.000");
    EXPECT_EQ(S57CellFileName("c:charts\\A.00"), "A.00");
    const struct {
        int band;
        const char* name;
    } bands[] = {{1, "OVERVIEW"}, {2, "GENERAL"}, {4, "COASTAL"}, {8, "APPROACH"}, {16, "HARBOUR"},
                 {32, "BERTHING"}, {64, "BOARDING"}, {3, ""}, {0, ""}};
    for (const auto& b : bands)
        EXPECT_EQ(S57UsageBandName(b.band), b.name) << b.band;
    EXPECT_EQ(S57HorizontalDatumName(2), "WGS84");
    EXPECT_EQ(S57HorizontalDatumName(16), "(16)");
    const struct {
        int code;
        const char* name;
    } datums[] = {{1, "MLWS"}, {3, "MSL"}, {6, "LLWS"}, {10, "ALAT"}, {19, "AMSL"}, {23, "LAT"}, {2, "(2)"}, {17, "(17)"}};
    for (const auto& d : datums)
        EXPECT_EQ(S57VerticalDatumName(d.code), d.name) << d.code;
    // a cell without a compilation scale takes its band's bound
    EXPECT_EQ(S57BandScale(1), 1500000);
    EXPECT_EQ(S57BandScale(8), 22000);
    EXPECT_EQ(S57BandScale(16), 4000);
}

// Cells stay in memory up to the limit; the least recently used go first.
TEST_F(S57Catalogue, TheCellCacheIsBounded)
{
    VELMORA_REQUIRE_DATA(root, "s57/s58");
    Start();
    ASSERT_TRUE(S57ReadCatalogue(root.toUtf8().constData()));
    ASSERT_EQ(S57Kernel.CachedCells(), 3);
    const auto first = S57Kernel.Cell(CellPath(root, "AA400001").toStdString());
    ASSERT_TRUE(first);
    S57Kernel.SetCacheLimit(first->Bytes + 1);
    EXPECT_EQ(S57Kernel.CachedCells(), 1);
    EXPECT_LE(S57Kernel.CachedBytes(), first->Bytes + 1);
    // a cell let go is read again when asked for, and the same
    const auto again = S57Kernel.Cell(CellPath(root, "AA500006").toStdString());
    ASSERT_TRUE(again);
    EXPECT_EQ(S57Kernel.CachedCells(), 1);
    EXPECT_EQ(again->LayerCounts.at("DEPARE"), 7);
}

// The atlas takes the cells as charts with their own scales: at a point both
// approach and harbour cells cover, the harbour cell is the most detailed.
TEST_F(S57Catalogue, TheAtlasPicksTheMostDetailedCell)
{
    VELMORA_REQUIRE_DATA(root, "s57");
    Start();
    Atlas atlas;
    ASSERT_TRUE(atlas.AddDirectory(root));
    EXPECT_EQ(atlas.Build(false), CellFileCount(root));
    const int best = atlas.BestChartAt(-32.48, 61.002);
    ASSERT_GE(best, 0);
    EXPECT_STREQ(atlas.GetChart(best)->GetChartId(), "AA500006");
    EXPECT_EQ(atlas.GetChart(best)->GetScale(), 22000);
    const int overview = atlas.BestChartAt(70.4, -150.0);
    ASSERT_GE(overview, 0);
    EXPECT_STREQ(atlas.GetChart(overview)->GetChartId(), "US1AK90M");
    // a rebuild does not grow the cell list
    const int entries = S57Kernel.CellList.Count();
    atlas.Clear();
    ASSERT_TRUE(atlas.AddDirectory(root));
    atlas.Build(false);
    EXPECT_EQ(S57Kernel.CellList.Count(), entries);
    // nor does one without clearing, as the OZI conversion makes it: each cell
    // is listed once, from the catalogue just read
    const int charts = atlas.ChartCount();
    atlas.Build(true);
    EXPECT_EQ(atlas.ChartCount(), charts);
    const int cell = atlas.FindChart("AA500006");
    ASSERT_GE(cell, 0);
    const auto* vector = dynamic_cast<const DENCMap*>(atlas.GetChart(cell));
    ASSERT_NE(vector, nullptr);
    EXPECT_EQ(vector->CellEntry, S57FindCell(vector->GetFilePath()));
}

// The chart-opening dialog on a catalogued cell: its title, then the cell
// header's scale line, and no bitmap export.
TEST_F(S57Catalogue, OpenChartDialogShowsTheCellHeader)
{
    VELMORA_REQUIRE_DATA(root, "s57");
    Start();
    Atlas atlas;
    ASSERT_TRUE(atlas.AddDirectory(root));
    ASSERT_EQ(atlas.Build(false), CellFileCount(root));
    const ChartInfo info = ChartInfoOf(&atlas, QStringLiteral("AA500006"), 2);
    ASSERT_GE(info.Lines.size(), 4);
    const Map* cell = atlas.GetChart(atlas.FindChart("AA500006"));
    EXPECT_EQ(info.Lines.at(1), QString::fromUtf8(cell->GetTitle()));
    EXPECT_EQ(info.Lines.at(2), QStringLiteral("1:22000"));
    EXPECT_FALSE(info.BitmapAllowed);

    TOpenChartDlg dialog(nullptr, nullptr, &atlas);
    const auto found = dialog.ListBox1->findItems(QStringLiteral("AA500006"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog.ListBox1->setCurrentItem(found.front());
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().contains(QStringLiteral("\n1:22000\n")));
    EXPECT_FALSE(dialog.Button8->isEnabled());
    // cells take no part in the quilting lists
    EXPECT_EQ(dialog.ListBox2->count() + dialog.ListBox3->count(), 0);
}
