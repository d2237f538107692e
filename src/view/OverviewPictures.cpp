/*
 * Finds, checks, reads and writes the overview pictures, and makes a vector cell's picture when no
 * current file exists. The path depends on the chart id and the night settings, and the file's
 * time decides whether it may still be used. VectorCellPicture ties these steps together and
 * leaves the drawing to a CellPainter, whose success decides whether the result is saved.
 */
#include "view/OverviewPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "config/Settings.h"
#include "geo/Utilities.h"
#include "platform/AppDir.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "vector/S57kernel.h"
#include "view/ViewChart.h"

QString OverviewFolder()
{
    // Trimming makes a value of blanks count as empty, which selects the program folder.
    const QString folder = GetPrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"), QString(),
                                                   256, AppDir() + QStringLiteral("redov.ini"))
                               .trimmed();
    // cleanPath drops a final separator ("/" itself stays)
    if (folder.isEmpty())
        return QDir::cleanPath(NormalizeSeparators(AppDir()));
    return QDir::cleanPath(ResolvePath(NormalizeSeparators(folder)));
}

QString OverviewPicturePath(const QString& folder, const QString& chartId, bool night, float nightFactor)
{
    // Rounding keeps the percent right when a float lies just under it: 0.29 times 100 is slightly
    // below 29, and truncation would name it 28. Factors that round to the same percent, such as
    // 0.499 and 0.501, share one file.
    QString name = chartId;
    if (night)
        name += QStringLiteral("_night") + QString::number(static_cast<int>(std::lround(nightFactor * 100.0)));
    return folder + QLatin1Char('/') + name + QStringLiteral(".bmp");
}

QString OverviewPicturePathOf(const ViewChart& chart)
{
    return OverviewPicturePath(OverviewFolder(), chart.GetChartId(), Settings.NightMode, Settings.NightVisionCoef);
}

bool OverviewPictureCurrent(const QString& picture, const QDateTime& chartModified)
{
    const QFileInfo info(picture);
    if (!info.isFile())
        return false;
    // Equal times count as current.
    return !chartModified.isValid() || info.lastModified() >= chartModified;
}

DibBlock ReadOverviewPicture(const QString& picture, const QDateTime& chartModified)
{
    if (!OverviewPictureCurrent(picture, chartModified))
        return {};
    return Utilities().ReadDibFile(picture);
}

bool SaveOverviewPicture(const QString& picture, const DibBlock& dib)
{
    return Utilities().SaveDib(picture, dib);
}

// An extent of 400 by 800 gives a ratio of 2, so 100 by 200 pixels. The signs of the extent do not
// matter.
bool VectorCellPictureSize(double pixelWidth, double pixelHeight, int& width, int& height)
{
    pixelWidth = std::fabs(pixelWidth);
    pixelHeight = std::fabs(pixelHeight);
    // Written as a negated comparison so that NaN is refused along with zero, before the division
    // below.
    if (!(pixelWidth > 0) || !std::isfinite(pixelWidth) || !std::isfinite(pixelHeight))
        return false;
    const double r = pixelHeight / pixelWidth;
    if (r > 1) {
        height = 200;
        width = static_cast<int>(200 / r);
    } else {
        width = 200;
        height = static_cast<int>(r * 200);
    }
    // a sliver still gets a row (or column) to show
    width = std::max(width, 1);
    // 1000 by 1 would truncate to a height of 0, which makes a null image.
    height = std::max(height, 1);
    return true;
}

QImage VectorCellPicture(const ViewChart& cell, CellPainter& painter)
{
    GeoBounds box;
    if (!cell.GetOutlineBox(box))
        return {};
    // The north-west and south-east corners of the box span the extent. It is worked out before
    // the file is looked for, so a cell without one gives null even if a picture is stored.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!cell.GeoToPixel(box.North, box.West, x0, y0) || !cell.GeoToPixel(box.South, box.East, x1, y1))
        return {};
    int width = 0, height = 0;
    if (!VectorCellPictureSize(x1 - x0, y1 - y0, width, height))
        return {};
    const QString path = OverviewPicturePathOf(cell);
    if (OverviewPictureCurrent(path, cell.GetModificationTime())) {
        // A stored picture keeps the size it was saved with; one that does not load falls through
        // to a new drawing.
        QImage stored(path);
        if (!stored.isNull())
            return stored.convertToFormat(QImage::Format_RGB888);
    }
    QImage picture(width, height, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    // A new QImage has undefined pixels, and this white is also what shows when the painter fails.
    picture.fill(Qt::white);
    if (painter.DrawCell(cell, picture)) {
        // Encoded in memory first, so a failed encoding never touches the file.
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        // a picture that cannot be kept is still shown
        if (picture.save(&bytes, "BMP"))
            WriteFileDurably(path, bytes.data());
    }
    return picture;
}

bool KernelCellPainter::DrawCell(const ViewChart& cell, QImage& picture)
{
    if (!Settings.VectorKernelReady)
        return false;
    // The kernel is asked by a narrow path in the local 8-bit encoding; a cell it does not list is
    // not drawn.
    const S57CellEntry* entry = S57FindCell(cell.GetFilePath().toLocal8Bit().constData());
    GeoBounds box;
    if (!entry || !cell.GetOutlineBox(box))
        return false;
    // The inner block ends the device context before the caller reads or saves the picture.
    bool drawn = false;
    {
        DeviceContext dc(&picture);
        drawn = S57DrawCell(*entry, dc, picture.width(), picture.height(), 0, box.North, box.West, box.South,
                            box.East);
        dc.Flush();
    }
    return drawn;
}
