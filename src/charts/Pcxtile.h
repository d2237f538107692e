#pragma once
// One tile of a tiled (Maptech) chart: a PCX file of 640 x 480 pixels in 3 or 4
// one-bit planes, run-length coded, with 16 colours in its header and, in
// version 5 files, optionally 256 colours in a trailer of 769 bytes (the byte
// 12 and 256 red, green, blue triples).
//
// The decoder trusts nothing in the file: the header must describe exactly
// such a tile (manufacturer 10, coding 1, 1 bit per pixel, 3 or 4 planes, at
// least 80 bytes per plane line, a 640 x 480 window), the coded data must
// expand to every scan line, and a run never writes past them. A tile that
// fails any of this yields nothing.
#include <QRgb>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct PcxTile {
    static constexpr int Width = 640;
    static constexpr int Height = 480;
    static constexpr int HeaderSize = 128;
    static constexpr int TrailerSize = 769;

    int version = 0;
    int planes = 0;
    // Bits of the output image: 1 bit per plane, 3 planes raised to 4.
    int bitCount = 4;
    // The tile's colours (red, green, blue): 16 from the header, or 256 from a
    // version-5 trailer.
    std::array<QRgb, 256> colours{};
    int colourCount = 0;
    // False when the colours carry nothing usable (versions 0, 1 and 3 have no
    // palette; all black is none either).
    bool paletteUsable = false;
    // The window decoded: Width x Height for a tile.
    int width = Width;
    int height = Height;
    // The 4-bit value of every pixel, row by row from the top, width x height.
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The 16 standard colours a 16-colour PCX image takes when its file carries
// no palette (red, green, blue).
const std::array<QRgb, 16>& StandardPcxColours();

// Decodes a whole tile file held in memory; false (tile untouched or partly
// filled, not to be used) when it is not a tile as above.
bool DecodePcxTile(const std::uint8_t* data, std::size_t size, PcxTile& tile);
// The same for an image whose window must be width x height (1 to Width,
// 1 to Height) instead of a tile's: the fuzz target decodes small ones, the
// same code at a fraction of the work.
bool DecodePcxImage(const std::uint8_t* data, std::size_t size, int width, int height, PcxTile& tile);
// Reads and decodes a tile file; false when it cannot be read or decoded.
bool ReadPcxTile(const QString& path, PcxTile& tile);

// The coded bytes of a tile of the given pixels (4-bit values, width x height,
// a whole tile unless told) with 4 planes and the given 16 header colours; with
// trailer256 set, version 5 and a 256-colour trailer (header colour 0 black).
// Used by fixture and fuzz seed generators.
std::vector<std::uint8_t> EncodePcxTile(const std::vector<std::uint8_t>& pixels,
                                        const std::array<QRgb, 16>& colours,
                                        const std::array<QRgb, 256>* trailer256 = nullptr,
                                        int width = PcxTile::Width, int height = PcxTile::Height);
