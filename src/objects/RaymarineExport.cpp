/*
 * Turns a ticked list of waypoints into an xlsx workbook. Fill takes one entry per waypoint, the
 * caller then changes ticks and options, and Export checks the template, builds the rows and
 * saves. BuildWaypointWorkbook sits between rows and disk: it writes a temporary file and hands
 * back its bytes, an empty array standing for failure. Fill resets the output path and the
 * numbered names, so those two are to be set after it.
 */
#include "objects/RaymarineExport.h"

#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/MessageWindow.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <clocale>
#include <locale.h>

QString RaymarineExportFolder()
{
    return AppDir() + QStringLiteral("Data/Export/");
}

QString RaymarineTemplatePath()
{
    return RaymarineExportFolder() + QStringLiteral("RaymarineExportTemplate.xlsx");
}

QString RaymarineDefaultOutputPath()
{
    return RaymarineExportFolder() + QStringLiteral("RaymarineExport.xlsx");
}

namespace {

// The writer prints the numbers of its XML (page margins and the like) with
// the C library under the thread's locale: a decimal comma would make a
// workbook no reader opens. For this thread only, numbers use a point.
class PointNumbers
{
public:
    // Only the numeric category is changed, in a copy of the global locale; newlocale takes that
    // copy over when it succeeds, so c_ is all there is to free. When it fails, c_ is null and the
    // thread keeps its locale.
    PointNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE)))
    {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~PointNumbers()
    {
        if (c_) {
            // The thread must leave the locale before it is freed.
            uselocale(previous_);
            freelocale(c_);
        }
    }
    // A copy would restore and free the same locale twice.
    PointNumbers(const PointNumbers&) = delete;
    PointNumbers& operator=(const PointNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

} // namespace

QByteArray BuildWaypointWorkbook(const SheetCells& kept, const std::vector<SpreadsheetRow>& rows)
{
    // Has to live past workbook_close, where the writer produces the XML.
    const PointNumbers pointNumbers;
    // The writer only writes to a named file; the caller puts the bytes in
    // place durably.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("w.xlsx")));
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        return {};
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Waypoints");
    // No early return for a missing sheet: the workbook is freed by workbook_close further down,
    // so failures are only remembered here.
    bool ok = sheet != nullptr;
    // Only UTF-8 reaches the writer: it stores any bytes unchecked.
    auto put = [&](int row, int column, const QString& text) {
        // Rows count from 1 as in a sheet and the writer's from 0, while columns count from 0 in
        // both: row 2, column 0 is cell A2. After one failed write ok stays false and later cells
        // are skipped.
        if (ok && !text.isEmpty())
            ok = worksheet_write_string(sheet, static_cast<lxw_row_t>(row - 1), static_cast<lxw_col_t>(column),
                                        text.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    };
    // Of the template only the heading row is taken over; its rows from 2 on make way for the
    // waypoints.
    for (const auto& [at, text] : kept)
        if (at.first < 2)
            put(at.first, at.second, text);
    int row = 2;
    for (const SpreadsheetRow& r : rows) {
        for (int column = 0; column < kSpreadsheetColumns; ++column)
            put(row, column, r.cells[static_cast<size_t>(column)]);
        ++row;
    }
    // The close stands first in the condition so that it runs even after a failed cell: it writes
    // the file and frees the workbook.
    if (workbook_close(workbook) != LXW_NO_ERROR || !ok)
        return {};
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

RaymarineExport::RaymarineExport() : outputPath(RaymarineDefaultOutputPath()) {}

void RaymarineExport::Fill(LinkedList<WayPoint>& waypoints)
{
    numberedNames = false;
    outputPath = RaymarineDefaultOutputPath();
    entries_.clear();
    for (int i = 0; i < waypoints.Count(); ++i) {
        // Null slots get no entry, so an entry's index can be lower than the waypoint's index in
        // the list.
        WayPoint* waypoint = waypoints.GetAt(i);
        if (!waypoint)
            continue;
        Entry entry;
        entry.waypoint = std::make_unique<ObjectHold<WayPoint>>(waypoint);
        // A copy of the name for the list; Export asks the waypoint again, so a later rename still
        // reaches the workbook.
        entry.name = waypoint->GetName();
        entries_.push_back(std::move(entry));
    }
}

void RaymarineExport::TickAll(bool ticked)
{
    for (Entry& entry : entries_)
        entry.ticked = ticked;
}

int RaymarineExport::Export(const std::function<void(int, int)>& progress)
{
    if (entries_.empty()) {
        ShowMessage(LoadStr(6746), QString());
        return -1;
    }
    const QString templatePath = RaymarineTemplatePath();
    if (!FileExists(templatePath)) {
        ShowMessage(LoadStr(6743) + QLatin1Char(' ') + templatePath, QString());
        return -1;
    }
    SheetCells cells;
    // The template counts as usable when its sheet can be read and cell A2 contains "Waypoint".
    // The key is looked up before at is called, which needs it to exist.
    if (ReadWorkbookSheetFile(templatePath, QStringLiteral("Waypoints"), cells) != WorkbookRead::Ok ||
        !cells.contains({2, 0}) || !cells.at({2, 0}).contains(QStringLiteral("Waypoint"))) {
        ShowMessage(LoadStr(6744) + QLatin1Char(' ') + templatePath, QString());
        return -1;
    }
    SpreadsheetRowOptions options;
    options.numberedNames = numberedNames;
    options.comments = comments;
    options.group = group;
    options.separator = SpreadsheetSeparator(separatorText);
    std::vector<SpreadsheetRow> rows;
    const int count = static_cast<int>(entries_.size());
    for (int i = 0; i < count; ++i) {
        // Reported before the skip test, so unticked entries move the progress on too.
        if (progress)
            progress(i, count);
        const Entry& entry = entries_[static_cast<size_t>(i)];
        WayPoint* waypoint = entry.waypoint ? entry.waypoint->Get() : nullptr;
        SpreadsheetWaypoint values;
        if (!entry.ticked || !waypoint || !waypoint->GetPositionDegrees(values.latitude, values.longitude))
            continue;
        values.name = waypoint->GetName();
        values.comment = waypoint->GetComment();
        values.timeDays = waypoint->GetTime();
        // The number comes from the rows already built, not from the entry index: with the second
        // of three entries unticked, the third becomes "Waypoint 2".
        rows.push_back(BuildSpreadsheetRow(values, static_cast<int>(rows.size()) + 1, options));
    }
    if (progress)
        progress(0, count);
    // Written beside the output and renamed over it: the old file stays whole
    // until the new one is complete.
    const QByteArray bytes = BuildWaypointWorkbook(cells, rows);
    // Empty bytes mean the workbook failed and must not replace the old file. With nothing ticked
    // the workbook still has its heading, is saved, and 0 is returned.
    if (bytes.isEmpty() || !WriteFileDurably(outputPath, bytes)) {
        ShowMessage(LoadStr(6745), QString());
        return -1;
    }
    const int written = static_cast<int>(rows.size());
    {
        // The block ends the window's life before the closing message appears.
        std::unique_ptr<MessageWindow> window =
            MakeMessageWindow(QStringLiteral("Export .XLS Raymarine"), QString());
        window->SetLeftAligned();
        window->ClearLines();
        window->AddLine(QStringLiteral("%1 wpt(s).").arg(written));
        window->AddLine(QString());
        window->AddLine(outputPath);
        window->ShowModal();
    }
    ShowMessage(LoadStr(6742), QString());
    return written;
}
