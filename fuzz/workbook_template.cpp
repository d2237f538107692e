// Fuzz target: the workbook reader behind the spreadsheet template. Input
// whose first byte is even is a whole workbook; otherwise the rest becomes
// the sheet part of a workbook that is sound around it (with shared strings
// from the same bytes), so the cell parser is reached every time. Any input
// reads without a fault; a cell read has a row from 1 and a column from 0.
#include "objects/XlsxTemplate.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>

namespace {

const char kWorkbook[] =
    "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Waypoints\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
const char kRels[] = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";

bool Add(zip_t* zip, const char* name, const QByteArray& bytes)
{
    zip_source_t* s = zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
    if (!s)
        return false;
    if (zip_file_add(zip, name, s, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(s);
        return false;
    }
    return true;
}

// A workbook around the sheet bytes, in memory.
QByteArray Wrap(const QByteArray& sheet, const QByteArray& shared)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!out)
        return {};
    zip_source_keep(out);
    zip_t* zip = zip_open_from_source(out, ZIP_TRUNCATE, nullptr);
    QByteArray bytes;
    if (zip) {
        const QByteArray workbook(kWorkbook), rels(kRels);
        const bool added = Add(zip, "xl/workbook.xml", workbook) && Add(zip, "xl/_rels/workbook.xml.rels", rels) &&
                           Add(zip, "xl/worksheets/sheet1.xml", sheet) && Add(zip, "xl/sharedStrings.xml", shared);
        if (!added || zip_close(zip) != 0) {
            zip_discard(zip);
        } else if (zip_source_open(out) == 0) {
            char buffer[4096];
            zip_int64_t n = 0;
            while ((n = zip_source_read(out, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, static_cast<qsizetype>(n));
            zip_source_close(out);
        }
    }
    zip_source_free(out);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    QByteArray workbook = rest;
    if (data[0] & 1) {
        const qsizetype half = rest.size() / 2;
        workbook = Wrap(rest.left(half), rest.mid(half));
    }
    SheetCells cells;
    ReadWorkbookSheet(workbook, QStringLiteral("Waypoints"), cells);
    for (const auto& [at, text] : cells)
        if (at.first < 1 || at.second < 0)
            __builtin_trap();
    return 0;
}
