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

// Decodes a JPEG file (grey or colour) into image; false, image emptied, when
// the file cannot be opened or decoded or the pixels cannot be held.
bool ReadJpegFile(const QString& path, RgbImage& image);

// Writes the image as an uncompressed bottom-up 24-bit BMP; false when it is
// empty, too large for the format, or the file cannot be written.
bool WriteBmp24File(const QString& path, const RgbImage& image);
