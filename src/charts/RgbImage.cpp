/*
 * Decodes JPEG files into packed RGB rows through libjpeg and writes such rows out as BMP.
 * ReadJpegFile opens the file, measures it, installs the error handlers and does all the cleaning
 * up, while Decode makes the library calls that can fail. A libjpeg error jumps back into Decode,
 * which returns false, so both outcomes pass through the same release code. The declared size is
 * judged between reading the header and allocating the pixels.
 */
#include "charts/RgbImage.h"

#include "geo/Utilities.h"
#include "platform/DibBlock.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <QSaveFile>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <unistd.h>

#include <jpeglib.h>

namespace {

// pub must stay the first member: libjpeg keeps a pointer to it, and ErrorExit casts that pointer
// back to the whole struct to reach jump.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires this handler not to return, and its default one ends the process. The jump is
// valid only while Decode is still running.
[[noreturn]] void ErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void NoMessage(j_common_ptr) {}

// Kept apart from the setjmp so that nothing it changes lives in registers
// across the jump: every state is in info, error and image.
bool Decode(jpeg_decompress_struct& info, ErrorManager& error, std::FILE* file, std::uint64_t fileBytes,
            RgbImage& image, bool& tooLarge)
{
    // setjmp gives 0 when first called and 1 when ErrorExit jumps here. It must precede the first
    // library call that can fail.
    if (setjmp(error.jump))
        return false;
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // the declared size is checked before the decoder allocates its rows
    if (!JpegSizePlausible(info.image_width, info.image_height, fileBytes, info.arith_code)) {
        tooLarge = true;
        return false;
    }
    // Grey and YCbCr files are converted to RGB by the library; a colour space it cannot convert,
    // such as CMYK, ends in ErrorExit.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || info.output_width == 0 || info.output_height == 0
        || info.output_width > 0x7FFFFFFFu / 3 || info.output_height > 0x7FFFFFFFu)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * 3;
    // The buffer belongs to the caller's image, so a later jump out of the decoder leaks nothing.
    try {
        image.Pixels.resize(rowBytes * info.output_height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.Width = static_cast<int>(info.output_width);
    image.Height = static_cast<int>(info.output_height);
    while (info.output_scanline < info.output_height) {
        // Rows are decoded straight into the image; libjpeg advances output_scanline after each
        // one.
        JSAMPROW row = image.Pixels.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1)
            return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool JpegSizePlausible(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes, bool arithmetic)
{
    // Each side is limited before multiplying, so the product cannot overflow 64 bits.
    if (width == 0 || height == 0 || width > kMaxJpegPixels || height > kMaxJpegPixels
        || width * height > kMaxJpegPixels)
        return false;
    if (arithmetic)
        return true;
    // An image of 12,000 x 12,500 has 375 x 391 = 146,625 units and so needs a file of at least
    // 18,329 bytes.
    const std::uint64_t units = ((width + 31) / 32) * ((height + 31) / 32);
    return units <= fileBytes * 8;
}

bool ReadJpegFile(const QString& path, RgbImage& image, bool* tooLarge)
{
    image = RgbImage();
    if (tooLarge)
        *tooLarge = false;
    int fd = -1;
    if (OpenUserFile(path, FileBounds::kChart, fd) != FileCheck::Ok)
        return false;
    std::FILE* file = ::fdopen(fd, "rb");
    // Once fdopen succeeds, fclose also closes the descriptor; only on failure must it be closed
    // here.
    if (!file) {
        ::close(fd);
        return false;
    }
    // A length that cannot be found stays 0, and a Huffman-coded file is then refused as too
    // large.
    std::uint64_t fileBytes = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long end = std::ftell(file);
        fileBytes = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    }
    std::rewind(file);
    jpeg_decompress_struct info;
    // With the struct zeroed, jpeg_destroy_decompress finds nothing to free if creation fails
    // early.
    std::memset(&info, 0, sizeof info);
    ErrorManager error;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = ErrorExit;
    error.pub.output_message = NoMessage;
    bool refused = false;
    const bool ok = Decode(info, error, file, fileBytes, image, refused);
    if (tooLarge)
        *tooLarge = refused;
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    if (!ok)
        image = RgbImage();
    return ok;
}

bool WriteBmp24File(const QString& path, const RgbImage& image)
{
    if (image.Width <= 0 || image.Height <= 0
        || image.Pixels.size() != image.PixelCount() * 3)
        return false;
    // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, stored as 16.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(image.Width) * 3 + 3) & ~3ull;
    const std::uint64_t dataBytes = rowBytes * static_cast<std::uint64_t>(image.Height);
    // The format's size fields have 32 bits, and the two headers take 14 + 40 = 54 bytes.
    if (dataBytes + 54 > 0xFFFFFFFFull)
        return false;
    BmpFileHeader fileHeader;
    fileHeader.size = static_cast<std::uint32_t>(dataBytes + 54);
    fileHeader.offBits = 54;
    BitmapInfoHeader info;
    info.width = image.Width;
    info.height = image.Height;
    info.bitCount = 24;
    info.sizeImage = static_cast<std::uint32_t>(dataBytes);
    info.xPelsPerMeter = 2835; // 72 dpi
    info.yPelsPerMeter = 2835;
    // QSaveFile replaces the target only at commit, so an early return leaves an existing file as
    // it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const Utilities u;
    if (!u.WriteBmpFileHeader(file, fileHeader)
        || file.write(reinterpret_cast<const char*>(&info), sizeof info) != sizeof info)
        return false;
    std::vector<std::uint8_t> row(rowBytes, 0);
    const std::size_t width = static_cast<std::size_t>(image.Width);
    // The bottom row goes first and each pixel is turned into blue, green, red; the padding bytes
    // stay zero from the row's creation.
    for (int y = image.Height - 1; y >= 0; --y) {
        const std::uint8_t* src = image.Pixels.data() + static_cast<std::size_t>(y) * width * 3;
        for (std::size_t x = 0; x < width; ++x) {
            row[3 * x] = src[3 * x + 2];
            row[3 * x + 1] = src[3 * x + 1];
            row[3 * x + 2] = src[3 * x];
        }
        if (file.write(reinterpret_cast<const char*>(row.data()), static_cast<qint64>(rowBytes))
            != static_cast<qint64>(rowBytes))
            return false;
    }
    return file.commit();
}
