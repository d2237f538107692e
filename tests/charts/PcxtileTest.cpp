/*
 * Checks the PCX tile decoder against files made by the project's own encoder. A test encodes a
 * known picture, often changes single bytes or the length of the result, and decodes it again.
 * Intact files must give back the same colour indices, with the palette taken from the header or
 * the trailer; damaged ones must be refused. Byte positions in the tests count from the start of
 * the 128-byte PCX header, so they depend on the encoder keeping that layout.
 */
#include "charts/Pcxtile.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Colour indices 0 to 15 in blocks 7 wide and 5 high; x = 20, y = 10 gives 2 + 2 = 4. A block of 7
// does not line up with the 8 pixels in a plane's byte, so swapped or shifted bits show up.
std::vector<std::uint8_t> Pattern()
{
    std::vector<std::uint8_t> pixels(PcxTile::Width * PcxTile::Height);
    for (int y = 0; y < PcxTile::Height; ++y)
        for (int x = 0; x < PcxTile::Width; ++x)
            pixels[y * PcxTile::Width + x] = static_cast<std::uint8_t>((x / 7 + y / 5) % 16);
    return pixels;
}

// Sixteen different colours with no channel overflowing: entry 5 is 80, 175, 40 and entry 15 is
// 240, 15, 120.
std::array<QRgb, 16> Colours()
{
    std::array<QRgb, 16> c{};
    for (int i = 0; i < 16; ++i)
        c[i] = qRgb(i * 16, 255 - i * 16, i * 8);
    return c;
}

bool Decode(const std::vector<std::uint8_t>& bytes, PcxTile& tile)
{
    return DecodePcxTile(bytes.data(), bytes.size(), tile);
}

} // namespace

TEST(PcxTile, DecodesEveryPixelAndTheHeaderColours)
{
    const auto pixels = Pattern();
    const auto file = EncodePcxTile(pixels, Colours());
    PcxTile tile;
    ASSERT_TRUE(Decode(file, tile));
    EXPECT_EQ(tile.pixels, pixels);
    EXPECT_EQ(tile.planes, 4);
    EXPECT_EQ(tile.bitCount, 4);
    EXPECT_EQ(tile.colourCount, 16);
    EXPECT_TRUE(tile.paletteUsable);
    EXPECT_EQ(tile.colours[5], Colours()[5]);
}

TEST(PcxTile, VersionFiveTrailerGivesTwoHundredFiftySixColours)
{
    std::array<QRgb, 256> wide{};
    for (int i = 1; i < 256; ++i)
        wide[i] = qRgb(i, i / 2, 255 - i);
    const auto file = EncodePcxTile(Pattern(), Colours(), &wide);
    PcxTile tile;
    ASSERT_TRUE(Decode(file, tile));
    EXPECT_EQ(tile.colourCount, 256);
    EXPECT_EQ(tile.colours[200], wide[200]);
    EXPECT_EQ(tile.pixels, Pattern()); // the trailer is not taken for coded data

    // without the marker byte the last 769 bytes are not a palette
    auto noMarker = file;
    // The marker is the first of the trailer's 769 bytes, 1 + 256 * 3. Without it the file still
    // decodes, with the header's 16 colours. The tile is reused, so the count of 256 from the
    // first decode has to be replaced.
    noMarker[noMarker.size() - PcxTile::TrailerSize] = 11;
    ASSERT_TRUE(Decode(noMarker, tile));
    EXPECT_EQ(tile.colourCount, 16);
}

TEST(PcxTile, PaletteUsableOnlyForVersionsThatCarryOne)
{
    auto file = EncodePcxTile(Pattern(), Colours());
    PcxTile tile;
    for (int version : {0, 1, 3}) {
        // Byte 1 is the version. These versions do not make the decode fail; they just mark the
        // palette as not usable.
        file[1] = static_cast<std::uint8_t>(version);
        ASSERT_TRUE(Decode(file, tile));
        EXPECT_FALSE(tile.paletteUsable) << version;
    }
    // A header palette that is black throughout is not usable either, even with the version the
    // encoder writes.
    std::array<QRgb, 16> black{};
    auto dark = EncodePcxTile(Pattern(), black);
    ASSERT_TRUE(Decode(dark, tile));
    EXPECT_FALSE(tile.paletteUsable);
}

TEST(PcxTile, RefusesWhatIsNotATile)
{
    const auto good = EncodePcxTile(Pattern(), Colours());
    // Window values are low byte first: 639 is 0x027F, so 0x7E in byte 8 makes the last column 638
    // and the width 639. In the same way 0xE0 in byte 10 turns the last row from 479 into 480. At
    // 79 bytes a line there is room for 632 pixels, short of 640.
    const std::vector<std::pair<const char*, std::function<void(std::vector<std::uint8_t>&)>>>
        cases = {
            {"manufacturer", [](auto& f) { f[0] = 11; }},
            {"coding", [](auto& f) { f[2] = 0; }},
            {"bits per pixel", [](auto& f) { f[3] = 8; }},
            {"two planes", [](auto& f) { f[65] = 2; }},
            {"five planes", [](auto& f) { f[65] = 5; }},
            {"79 bytes per line", [](auto& f) { f[66] = 79; }},
            {"huge bytes per line", [](auto& f) { f[66] = 0xFF; f[67] = 0xFF; }},
            {"width 639", [](auto& f) { f[8] = 0x7E; }},
            {"height 481", [](auto& f) { f[10] = 0xE0; }},
            {"inverted window", [](auto& f) { f[4] = 0xFF; f[5] = 0x7F; }},
            {"data cut short", [](auto& f) { f.resize(f.size() / 2); }},
            {"run count without its value", [](auto& f) { f.resize(PcxTile::HeaderSize); f.push_back(0xC5); }},
            {"header only", [](auto& f) { f.resize(PcxTile::HeaderSize); }},
            {"short header", [](auto& f) { f.resize(100); }},
        };
    for (const auto& [name, damage] : cases) {
        // Damages a fresh copy each time, so that a refusal is due to this one change.
        auto file = good;
        damage(file);
        PcxTile tile;
        EXPECT_FALSE(Decode(file, tile)) << name;
    }
}

TEST(PcxTile, RunsNeverWritePastTheLastScanLine)
{
    // every coded byte a run of 63: the last run overshoots the scan lines
    std::vector<std::uint8_t> file = EncodePcxTile(Pattern(), Colours());
    file.resize(PcxTile::HeaderSize);
    const std::size_t total = 4u * 80u * PcxTile::Height;
    // The scan lines take 4 * 80 * 480 = 153600 bytes. The loop adds 2440 runs, 153720 bytes: run
    // 2439 crosses the end by 57 bytes, and the last lies wholly past it.
    for (std::size_t n = 0; n < total + 63; n += 63) {
        // The first byte is the count, two top bits marking a run and six holding 63; the second
        // is the value. All bits set in all four planes give index 15.
        file.push_back(0xFF);
        file.push_back(0xFF);
    }
    PcxTile tile;
    ASSERT_TRUE(Decode(file, tile));
    for (std::uint8_t v : tile.pixels)
        ASSERT_EQ(v, 15);
}

TEST(PcxTile, ReadsFromAFileAndFailsForAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.A01"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const auto bytes = EncodePcxTile(Pattern(), Colours());
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closed before reading, so that no bytes are still waiting in the write buffer.
    f.close();
    PcxTile tile;
    EXPECT_TRUE(ReadPcxTile(path, tile));
    EXPECT_FALSE(ReadPcxTile(dir.filePath(QStringLiteral("T.B01")), tile));
}

// Images smaller than a tile decode through the same code; a window of
// another size than the one asked for is refused either way.
TEST(PcxTile, SmallImagesDecodeAndOtherWindowsAreRefused)
{
    // 13 pixels leave part of the last byte in each plane's row unused, and 1 x 1 is the smallest
    // image there is.
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{13, 5}, std::pair{1, 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>((x * 3 + y) % 16);
        const auto file = EncodePcxTile(pixels, Colours(), nullptr, w, h);
        PcxTile tile;
        ASSERT_TRUE(DecodePcxImage(file.data(), file.size(), w, h, tile));
        EXPECT_EQ(tile.width, w);
        EXPECT_EQ(tile.height, h);
        EXPECT_EQ(tile.pixels, pixels);
        EXPECT_EQ(tile.At(w - 1, h - 1), pixels.back());
        PcxTile other;
        EXPECT_FALSE(Decode(file, other));
        // Asking for 14 columns instead of 13 needs no more bytes per row, so the refusal must
        // come from comparing the window itself.
        EXPECT_FALSE(DecodePcxImage(file.data(), file.size(), w + 1, h, other));
    }
    const auto whole = EncodePcxTile(Pattern(), Colours());
    PcxTile tile;
    EXPECT_FALSE(DecodePcxImage(whole.data(), whole.size(), 64, 48, tile));
    EXPECT_FALSE(DecodePcxImage(whole.data(), whole.size(), PcxTile::Width + 1, PcxTile::Height, tile));
    EXPECT_TRUE(DecodePcxImage(whole.data(), whole.size(), PcxTile::Width, PcxTile::Height, tile));
}
