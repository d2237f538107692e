/*
 * Checks BufferedFile on small files written byte by byte into temporary folders, then compares
 * the headers of real charts with what GDAL reports. The helpers read a whole file back until the
 * reader returns zero and hand over the collected lines or records for comparison. The locking
 * test keeps several objects open on one file at once, so the order of opening and closing matters
 * there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "KapCharts.h"
#include "geo/Bufferedfile.h"

namespace {

// Written without text mode, so CR, LF and Ctrl-Z reach the disk as given. Closing before the
// return puts the buffered bytes on disk before a reader opens the path.
std::string WriteTemp(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    f.close();
    return path.toStdString();
}

struct LineRead {
    std::string text;
    int count;
};

// The zero-count read that marks the end is stored too, so five lines give six entries. An empty
// result means that the file did not open.
std::vector<LineRead> ReadAllLines(const std::string& path, int bufferSize, int capacity)
{
    BufferedFile f(bufferSize);
    std::vector<LineRead> lines;
    if (!f.Open(path.c_str(), true))
        return lines;
    std::vector<char> text(static_cast<size_t>(capacity));
    for (;;) {
        const int n = f.ReadLine(text.data(), capacity);
        lines.push_back({text.data(), n});
        if (n == 0)
            break;
    }
    return lines;
}

// With a capacity of 1 a record comes back as empty text, so the loop stops on the return value
// and never looks at the text. The closing zero is not stored.
std::vector<std::string> ReadAllRecords(const std::string& path, int capacity)
{
    BufferedFile f(512);
    std::vector<std::string> records;
    if (!f.Open(path.c_str(), true))
        return records;
    std::vector<char> text(static_cast<size_t>(capacity) + 8, '#');
    while (f.ReadHeaderLine(text.data(), capacity) != 0) {
        // Nothing beyond the capacity is ever touched.
        for (size_t i = static_cast<size_t>(capacity); i < text.size(); ++i)
            EXPECT_EQ(text[i], '#');
        records.emplace_back(text.data());
    }
    return records;
}

} // namespace

TEST(BufferedFile, LinesCountTheirBytesAndDropCr)
{
    QTemporaryDir dir;
    // A tiny buffer makes every line cross refills.
    const std::string path = WriteTemp(dir, "l.txt", std::string("AB\r\n\r\nx\ry\nlast\x1A" "tail"));
    // A 3-byte buffer can hold "AB" and the CR but not the LF. Counts include the dropped bytes:
    // "x\ry\n" counts 4 although only "xy" is stored.
    const auto lines = ReadAllLines(path, 3, 256);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "AB");
    EXPECT_EQ(lines[0].count, 4);
    EXPECT_EQ(lines[1].text, "");
    EXPECT_EQ(lines[1].count, 2);
    EXPECT_EQ(lines[2].text, "xy");
    EXPECT_EQ(lines[2].count, 4);
    EXPECT_EQ(lines[3].text, "last\x1A"); // Ctrl-Z is stored and ends the line
    EXPECT_EQ(lines[3].count, 5);
    EXPECT_EQ(lines[4].text, "tail"); // no final LF
    EXPECT_EQ(lines[4].count, 4);
    EXPECT_EQ(lines[5].count, 0);
}

TEST(BufferedFile, LongLinesAreCutButConsumedWhole)
{
    QTemporaryDir dir;
    const std::string path = WriteTemp(dir, "l.txt", std::string(300, 'a') + "\r\nnext\r\n");
    // Capacity 10 leaves room for 9 characters and the terminator, while the count covers 300
    // letters plus CR and LF. Were the rest left unread, the second entry would be more letters
    // instead of "next".
    const auto lines = ReadAllLines(path, 256, 10);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(9, 'a'));
    EXPECT_EQ(lines[0].count, 302);
    EXPECT_EQ(lines[1].text, "next");

    BufferedFile f(16);
    ASSERT_TRUE(f.Open(path.c_str(), true));
    char text[8];
    std::memset(text, '#', sizeof text);
    // This limit does not include the terminator, unlike the capacity of ReadLine: five letters
    // fill text[0] to text[4], the zero goes to text[5], and text[6] keeps its mark.
    EXPECT_EQ(f.ReadLineMax(text, 5), 5); // stops without reading further
    EXPECT_STREQ(text, "aaaaa");
    EXPECT_EQ(text[6], '#');
    EXPECT_EQ(f.ReadLineMax(text, 0), 0); // nothing read
    EXPECT_STREQ(text, "");
}

TEST(BufferedFile, HeaderRecordsJoinContinuationLines)
{
    QTemporaryDir dir;
    const std::string path = WriteTemp(dir, "h.kap",
        "KNP/SC=80000,GD=WGS84\r\n"
        "    PR=MERCATOR,PP=-23.0\r\n"
        "\r\n"
        "BSB/NA=A\r\n"
        "    \r\n"             // four blanks only: 4 bytes and LF... counts 6 with CR LF
        "CED/SE=1\r\n"
        "    RE=2\r\n"
        "\x1A\r\n"
        "\x00\x04" "    not text\r\n");
    // A continuation loses its four leading blanks and is joined with a comma, so one with nothing
    // after the blanks still adds the comma in "BSB/NA=A,". The empty line starts no record.
    const auto records = ReadAllRecords(path, 256);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], "KNP/SC=80000,GD=WGS84,PR=MERCATOR,PP=-23.0");
    EXPECT_EQ(records[1], "BSB/NA=A,");
    EXPECT_EQ(records[2], "CED/SE=1,RE=2");
}

TEST(BufferedFile, OverlongRecordsAreCutAndTheNextRecordIsIntact)
{
    QTemporaryDir dir;
    std::string header = "CRR/" + std::string(200, 'x') + "\r\n";
    for (int i = 0; i < 3; ++i)
        header += "    " + std::string(200, 'y') + "\r\n";
    header += "    " + std::string(400, 'z') + "\r\n"; // longer than the look-ahead line
    header += "VER/3.0\r\n\x1A";
    const std::string path = WriteTemp(dir, "h.kap", header);
    // Capacity 1 has room for the terminator alone, yet both records must still be counted.
    // Capacity 2 gives "C" and "V".
    for (const int capacity : {1, 2, 50, 256, 1024}) {
        SCOPED_TRACE(capacity);
        const auto records = ReadAllRecords(path, capacity);
        ASSERT_EQ(records.size(), 2u);
        std::string full = "CRR/" + std::string(200, 'x');
        for (int i = 0; i < 3; ++i)
            full += "," + std::string(200, 'y');
        // The look-ahead line keeps LookAheadSize - 1 characters, four of which are the blanks
        // dropped by the join. Only the remainder can hold letters, whatever the capacity.
        full += "," + std::string(BufferedFile::LookAheadSize - 1 - 4, 'z');
        EXPECT_EQ(records[0], full.substr(0, static_cast<size_t>(capacity - 1)));
        EXPECT_EQ(records[1], std::string("VER/3.0").substr(0, static_cast<size_t>(capacity - 1)));
    }
}

TEST(BufferedFile, OpenCreatesLocksAndCloses)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath(QStringLiteral("new.txt")).toStdString();
    {
        BufferedFile f(64);
        // With true the file must already exist; with false a missing one is created.
        EXPECT_FALSE(f.Open(missing.c_str(), true));
        EXPECT_FALSE(f.IsOpen());
        ASSERT_TRUE(f.Open(missing.c_str(), false)); // created empty
        unsigned char b;
        EXPECT_FALSE(f.ReadByte(b));
        EXPECT_FALSE(f.Seek(-1));
        EXPECT_TRUE(f.Seek(0));
        // The creator holds the file against every other opener.
        BufferedFile other(64);
        EXPECT_FALSE(other.Open(missing.c_str(), true));
    } // destroyed without Close: the file and its lock are released
    // An flock lock belongs to the open file description, so a fresh descriptor conflicts even
    // within one process. LOCK_NB makes a leftover lock fail at once instead of hanging the test.
    const int fd = ::open(missing.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);

    // Readers share the file; a writer is refused while a reader holds it.
    const std::string path = WriteTemp(dir, "r.txt", "0123456789");
    BufferedFile r1(4), r2(4), w(4);
    ASSERT_TRUE(r1.Open(path.c_str(), true));
    EXPECT_TRUE(r2.Open(path.c_str(), true));
    EXPECT_FALSE(w.OpenWithAccess(path.c_str(), true,
                                  BufferedFile::AccessRead | BufferedFile::AccessWrite));
    // Zero filled so that the bytes read form a terminated string. From position 7 of 10 only
    // three bytes remain, so asking for 16 returns 3.
    char block[16] = {};
    EXPECT_TRUE(r1.Seek(7));
    EXPECT_EQ(r1.Read(block, 16), 3);
    EXPECT_STREQ(block, "789");
    // Both readers must close before the writer can open; one remaining shared lock would still
    // refuse it.
    r1.Close();
    r2.Close();
    EXPECT_FALSE(r1.Seek(0));
    EXPECT_TRUE(w.OpenWithAccess(path.c_str(), true,
                                 BufferedFile::AccessRead | BufferedFile::AccessWrite));

    // Names that do not fit the name buffer, and directories, are refused.
    const std::string longName = dir.path().toStdString() + "/" + std::string(600, 'n');
    BufferedFile f(64);
    EXPECT_FALSE(f.Open(longName.c_str(), false));
    EXPECT_FALSE(f.Open("", false));
    EXPECT_FALSE(f.Open(dir.path().toUtf8().constData(), true));
    BufferedFile noBuffer(0);
    EXPECT_FALSE(noBuffer.Open(path.c_str(), true));
}

// The joined records of the real charts equal what GDAL reports for them.
TEST(BufferedFile, RealChartHeadersMatchGdal)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        ASSERT_FALSE(chart.path.isEmpty()) << "listed chart has no file";
        const QJsonObject info = chart.GdalInfo();
        const QJsonObject md = info.value(QStringLiteral("metadata")).toObject()
                                   .value(QString()).toObject();
        BufferedFile f(512);
        ASSERT_TRUE(f.Open(chart.path.toLocal8Bit().constData(), true));
        char record[1024];
        std::string knp, knq;
        int refs = 0;
        // A tag counts only at the start of the record, and substr(4) drops it. Without a KNQ
        // record knq stays empty, which equals the empty string Qt gives for an absent JSON value.
        while (f.ReadHeaderLine(record, sizeof record) != 0) {
            const std::string r(record);
            if (r.rfind("KNP/", 0) == 0)
                knp = r.substr(4);
            else if (r.rfind("KNQ/", 0) == 0)
                knq = r.substr(4);
            else if (r.rfind("REF/", 0) == 0)
                ++refs;
        }
        EXPECT_EQ(knp, md.value(QStringLiteral("BSB_KNP")).toString().toStdString());
        EXPECT_EQ(knq, md.value(QStringLiteral("BSB_KNQ")).toString().toStdString());
        const int gcps = info.value(QStringLiteral("gcps")).toObject()
                             .value(QStringLiteral("gcpList")).toArray().size();
        // Without this, finding no REF record would still agree with an empty list of control
        // points.
        EXPECT_GT(refs, 0);
        EXPECT_EQ(refs, gcps);

        // Read with the callers' 256-byte buffers, a record longer than that
        // (the joined CRR records of some charts) is cut to 255 characters and
        // consumed whole: every record is the start of the full one.
        const std::string file = chart.path.toLocal8Bit().toStdString();
        const std::vector<std::string> full = ReadAllRecords(file, 4096);
        const std::vector<std::string> cut = ReadAllRecords(file, 256);
        // Equal counts show that the tail of a cut record did not come back as a record of its
        // own, and keep the index below valid for both lists.
        ASSERT_EQ(cut.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_EQ(cut[i], full[i].substr(0, 255)) << "record " << i;
    }
}

TEST(BufferedFile, NamesResolveAsTheProgramBuildsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("CHARTHDR")));
    WriteTemp(dir, "CHARTHDR/Chart.Hdr", "x\r\n");
    // The disk has CHARTHDR/Chart.Hdr, so Open must accept backslashes and also find the names in
    // another letter case.
    const std::string built = dir.path().toStdString() + "\\charthdr\\chart.hdr";
    BufferedFile f(16);
    ASSERT_TRUE(f.Open(built.c_str(), true));
    char text[8];
    EXPECT_EQ(f.ReadLine(text, sizeof text), 3);
    EXPECT_STREQ(text, "x");
}
