/*
 * Lays out a list of text rows as pages and paints them on a paged device. Print first collects
 * all rows through needData, then measures the columns, and only then paints, repeating the whole
 * layout for each copy. ColumnWidths and DrawCells work in the points that Print's scaling sets
 * up, and share the fonts from ReportFont so that measured and painted text agree.
 */
#include "objects/BandedReport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// Sizes in points (1/72 inch): the painter is scaled so that one unit is one point.
constexpr double kTitleFont = 16.0;
constexpr double kTextFont = 9.0;
constexpr double kTitleHeight = 26.0;
constexpr double kStartHeight = 16.0;
constexpr double kHeaderHeight = 16.0;
constexpr double kLineHeight = 12.0;
constexpr double kFooterHeight = 16.0;
constexpr double kCellPadding = 6.0;

QFont ReportFont(double size, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    // A pixel size, because the painter's scale already turns one unit into one point; a point
    // size would be enlarged by the device resolution a second time.
    font.setPixelSize(static_cast<int>(size));
    font.setBold(bold);
    return font;
}

// Column widths from the widest text of each column (headers and every
// cell), shrunk in proportion when they do not fit the page.
std::vector<double> ColumnWidths(const QStringList& headers, const std::vector<QStringList>& rows, double pageWidth)
{
    // Headers are measured in bold and cells in regular type, as they are painted.
    const QFontMetricsF header(ReportFont(kTextFont, true));
    const QFontMetricsF cell(ReportFont(kTextFont, false));
    std::vector<double> widths(static_cast<size_t>(headers.size()), 0.0);
    for (qsizetype c = 0; c < headers.size(); ++c)
        widths[static_cast<size_t>(c)] = header.horizontalAdvance(headers[c]);
    for (const QStringList& row : rows)
        for (qsizetype c = 0; c < row.size() && c < headers.size(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], cell.horizontalAdvance(row[c]));
    double total = 0.0;
    for (double& w : widths) {
        // The padding is added before the page check, so it shrinks along with the text.
        w += kCellPadding;
        total += w;
    }
    // Two columns of 400 on a page 600 wide are scaled by 0.75 to 300 each; columns that already
    // fit are not stretched.
    if (total > pageWidth && total > 0.0)
        for (double& w : widths)
            w *= pageWidth / total;
    return widths;
}

// Uses the font currently set on the painter, so the caller sets it first. A row shorter than the
// columns leaves the rest blank, and text wider than its box ends in an ellipsis.
void DrawCells(QPainter& painter, const QStringList& cells, const std::vector<double>& widths, double y,
               double height)
{
    const QFontMetricsF metrics(painter.font());
    double x = 0.0;
    for (size_t c = 0; c < widths.size(); ++c) {
        const QString text = static_cast<qsizetype>(c) < cells.size() ? cells[static_cast<qsizetype>(c)] : QString();
        // Half the padding stays free on the right, which keeps neighbouring columns 3 points
        // apart.
        const QRectF box(x, y, widths[c] - kCellPadding / 2, height);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, box.width()));
        x += widths[c];
    }
}

} // namespace

void BandedReport::SetDefaultPage(QPagedPaintDevice& device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                     QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter));
}

bool BandedReport::Print(const ReportTarget& target)
{
    // Reset before the early returns, so a refused report counts 0 pages.
    pages_ = 0;
    if (!target.device)
        return false;
    if (beforePrint && !beforePrint())
        return false;
    // every row once, so the columns fit the widest cell of the whole report
    std::vector<QStringList> rows;
    // The same list is passed to each call and still holds the previous row, so needData must
    // replace its contents, not append to them.
    QStringList cells;
    while (needData && needData(cells))
        rows.push_back(cells);
    // The page must be settled before paintRect is read, since column widths and page breaks
    // depend on it.
    if (!target.pageChosen)
        SetDefaultPage(*target.device);
    const QRectF paper = target.device->pageLayout().paintRect(QPageLayout::Point);
    // A device at 600 dots per inch gives a scale of about 8.33.
    const double pointsPerUnit = target.device->logicalDpiY() / 72.0;
    QPainter painter;
    if (!painter.begin(target.device))
        return false;
    painter.scale(pointsPerUnit, pointsPerUnit);
    const double width = paper.width();
    const double height = paper.height();
    const std::vector<double> widths = ColumnWidths(headers, rows, width);
    const int copies = std::max(1, target.copies);
    for (int copy = 0; copy < copies; ++copy) {
        // Row position and page number restart with each copy, while pages_ runs on over all of
        // them.
        size_t next = 0;
        int page = 0;
        // The body runs before the test, so a report without rows still prints one page with title
        // and headers.
        do {
            // Opening the painter already provides the first page; a new one is requested only
            // from the second on, including the first page of a later copy.
            if (pages_ > 0)
                target.device->newPage();
            ++pages_;
            ++page;
            double y = 0.0;
            if (page == 1) {
                painter.setFont(ReportFont(kTitleFont, true));
                painter.drawText(QRectF(0, y, width, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
                painter.setFont(ReportFont(kTextFont, false));
                // Drawn in the same band as the title, at the right edge, so the height advances
                // once for both.
                painter.drawText(QRectF(0, y, width, kTitleHeight), Qt::AlignRight | Qt::AlignVCenter, printedAt);
                y += kTitleHeight;
                if (!startLabel.isEmpty()) {
                    const double labelWidth = QFontMetricsF(painter.font()).horizontalAdvance(startLabel) + kCellPadding;
                    painter.drawText(QRectF(0, y, labelWidth, kStartHeight), Qt::AlignLeft | Qt::AlignVCenter,
                                     startLabel);
                    painter.drawText(QRectF(labelWidth, y, width - labelWidth, kStartHeight),
                                     Qt::AlignLeft | Qt::AlignVCenter, startText);
                    y += kStartHeight;
                }
            }
            painter.setFont(ReportFont(kTextFont, true));
            DrawCells(painter, headers, widths, y, kHeaderHeight);
            y += kHeaderHeight;
            painter.drawLine(QPointF(0, y - 1), QPointF(width, y - 1));
            painter.setFont(ReportFont(kTextFont, false));
            // Rows stop above the footer. The default page is 720 by 540 points, so bottom is 524:
            // a first page with a start line begins its rows at 58 and holds 38, later pages begin
            // at 16 and hold 42.
            const double bottom = height - kFooterHeight;
            // a page always takes at least one line, however small the paper
            for (bool first = true; next < rows.size() && (first || y + kLineHeight <= bottom); first = false) {
                DrawCells(painter, rows[next++], widths, y, kLineHeight);
                y += kLineHeight;
            }
            painter.drawText(QRectF(0, height - kFooterHeight, width, kFooterHeight), Qt::AlignCenter,
                             QString::number(page));
        } while (next < rows.size());
    }
    return painter.end();
}
