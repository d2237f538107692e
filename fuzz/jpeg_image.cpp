// Fuzz target of the JPEG reader of OZI chart images: any bytes as the image
// file. Whatever it declares, an image it accepts holds its pixels whole and
// never more than the bound; nothing is allocated for a size it refuses.
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "charts/RgbImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        std::abort();
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.flush();
    RgbImage image;
    bool tooLarge = false;
    if (!ReadJpegFile(file.fileName(), image, &tooLarge)) {
        if (!image.Pixels.empty() || image.Width != 0)
            std::abort();
        return 0;
    }
    if (tooLarge || image.PixelCount() == 0 || image.PixelCount() > kMaxJpegPixels
        || image.Pixels.size() != image.PixelCount() * 3
        || !JpegSizePlausible(static_cast<std::uint64_t>(image.Width), static_cast<std::uint64_t>(image.Height), size,
                              true))
        std::abort();
    return 0;
}
