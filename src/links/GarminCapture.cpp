/*
 * Puts the bytes handed to it into one file, which Open starts afresh after closing an earlier
 * one; while the file is not open, Append drops what it is given.
 */
#include "links/GarminCapture.h"

#include "platform/AppDir.h"

namespace garmin {

QString GarminCapture::FilePath()
{
    return AppDir() + QStringLiteral("garmindata.dat");
}

bool GarminCapture::Open()
{
    Close();
    QFile::remove(FilePath());
    file_.setFileName(FilePath());
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void GarminCapture::Append(const std::uint8_t* bytes, std::size_t count)
{
    if (file_.isOpen())
        file_.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(count));
}

void GarminCapture::Close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace garmin
