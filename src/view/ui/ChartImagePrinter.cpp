/*
 * Both functions open the BMP for themselves, so only the printer's settings pass from preparing
 * to printing, and the scale comes from the size read at printing time.
 */
#include "view/ui/ChartImagePrinter.h"

#include <QPageLayout>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "view/BmpBands.h"

namespace {
constexpr int kPrintBandRows = 256;
}

bool PrepareChartPrinter(const QString& bmpPath, QPrinter& printer)
{
    BmpBandReader reader;
    if (!reader.Open(bmpPath))
        return false;
    const QFileInfo bmp(bmpPath);
    printer.setDocName(bmp.completeBaseName());
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(bmp.dir().filePath(bmp.completeBaseName() + QStringLiteral(".pdf")));
    printer.setPageOrientation(reader.Width() > reader.Height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    printer.setFromTo(1, 1);
    return true;
}

bool PrintChartImage(const QString& bmpPath, QPrinter& printer)
{
    BmpBandReader reader;
    if (!reader.Open(bmpPath))
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // The smaller ratio fits both sides: a 4000 x 2000 picture on a 2000 x 2000 page gets 0.5 and
    // covers 2000 x 1000 from the top left.
    const double scale = std::min(double(page.width()) / reader.Width(), double(page.height()) / reader.Height());
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool ok = true;
    // Rows count in picture pixels, as the painter scales them; 1000 rows give bands at 0, 256,
    // 512 and 768, the last 232 high.
    for (int top = 0; top < reader.Height() && ok; top += kPrintBandRows) {
        const QImage band = reader.Band(top, std::min(kPrintBandRows, reader.Height() - top));
        if (band.isNull())
            ok = false;
        else
            painter.drawImage(0, top, band);
    }
    // end() comes first so that it runs even after a failed band.
    return painter.end() && ok;
}
