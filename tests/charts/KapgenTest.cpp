/*
 * Writes charts with KapGen from generated pictures and checks the files by decoding them and by
 * looking at their bytes. PatternImage makes a picture, Describe fills in the header data, and
 * WriteKap turns the saved bitmap into a chart. The result goes back through our own reader and,
 * where it is installed, GDAL, and Differences compares the pixels. Further tests cover progress
 * events, failure codes, the separate writing steps and the optional comment records. An existing
 * file at the output path has to survive a failed write, so some tests check the directory as well
 * as the return code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <vector>

#include "KapTestUtil.h"
#include "charts/Imagereader.h"
#include "charts/Kapgen.h"

namespace {

// The colours are distinct for i from 0 to 255: 37 is odd, so i * 37 modulo 256 already gives a
// different red for each.
QRgb Colour(int i)
{
    return qRgb((i * 37) % 256, (i * 91 + 17) % 256, (i * 53 + 101) % 256);
}

// Rows of runs of many lengths (1 to over 16384), n distinct colours.
QImage PatternImage(int width, int height, int n)
{
    QImage img(width, height, QImage::Format_RGB888);
    const int runs[] = {1, 2, 3, 5, 17, 127, 128, 129, 300, 16385};
    for (int y = 0; y < height; ++y) {
        // Each row keeps to one run length, so a picture of ten rows or more uses them all. Adding
        // y to the colour makes neighbouring rows start differently.
        const int run = runs[y % 10];
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, Colour((x / run + y) % n));
    }
    // Every colour appears.
    for (int i = 0; i < n && i < width; ++i)
        img.setPixel(i, 0, Colour(i));
    return img;
}

// Sets a complete header, so that a test can spoil one field and know that it causes the failure.
// Comment2 is left as it is.
void Describe(KapGen& gen, const QString& bmp)
{
    gen.BitmapPath = bmp.toUtf8().constData();
    gen.Comment1 = "gerada pelo teste";
    gen.Title = "CARTA DE TESTE";
    gen.ChartNumber = "T1";
    gen.Scale = "50000";
    gen.Datum = "WGS84";
    gen.Projection = "MERCATOR";
    gen.ProjectionParameter = "-23.0";
    gen.Edition = "1";
    gen.Revision = "2";
    gen.EditionDate = "01/12/2026";
    // The order is latitude, longitude, then pixel x and y. The REF record puts the pixel first,
    // as the check on REF/3 below shows.
    gen.RefPoints[0] = {-22.9, -43.2, 0, 0};
    gen.RefPoints[1] = {-22.9, -43.1, 100, 0};
    gen.RefPoints[2] = {-23.0, -43.1, 100, 100};
    gen.RefPointCount = 3;
    gen.PlyPoints[0] = {-22.9, -43.2};
    gen.PlyPoints[1] = {-22.9, -43.1};
    gen.PlyPoints[2] = {-23.0, -43.1};
    gen.PlyPointCount = 3;
}

// The chart's pixels through its own RGB records, as our reader decodes them.
QImage DecodeOurs(const QString& kap)
{
    const RasterInfo info = ReadRasterInfo(kap);
    NoaaImageReader reader;
    // KapGen's depth 7 charts are read with the packed layout, as GDAL reads them; the other
    // depths use layout A.
    reader.RunLayout = info.depth == 7 ? KapLayoutPacked : KapLayoutA;
    std::vector<std::uint8_t> idx(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
    // A null image is returned on failure. Differences then reports -1 for the unequal size, so a
    // failed decode cannot pass as a match.
    if (info.width <= 0
        || reader.DecodeIndices(kap.toLocal8Bit().constData(), 0, 0, info.width, info.height, 1,
                                info.depth, info.rowStep, info.width, info.height, idx.data(),
                                info.width)
            != NoaaImageReader::DecodeOk)
        return {};
    QImage img(info.width, info.height, QImage::Format_RGB888);
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const int i = idx[static_cast<size_t>(y * info.width + x)];
            // The decoder's index counts from 0, so it addresses the palette directly, three bytes
            // to a colour in blue, green, red order.
            img.setPixel(x, y, qRgb(info.bgr[3 * i + 2], info.bgr[3 * i + 1], info.bgr[3 * i]));
        }
    return img;
}

// GDAL's reading of the chart, or a null image when GDAL is not installed.
QImage DecodeGdal(const QString& kap, const QString& png, bool* ran)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gdal_translate"));
    *ran = !tool.isEmpty();
    // ran lets the caller tell a missing tool, where the comparison is left out, from a reading
    // that went wrong.
    if (!*ran)
        return {};
    QProcess p;
    // The chart is expanded from palette to RGB so that the PNG can be compared by colour, without
    // relying on how GDAL numbers the palette.
    p.start(tool, {QStringLiteral("-q"), QStringLiteral("-expand"), QStringLiteral("rgb"),
                   QStringLiteral("-of"), QStringLiteral("PNG"), kap, png});
    p.waitForFinished(120000);
    return QImage(png).convertToFormat(QImage::Format_RGB888);
}

// Counts differing pixels, or gives -1 when the sizes differ, so only 0 means equal pictures.
int Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

// A written chart decodes back to the same pixels at every depth, with our
// reader and, at depths 1 to 7, with GDAL.
TEST(KapGen, WrittenChartsDecodeBackAtEveryDepth)
{
    QTemporaryDir dir;
    // Colour values start at 1, so a depth holds 2^depth - 1 colours: 127 fit in depth 7 and 128
    // need depth 8. In the same way 2 colours already need depth 2.
    struct Case {
        int colours, width, height, depth;
    } cases[] = {
        {1, 3000, 200, 1},  {2, 700, 30, 2},   {5, 700, 30, 3},   {12, 700, 30, 4},
        {20, 700, 30, 5},   {40, 700, 30, 6},  {100, 700, 30, 7}, {200, 700, 30, 8},
        {127, 700, 30, 7},  {128, 700, 30, 8}, // the largest colour value of depth 7, the first of 8
        {20, 40000, 4, 5},  {40, 40000, 4, 6}, {100, 40000, 4, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours " << c.width << "x" << c.height);
        QImage img = PatternImage(c.width, c.height, c.colours);
        // A row of one colour stores 39,999, which needs 16 bits. At depth 5 the first byte holds
        // 2 of them and two more bytes hold 14, but at depth 6 the first byte holds only 1, so
        // three bytes are not enough.
        if (c.width == 40000) // below a row of every colour, rows of one colour 40,000 pixels long
            for (int y = 1; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                    img.setPixel(x, y, Colour(y % c.colours));
        const QString bmp = dir.filePath(QStringLiteral("in.bmp"));
        ASSERT_TRUE(img.save(bmp, "BMP"));
        const QString kap = dir.filePath(QStringLiteral("out.kap"));
        KapGen gen;
        Describe(gen, bmp);
        ASSERT_EQ(gen.WriteKap(kap.toUtf8().constData()), KapGen::Ok);
        // Checked before decoding, because a chart written at another depth could still decode to
        // the right pixels.
        ASSERT_EQ(ReadRasterInfo(kap).depth, c.depth);
        EXPECT_EQ(Differences(DecodeOurs(kap), img), 0);
        // Depth 8 is checked with our reader alone. Of the three cases 40,000 pixels wide, only
        // the one with 100 colours, at depth 7, also goes to GDAL.
        if (c.depth <= 7 && (c.width != 40000 || c.colours == 100)) {
            bool ran = false;
            const QImage gdal = DecodeGdal(kap, dir.filePath(QStringLiteral("gdal.png")), &ran);
            if (ran) {
                EXPECT_EQ(Differences(gdal, img), 0) << "GDAL reads it otherwise";
            }
        }
    }
}

// Records the callback's events while a chart of 50 x 7 is written, then checks the finished
// file's index and header.
TEST(KapGen, FileEndsWithItsRowIndexAndReportsProgress)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(PatternImage(50, 7, 3).save(bmp, "BMP"));
    struct Seen {
        std::vector<int> rows;
        int count = -1;
        std::string done;
    } seen;
    KapGen gen;
    Describe(gen, bmp);
    gen.SetCallback(
        [](void* user, int id, void* data) {
            // The lambda captures nothing and reaches seen through the user pointer, so seen has
            // to outlive WriteKap. What data points to depends on the event: a 32-bit number for
            // the row events, a string for the last.
            auto* s = static_cast<Seen*>(user);
            if (id == KapGen::EventRowCount)
                s->count = *static_cast<std::int32_t*>(data);
            else if (id == KapGen::EventRow)
                s->rows.push_back(*static_cast<std::int32_t*>(data));
            else if (id == KapGen::EventDone)
                s->done = static_cast<const char*>(data);
            return true;
        },
        &seen);
    const QString kap = dir.filePath(QStringLiteral("out.kap"));
    ASSERT_EQ(gen.WriteKap(kap.toUtf8().constData()), KapGen::Ok);
    EXPECT_EQ(seen.count, 7);
    // Rows are reported from 0, each once and in order, after a count that gives the total for a
    // progress display.
    EXPECT_EQ(seen.rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(seen.done, "IMG");
    QFile f(kap);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::uint32_t indexStart = KapBigEndian32(b + bytes.size() - 4);
    // The index runs to the end of the file: seven row offsets and the closing word that holds the
    // index start, 4 * 8 = 32 bytes.
    EXPECT_EQ(bytes.size() - static_cast<qsizetype>(indexStart), 4 * (7 + 1));
    EXPECT_TRUE(bytes.startsWith("!gerada pelo teste\r\nVER/3.0\r\nBSB/NA=CARTA DE TESTE,NU=T1,RA=50,7,DU=254\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nREF/3,100,100,-23.000000,-43.100000\r\n"));
}

// Failures return their code and leave whatever stood at the output untouched.
TEST(KapGen, FailuresLeaveNoPartialChart)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(PatternImage(40, 5, 3).save(bmp, "BMP"));
    const QString kap = dir.filePath(QStringLiteral("out.kap"));
    {
        // The inner block closes the file, so its text is on disk before KapGen works at the same
        // path.
        QFile old(kap);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old chart");
    }
    // Writes to the same output with a new KapGen each time, so one spoiled field does not carry
    // over. It also checks that the failure event carries the code WriteKap returns, and that
    // success raises none, leaving failed at -1.
    auto writeWith = [&](auto change) {
        KapGen gen;
        Describe(gen, bmp);
        change(gen);
        int failed = -1;
        gen.SetCallback(
            [](void* user, int id, void* data) {
                if (id == KapGen::EventFailed)
                    *static_cast<int*>(user) = static_cast<KapGen::Failure*>(data)->code;
                return true;
            },
            &failed);
        const int result = gen.WriteKap(kap.toUtf8().constData());
        EXPECT_EQ(failed, result == KapGen::Ok ? -1 : result);
        return result;
    };
    EXPECT_EQ(writeWith([](KapGen& g) { g.Title = ""; }), KapGen::ErrNoBsbNa);
    EXPECT_EQ(writeWith([](KapGen& g) { g.RefPointCount = 0; }), KapGen::ErrNoReferencePoints);
    EXPECT_EQ(writeWith([](KapGen& g) { g.BitmapPath = ""; }), KapGen::ErrBmpFileNotDefined);

    // 257 colours do not fit a palette.
    QImage many(257, 1, QImage::Format_RGB888);
    // Pixels 0 to 255 differ in red, and pixel 256 has red 0 again but green 1, so there are
    // exactly 257 colours, one more than a palette holds.
    for (int x = 0; x < 257; ++x)
        many.setPixel(x, 0, qRgb(x % 256, x / 256, 7));
    const QString manyBmp = dir.filePath(QStringLiteral("many.bmp"));
    ASSERT_TRUE(many.save(manyBmp, "BMP"));
    EXPECT_EQ(writeWith([&](KapGen& g) { g.BitmapPath = manyBmp.toUtf8().constData(); }),
              KapGen::ErrCantAddColour);

    // A top-down bitmap (negative height) is refused, not written empty.
    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const std::int32_t negative = -5;
    // Byte 22 of a BMP is its 32-bit height, after the 14-byte file header and the first 8 bytes
    // of the information header.
    std::memcpy(bytes.data() + 22, &negative, 4);
    f.seek(0);
    f.write(bytes);
    f.close();
    EXPECT_EQ(writeWith([](KapGen&) {}), KapGen::ErrInvalidBitmap);

    QFile check(kap);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // One check covers all the failures above, since each of them aimed at this path.
    EXPECT_EQ(check.readAll(), QByteArray("old chart"));
    // The three files are in.bmp, many.bmp and out.kap.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file left";

    // A chart held open by a reader cannot be replaced.
    BufferedFile reader(64);
    ASSERT_TRUE(reader.Open(kap.toUtf8().constData(), true));
    // The bitmap was made top-down above, so it is written again; otherwise the next call would
    // fail on the picture and not on the open output.
    ASSERT_TRUE(PatternImage(40, 5, 3).save(bmp, "BMP"));
    EXPECT_EQ(writeWith([](KapGen&) {}), KapGen::ErrCantCreateKapFile);
    reader.Close();
    // The same call succeeds once the reader lets go, which shows that the open file alone stood
    // in the way.
    EXPECT_EQ(writeWith([](KapGen&) {}), KapGen::Ok);
}

// The writer's steps used one by one: nothing stands at the path until the
// output is closed, and each step gives its own code.
TEST(KapGen, StepsWritePieceByPiece)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(PatternImage(40, 5, 3).save(bmp, "BMP"));
    KapGen gen;
    Describe(gen, bmp);
    // No output open: every step fails to save.
    for (int (KapGen::*step)() : {&KapGen::WriteComment1, &KapGen::WriteVersion, &KapGen::WriteBsb,
                                  &KapGen::WriteKnp, &KapGen::WriteIfm, &KapGen::WriteRgb,
                                  &KapGen::WriteRef, &KapGen::WriteDtm, &KapGen::WriteRaster})
        EXPECT_EQ((gen.*step)(), KapGen::ErrSaving);
    // EncodeRun takes the repeats after the first pixel, so 0 means a run of one pixel, whereas
    // KapEncodeRun takes the full length.
    EXPECT_EQ(gen.EncodeRun(1, 0, 5), KapGen::ErrSaving);

    const QString kap = dir.filePath(QStringLiteral("runs.kap"));
    ASSERT_TRUE(gen.CreateOutputFile(kap.toUtf8().constData()));
    EXPECT_EQ(gen.EncodeRun(1, 4999, 5), KapGen::Ok);     // 5000 pixels at depth 5: three bytes
    EXPECT_EQ(gen.EncodeRun(1, 65535, 5), KapGen::Ok);    // the longest run of depth 5
    // 65,536 repeats would need a 17th bit. The refused run must add no bytes, or the comparison
    // at the end would fail.
    EXPECT_EQ(gen.EncodeRun(1, 65536, 5), KapGen::ErrLineTooLong);
    EXPECT_EQ(gen.WriteRowNumber(200), KapGen::Ok);
    EXPECT_EQ(gen.WriteBigEndian32(0x01020304u), KapGen::Ok);
    gen.Title = "";
    // The title is checked before anything is written, so this failed step leaves no trace in the
    // output either.
    EXPECT_EQ(gen.WriteBsb(), KapGen::ErrNoBsbNa);
    EXPECT_FALSE(QFile::exists(kap)) << "the chart appears only when closed";
    // Closing puts the finished output at its path, so the file can be read only after this.
    gen.CloseFile();
    QFile f(kap);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // 4999 is 39 * 128 + 7, giving 84 A7 07: colour 1 << 2 with the continue bit, 39 with the
    // continue bit, then 7. 65535 fills all 16 length bits as 87 FF 7F. Row number 200 is 81 48,
    // and the last four bytes are the big-endian word, 12 in all.
    EXPECT_EQ(f.readAll(), QByteArray("\x84\xA7\x07\x87\xFF\x7F\x81\x48\x01\x02\x03\x04", 12));
}

// The header begins with the comments that are set, else with VER.
TEST(KapGen, EmptyCommentsWriteNoRecord)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("in.bmp"));
    ASSERT_TRUE(PatternImage(400, 5, 3).save(bmp, "BMP"));
    // start is the exact beginning of the file, so a blank comment line in front of VER would fail
    // the case.
    struct Case {
        const char* comment1;
        const char* comment2;
        const char* start;
    } cases[] = {
        {"um", "", "!um\r\nVER/3.0\r\n"},
        {"", "", "VER/3.0\r\nBSB/"},
        {"um", "dois", "!um\r\n!dois\r\nVER/3.0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        KapGen gen;
        Describe(gen, bmp);
        // Set after Describe, which puts in a first comment of its own.
        gen.Comment1 = c.comment1;
        gen.Comment2 = c.comment2;
        const QString kap = dir.filePath(QStringLiteral("c.kap"));
        // Every case writes to the same path, so from the second on this also replaces a chart
        // already there.
        ASSERT_EQ(gen.WriteKap(kap.toUtf8().constData()), KapGen::Ok);
        QFile f(kap);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.start));
    }
}
