#include "objects/Icone.h"

#include "config/Settings.h"
#include "geo/Utilities.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/ShellOpen.h"

#include <QFileInfo>

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Icone");

QImage ReadBitmap(const QString& path)
{
    const Utilities util;
    const DibBlock dib = util.ReadDibFile(path);
    return util.DibToBitmap(dib, nullptr);
}

} // namespace

QString IconMaskPath(const QString& bitmapPath)
{
    // The dot is sought in the file name alone, so a dot in a folder name does not count.
    // "buoy.bmp" has its dot at 4 of 8 characters and gives "buoy.msk"; "buoy.jpeg" has a
    // five-character ending and gives "buoy.jpeg.msk".
    const QString name = StoredFileName(bitmapPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (bitmapPath.size() >= 4 && dot >= 0 && name.size() - dot == 4)
        return bitmapPath.left(bitmapPath.size() - 4) + QStringLiteral(".msk");
    return bitmapPath + QStringLiteral(".msk");
}

Icone::Icone() = default;

Icone::Icone(double latitude, double longitude)
{
    Points.AddPoint(latitude, longitude);
    // The setting is a factor and the icon holds a percent: 1.5 becomes 150. A value that is not
    // finite falls back to 100, because converting it to int would be undefined.
    const double zoom = std::trunc(Settings.IcnSymbolZoom * 100.0);
    zoom_ = std::isfinite(zoom) ? static_cast<int>(std::clamp(zoom, 0.0, double(MaxZoom))) : 100;
}

void Icone::SetZoomPercent(int percent)
{
    // Zero is accepted; DrawSymbol then computes an empty size and paints no picture.
    zoom_ = std::clamp(percent, 0, MaxZoom);
}

void Icone::SetBitmapPath(const QString& path)
{
    // Nothing is loaded here: the next RefreshPictures sees that the path differs from
    // loadedPath_.
    bitmapPath_ = path.left(MaxPath);
    MarkUnsaved();
}

void Icone::SetContentPath(const QString& path)
{
    contentPath_ = path.left(MaxPath);
    MarkUnsaved();
}

void Icone::RefreshPictures()
{
    const QString path = ResolvePath(StoredPathOnDisk(bitmapPath_));
    const QDateTime time = QFileInfo(path).lastModified();
    if (path == loadedPath_ && time == loadedTime_)
        return;
    // Path and time are recorded before reading, so a bitmap that fails to read is not tried again
    // at each draw until its path or time changes.
    loadedPath_ = path;
    loadedTime_ = time;
    picture_ = ReadBitmap(path);
    const QString mask = ResolvePath(IconMaskPath(StoredPathOnDisk(bitmapPath_)));
    mask_ = FileExists(mask) ? ReadBitmap(mask) : QImage();
    if (!mask_.isNull() && mask_.size() != picture_.size())
        mask_ = QImage(); // a mask of another size would cut the wrong pixels
}

bool Icone::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int, double)
{
    // An icon without a bitmap is marked by a small red star of four crossing strokes, reaching 3
    // pixels from the position, whatever the zoom.
    if (bitmapPath_.isEmpty()) {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, QColor(255, 0, 0)));
        dc.MoveTo(x - 3, y - 3);
        dc.LineTo(x + 3, y + 3);
        dc.MoveTo(x + 3, y - 3);
        dc.LineTo(x - 3, y + 3);
        dc.MoveTo(x - 3, y);
        dc.LineTo(x + 3, y);
        dc.MoveTo(x, y - 3);
        dc.LineTo(x, y + 3);
        return true;
    }
    RefreshPictures();
    if (picture_.isNull())
        return true;
    const int w = static_cast<int>(std::trunc(picture_.width() * static_cast<double>(zoom_) / 100.0));
    const int h = static_cast<int>(std::trunc(picture_.height() * static_cast<double>(zoom_) / 100.0));
    // The margin is the full picture size, though only half of it extends from the centre, so a
    // picture partly inside the area is still drawn.
    if (w <= 0 || h <= 0 || x < left - w || x > right + w || y < top - h || y > bottom + h)
        return true;
    // Half the size is taken off to centre the picture: x = 100 with w = 33 gives 83.5, cut to 83.
    const int l = static_cast<int>(std::trunc(x - w / 2.0));
    const int t = static_cast<int>(std::trunc(y - h / 2.0));
    // The order matters: AND keeps the chart where the mask is white and clears it where black,
    // then OR adds the picture. The picture must be black under the white mask parts, or its
    // colours would mix with the chart.
    if (!mask_.isNull()) {
        dc.StretchBlt(l, t, w, h, mask_, 0, 0, mask_.width(), mask_.height(), BlitOp::SrcAnd);
        dc.StretchBlt(l, t, w, h, picture_, 0, 0, picture_.width(), picture_.height(), BlitOp::SrcPaint);
    } else {
        dc.StretchBlt(l, t, w, h, picture_, 0, 0, picture_.width(), picture_.height(), BlitOp::SrcCopy);
    }
    return true;
}

bool Icone::EditProperties(int)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    const bool ok = dialogs && dialogs->EditIcon(*this);
    MarkUnsaved();
    return ok;
}

bool Icone::OpenContent()
{
    if (contentPath_.isEmpty())
        return false;
    const QString path = ResolvePath(StoredPathOnDisk(contentPath_));
    // The check is made on the same resolved path that is then opened, not on the stored text.
    if (!IsOpenableContent(path))
        return false;
    return InstalledShellOpener().Open(path);
}

bool Icone::ToDocument(IniDocument& document) const
{
    // The position is fetched first, so an icon without one leaves the document untouched.
    double lat = 0.0, lon = 0.0;
    if (!GetPositionDegrees(lat, lon))
        return false;
    document.Set(kSection, QStringLiteral("Title"), GetName());
    document.Set(kSection, QStringLiteral("Comment"), GetComment());
    document.Set(kSection, QStringLiteral("ZoomFactor"), QString::number(zoom_));
    // Six decimals keep a latitude to about 11 centimetres.
    document.Set(kSection, QStringLiteral("Latitude"), FormatDecimalText(lat, 6));
    document.Set(kSection, QStringLiteral("Longitude"), FormatDecimalText(lon, 6));
    document.Set(kSection, QStringLiteral("BitmapFile"), bitmapPath_);
    document.Set(kSection, QStringLiteral("ContentPath"), contentPath_);
    return true;
}

bool Icone::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    return SaveObjectDocument(*this, fileName, [this](IniDocument& d) { return ToDocument(d); }, staged);
}

bool Icone::FromDocument(const IniDocument& document)
{
    const auto value = [&](const char* key) {
        return document.Value(kSection, QLatin1String(key)).value_or(QString());
    };
    // The old point goes before any check: a refused document leaves the icon without a position,
    // while its title, paths and zoom stay as they were.
    Points.Clear();
    const QString latitude = value("Latitude");
    const QString longitude = value("Longitude");
    double lat = 0.0, lon = 0.0;
    if (latitude.isEmpty() || longitude.isEmpty() || !ObjectFileVertex(latitude + QLatin1Char(' ') + longitude, lat, lon))
        return false;
    const QString zoomText = value("ZoomFactor");
    // A missing zoom means 100 percent; a fraction is cut off when the value is stored below.
    const double zoom = zoomText.isEmpty() ? 100.0 : ObjectFileNumber(zoomText);
    if (zoom < 0 || zoom > MaxZoom)
        return false;
    Name = value("Title");
    TakeComment(value("Comment"));
    zoom_ = static_cast<int>(zoom);
    bitmapPath_ = value("BitmapFile").left(MaxPath);
    contentPath_ = value("ContentPath").left(MaxPath);
    Points.AddPoint(lat, lon);
    return true;
}

bool Icone::LoadFromFile(const QString& fileName)
{
    return LoadObjectDocument(*this, fileName, [this](const IniDocument& d) { return FromDocument(d); });
}
