#pragma once
// A printed list laid out in bands on paper: a title band opening the first
// page (title, the printing date and time, an optional start line), the
// column headers on top of every page, one detail line per row the report
// asks for, and the page number closing every page. Paints onto any paged
// device: a printer chosen in the print dialog, or a PDF file.
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// Where a report goes: the device, the number of copies (the report is
// painted that many times, since Qt's PDF printer makes no copies itself) and
// whether the device's page was chosen by the user; otherwise the report sets
// Letter paper, landscape, with 12.7 mm margins.
struct ReportTarget {
    QPagedPaintDevice* device = nullptr;
    int copies = 1;
    bool pageChosen = false;
};

class BandedReport
{
public:
    QString title;
    QString printedAt;      // the system field's date and time
    QString startLabel;     // empty: no start line
    QString startText;
    QStringList headers;    // one per printed column; an empty text prints no header
    // Before printing: false prints nothing at all.
    std::function<bool()> beforePrint;
    // Before each detail line: false when no row is left, else the cells of
    // the next line (one per column).
    std::function<bool(QStringList&)> needData;

    // Paints every copy; false when nothing was painted (no device, the
    // report refused to print, or the device could not be opened).
    bool Print(const ReportTarget& target);
    // Pages painted by the last Print, all copies together.
    int PagesPrinted() const { return pages_; }

    // The page the report sets when the user chose none.
    static void SetDefaultPage(QPagedPaintDevice& device);

private:
    int pages_ = 0;
};
