#pragma once
// An image as packed 8-bit red, green, blue pixels, top row first: read from a
// JPEG file through libjpeg (the form library's image classes refuse images of
// more than 128 MB) and written as a 24-bit BMP file.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

struct RgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // 3 bytes a pixel, Width * 3 bytes a row

    std::size_t PixelCount() const
    {
        return static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
    }
};

// The most pixels a JPEG may declare (12,000 x 12,500 and the like: 450 MB of
// pixels), checked before anything is allocated.
inline constexpr std::uint64_t kMaxJpegPixels = 150'000'000;

// Whether a JPEG of fileBytes bytes can hold width x height pixels. Each
// minimum coded unit (at most 32 x 32 pixels) costs at least one bit in a
// Huffman-coded file, so a small file declaring a huge image is a lie;
// arithmetic coding has no such floor and is held to kMaxJpegPixels only.
bool JpegSizePlausible(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes, bool arithmetic);

// Decodes a JPEG file (grey or colour) into image; false, image emptied, when
// the file cannot be opened or decoded or the pixels cannot be held.
// tooLarge, when given, says whether the declared size was refused.
bool ReadJpegFile(const QString& path, RgbImage& image, bool* tooLarge = nullptr);

// Writes the image as an uncompressed bottom-up 24-bit BMP; false when it is
// empty, too large for the format, or the file cannot be written.
bool WriteBmp24File(const QString& path, const RgbImage& image);
