/*
 * Builds the overview image in layers: a raster picture if the view supplies one, else a vector
 * cell's picture, else a placeholder, and then the outline of the view on top. Both source
 * pictures are kept between calls, and the frame is drawn on a converted image, so the kept
 * pictures never carry an old frame.
 */
#include "view/OverviewDrawing.h"

#include <QPainter>
#include <QPen>
#include <cctype>
#include <cstdlib>

#include "geo/Utilities.h"
#include "platform/Profile.h"
#include "view/Geocanvas.h"

long LeadingInteger(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::atol(bytes.constData());
}

QRect OverviewWindowRect(const QString& workingFile)
{
    const QString section = QStringLiteral("OmniWindowFixedCoordinates");
    // The default passed is an empty text, so a missing key and an empty one look alike here. A
    // value without digits, such as "abc", gives 0 and not the fallback.
    auto read = [&](const char* key, long fallback) {
        const QString text = GetPrivateProfileString(section, QLatin1String(key), QString(), 64, workingFile);
        return text.isEmpty() ? fallback : LeadingInteger(text);
    };
    const long left = read("Left", 0), top = read("Top", 326);
    const long width = read("Width", 252), height = read("Height", 260);
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width), static_cast<int>(height));
}

void OverviewDrawing::Drop()
{
    Picture_ = DibBlock();
    CellPicture_ = QImage();
}

QImage OverviewDrawing::Draw(GeoCanvas* view, int maxWidth, int maxHeight)
{
    if (!view)
        return {};
    ViewChart* chart = nullptr;
    // The last picture goes in and the result replaces it, null included, so the branches below
    // test this call's outcome.
    Picture_ = view->OverviewBitmap(maxWidth, maxHeight, Picture_, chart);
    QImage image;
    if (!Picture_.isNull()) {
        image = Utilities().DibToBitmap(Picture_, nullptr).convertToFormat(QImage::Format_RGB32);
    } else if (chart && chart->GetKind() == KindVectorCell) {
        // The test asks only whether a picture is held, not which cell it shows, so Drop has to
        // come before another cell is drawn.
        if (CellPicture_.isNull())
            CellPicture_ = VectorCellPicture(*chart, Painter_);
        if (!CellPicture_.isNull())
            image = CellPicture_.convertToFormat(QImage::Format_RGB32);
    }
    // A vector cell without a picture gets no cross; its image stays null and is returned as such
    // below.
    if (image.isNull() && !(chart && chart->GetKind() == KindVectorCell)) {
        // nothing to show: a black area with a red cross through its middle
        image = QImage(std::max(1, maxWidth), std::max(1, maxHeight), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setPen(QPen(QColor(255, 0, 0), 2));
        p.drawLine(image.width() / 2, 0, image.width() / 2, image.height());
        p.drawLine(0, image.height() / 2, image.width(), image.height() / 2);
    }
    if (image.isNull())
        return image;
    if (chart)
        DrawFrame(*view, chart, image);
    return image;
}

void OverviewDrawing::DrawFrame(GeoCanvas& view, const ViewChart* chart, QImage& image) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    double rotation = 0;
    // Without a frame for this chart the picture is left as it is.
    if (!view.OverviewFrame(*chart, image.width(), image.height(), left, top, right, bottom, rotation))
        return;
    QPoint corners[4];
    // The corners run round the frame, and the modulo below joins corner 3 back to corner 0.
    Utilities().RotatedCorners(rotation, left, top, right, bottom, corners);
    QPainter p(&image);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    for (int i = 0; i < 4; ++i)
        p.drawLine(corners[i], corners[(i + 1) % 4]);
    // where the view's top lies once it is turned
    if (rotation != 0) {
        // Redraws the first edge in blue over the red, which relies on corners 0 and 1 being the
        // view's top edge.
        p.setPen(QPen(QColor(0, 0, 255), 2));
        p.drawLine(corners[0], corners[1]);
    }
}
