/*
 * Checks the 256-byte Maptech header by round trip: Sample fills a header, EncodeMaptechHeader
 * turns it into bytes, a test may change bytes at fixed offsets, and ParseMaptechHeader reads them
 * back. The edits are tied to the byte layout and must change with it. The last test covers the
 * string rules that lead from a header file to its tiles and back.
 */
#include "charts/Maptechheader.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// Tile size and tile count differ between the axes, so 640 * 3 = 1920 and 480 * 7 = 3360 would
// show a swap of columns and rows. The edges are whole degrees, which survive storage as floats
// unchanged.
MaptechHeader Sample()
{
    MaptechHeader h;
    h.scale = 40000;
    h.title = QStringLiteral("BAÍA DE TESTE");
    h.chartId = QStringLiteral("ABC12345");
    h.editionDate = QStringLiteral("01/2003");
    h.edition = 3;
    h.projection = 1;
    h.tileWidth = 640;
    h.tileHeight = 480;
    h.columns = 3;
    h.rows = 7;
    h.top = 20;
    h.bottom = 19;
    h.left = -45;
    h.right = -44;
    h.outlineA = 19.9;
    h.outlineB = 19.1;
    h.outlineC = -44.9;
    h.outlineD = -44.1;
    h.datumCode = 100;
    return h;
}

} // namespace

TEST(MaptechHeader, FieldsAtTheirOffsets)
{
    QByteArray bytes = EncodeMaptechHeader(Sample());
    ASSERT_EQ(bytes.size(), 256);
    // c is the third letter, hence 3 columns.
    bytes[135] = 'c'; // the column letter in either case
    MaptechHeader h;
    ASSERT_TRUE(ParseMaptechHeader(bytes, h));
    EXPECT_EQ(h.scale, 40000);
    EXPECT_EQ(h.title, QStringLiteral("BAÍA DE TESTE"));
    EXPECT_EQ(h.chartId, QStringLiteral("ABC12345"));
    EXPECT_EQ(h.editionDate, QStringLiteral("01/2003"));
    EXPECT_EQ(h.edition, 3);
    EXPECT_EQ(h.projection, 1);
    EXPECT_EQ(h.ImageWidth(), 1920);
    EXPECT_EQ(h.ImageHeight(), 3360);
    EXPECT_DOUBLE_EQ(h.top, 20);
    EXPECT_DOUBLE_EQ(h.bottom, 19);
    EXPECT_DOUBLE_EQ(h.left, -45); // 2700 minutes west positive
    EXPECT_DOUBLE_EQ(h.right, -44);
    // Unlike the whole degrees above, -44.9 has no exact binary form, so it needs a tolerance.
    EXPECT_NEAR(h.outlineC, -44.9, 1e-5);
    EXPECT_EQ(h.datumCode, 100);
    EXPECT_FALSE(h.CrossesAntimeridian());
    EXPECT_TRUE(h.HasUsableCalibration());
}

TEST(MaptechHeader, CodesRowsTitlesAndCalibrationChecks)
{
    // The lambdas capture nothing, as plain function pointers require. Each edited header must
    // still parse: a bad column or equal edges only make the calibration unusable.
    struct Case {
        const char* name;
        void (*edit)(QByteArray&);
        bool (*check)(const MaptechHeader&);
    };
    // The edges are 4-byte floats from offset 142 on: top, bottom, left, right. A right edge of
    // 2760 minutes is 46 W, west of the left edge at 2700 (45 W), and 10860 minutes is 181 W. Rows
    // are two digits, so "x4" gives 0 * 10 + 4.
    const Case cases[] = {
        {"datum 8 is NAD-83", [](QByteArray& b) { b[190] = 8; }, [](const MaptechHeader& h) { return h.datumCode == 66; }},
        {"datum 52 is Corrego Alegre", [](QByteArray& b) { b[190] = 52; }, [](const MaptechHeader& h) { return h.datumCode == 24; }},
        {"other datum is 0", [](QByteArray& b) { b[190] = 9; }, [](const MaptechHeader& h) { return h.datumCode == 0; }},
        {"a row character that is no digit counts 0", [](QByteArray& b) { b[136] = 'x'; b[137] = '4'; }, [](const MaptechHeader& h) { return h.rows == 4; }},
        {"a column that is no letter", [](QByteArray& b) { b[135] = '3'; }, [](const MaptechHeader& h) { return h.columns == 0 && !h.HasUsableCalibration(); }},
        {"blank title keeps its first byte", [](QByteArray& b) { std::memset(b.data() + 14, ' ', 80); }, [](const MaptechHeader& h) { return h.title == QStringLiteral(" "); }},
        {"top equals bottom", [](QByteArray& b) { std::memcpy(b.data() + 146, b.data() + 142, 4); }, [](const MaptechHeader& h) { return !h.HasUsableCalibration(); }},
        {"left equals right", [](QByteArray& b) { std::memcpy(b.data() + 154, b.data() + 150, 4); }, [](const MaptechHeader& h) { return !h.HasUsableCalibration(); }},
        {"one pixel row", [](QByteArray& b) { b[133] = 1; b[134] = 0; b[136] = '0'; b[137] = '1'; }, [](const MaptechHeader& h) { return !h.HasUsableCalibration(); }},
        {"right west of left in minutes crosses 180", [](QByteArray& b) { const float r = 2760.f; std::memcpy(b.data() + 154, &r, 4); }, [](const MaptechHeader& h) { return h.CrossesAntimeridian(); }},
        {"a longitude beyond 180", [](QByteArray& b) { const float l = 10860.f; std::memcpy(b.data() + 150, &l, 4); }, [](const MaptechHeader& h) { return h.CrossesAntimeridian(); }},
    };
    for (const Case& c : cases) {
        // Encoded afresh for each case, so that no edit reaches the next one.
        QByteArray bytes = EncodeMaptechHeader(Sample());
        c.edit(bytes);
        MaptechHeader h;
        ASSERT_TRUE(ParseMaptechHeader(bytes, h)) << c.name;
        EXPECT_TRUE(c.check(h)) << c.name;
    }
    MaptechHeader h;
    // One byte short of the full header is refused.
    EXPECT_FALSE(ParseMaptechHeader(EncodeMaptechHeader(Sample()).left(255), h));
}

TEST(MaptechHeader, TileBaseAndHeaderPathsAtEitherSeparator)
{
    const QString id = QStringLiteral("ABC12345");
    // The file name and its folder are dropped, then the id is added as folder and as file stem,
    // with the separator the path already uses.
    EXPECT_EQ(MaptechTileBasePath(QStringLiteral("C:\\charts\\CHARTHDR\\ABC12345.hdr"), id),
              QStringLiteral("C:\\charts\\ABC12345\\ABC12345"));
    EXPECT_EQ(MaptechTileBasePath(QStringLiteral("/data/charts/charthdr/ABC12345.HDR"), id),
              QStringLiteral("/data/charts/ABC12345/ABC12345"));
    // With a single separator there is no folder above CHARTHDR to hold the tiles, so the result
    // is empty.
    EXPECT_EQ(MaptechTileBasePath(QStringLiteral("CHARTHDR\\ABC12345.hdr"), id), QString());
    EXPECT_EQ(MaptechHeaderPathOf(QStringLiteral("/data/charts/ABC12345/ABC12345"), id),
              QStringLiteral("/data/charts/charthdr/ABC12345.hdr"));
}
