/*
 * Pulls the cell texts of one named sheet out of a zipped workbook with libzip and
 * QXmlStreamReader. The bytes are opened in memory, the sheet name is followed through the
 * workbook's relationships to a part of the archive, and the shared strings are loaded before the
 * cells, since cells refer to them by index. A failure in opening, finding or parsing ends the
 * read with the result for that stage and leaves the caller's map empty. Each part is loaded
 * whole, under a size limit, before it is parsed.
 */
#include "objects/XlsxTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>
#include <vector>

namespace {

// Far beyond any template; bounds what a damaged or hostile file can claim.
constexpr qint64 kMaxWorkbookBytes = 64LL * 1024 * 1024;
constexpr zip_uint64_t kMaxPartBytes = 32ULL * 1024 * 1024;
constexpr int kMaxCells = 1000000;
constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

struct ZipCloser {
    // Closes without writing anything back and also frees the source the archive was opened from.
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// One part of the archive whole, or false (missing, too big, damaged).
bool ReadPart(zip_t* zip, const QString& name, QByteArray& bytes)
{
    const QByteArray entry = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size comes from the archive itself, so it is checked before the buffer is sized by it.
    if (zip_stat(zip, entry.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes)
        return false;
    zip_file_t* file = zip_fopen(zip, entry.constData(), 0);
    if (!file)
        return false;
    bytes.resize(static_cast<qsizetype>(st.size));
    zip_uint64_t got = 0;
    bool ok = true;
    while (got < st.size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, st.size - got);
        // A part that ends before its stated size counts as damaged, not as a shorter part.
        if (n <= 0) {
            ok = false;
            break;
        }
        got += static_cast<zip_uint64_t>(n);
    }
    zip_fclose(file);
    return ok;
}

// The relationship target of the sheet named sheetName, as a part name.
QString SheetPartName(zip_t* zip, const QString& sheetName)
{
    QByteArray workbook;
    if (!ReadPart(zip, QStringLiteral("xl/workbook.xml"), workbook))
        return {};
    QString relId;
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd() && relId.isEmpty()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            const QXmlStreamAttributes attrs = xml.attributes();
            if (attrs.value(QLatin1String("name")) != sheetName)
                continue;
            // Matched by local name, so the namespace prefix (usually "r:") does not matter;
            // sheetId is a different name and is not picked up.
            for (const QXmlStreamAttribute& a : attrs)
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
        }
    }
    if (relId.isEmpty())
        return {};
    QByteArray rels;
    if (!ReadPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels))
        return {};
    QXmlStreamReader relXml(rels);
    while (!relXml.atEnd()) {
        if (relXml.readNext() == QXmlStreamReader::StartElement &&
            relXml.name() == QLatin1String("Relationship") &&
            relXml.attributes().value(QLatin1String("Id")) == relId) {
            // "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
            // "/xl/worksheets/sheet1.xml" gives the same, as archive entries are named without a
            // leading slash.
            const QString target = relXml.attributes().value(QLatin1String("Target")).toString();
            if (target.isEmpty())
                return {};
            // Targets are relative to xl/ unless absolute within the package.
            return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        }
    }
    return {};
}

// The text of every <si>: its <t> runs joined (phonetic runs left out).
std::vector<QString> SharedStrings(zip_t* zip)
{
    std::vector<QString> strings;
    QByteArray bytes;
    // The part is optional: a workbook without it gives an empty list, and a cell that refers to a
    // shared string then fails in ReadCells.
    if (!ReadPart(zip, QStringLiteral("xl/sharedStrings.xml"), bytes))
        return strings;
    QXmlStreamReader xml(bytes);
    QString current;
    int phonetic = 0;
    while (!xml.atEnd() && strings.size() < static_cast<size_t>(kMaxCells)) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("si"))
                current.clear();
            else if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                current += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (token == QXmlStreamReader::EndElement) {
            // Pushed even when empty, because cells find a string by its position here.
            if (xml.name() == QLatin1String("si"))
                strings.push_back(current);
            else if (xml.name() == QLatin1String("rPh") && phonetic > 0)
                --phonetic;
        }
    }
    return strings;
}

bool ReadCells(const QByteArray& sheet, const std::vector<QString>& shared, SheetCells& cells)
{
    QXmlStreamReader xml(sheet);
    int row = 0;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QString r = xml.attributes().value(QLatin1String("r")).toString();
            bool ok = false;
            // A row may omit its number and then follows the one before: after row 5 comes 6.
            const int number = r.isEmpty() ? row + 1 : r.toInt(&ok);
            if ((!r.isEmpty() && !ok) || number < 1 || number > kMaxRow)
                return false;
            row = number;
            nextColumn = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        if (row == 0)
            return false;
        const QXmlStreamAttributes attrs = xml.attributes();
        const QString ref = attrs.value(QLatin1String("r")).toString();
        const QString type = attrs.value(QLatin1String("t")).toString();
        int cellRow = row;
        int column = nextColumn;
        // A reference has to read and to name the row it stands in. Without one the cell takes the
        // column after the last: after C5 (column 2) comes 3, which is D.
        if (!ref.isEmpty() && (!ParseCellReference(ref, cellRow, column) || cellRow != row))
            return false;
        if (column >= kMaxColumn)
            return false;
        nextColumn = column + 1;
        QString value;
        bool haveValue = false;
        // Read to the cell's end: <v>, or <is><t> runs for inline strings.
        while (!xml.atEnd()) {
            // Consumes everything up to the cell's end tag. Other elements, such as a formula's f,
            // are passed over, so the stored result in v is what counts.
            const auto t = xml.readNext();
            if (t == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                haveValue = true;
            } else if (xml.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
                value += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                haveValue = true;
            }
        }
        // A cell with no value, such as one that only carries a format, gets no entry in the map.
        if (!haveValue)
            continue;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const qlonglong index = value.trimmed().toLongLong(&ok);
            if (!ok || index < 0 || static_cast<unsigned long long>(index) >= shared.size())
                return false;
            value = shared[static_cast<size_t>(index)];
        }
        if (cells.size() >= static_cast<size_t>(kMaxCells))
            return false;
        cells[{row, column}] = value;
    }
    // The reader also stops at malformed or cut-off XML, so leaving the loop alone does not prove
    // the sheet was read whole.
    return !xml.hasError();
}

} // namespace

bool ParseCellReference(const QString& reference, int& row, int& column)
{
    int i = 0;
    long long col = 0;
    while (i < reference.size() && reference[i] >= QLatin1Char('A') && reference[i] <= QLatin1Char('Z')) {
        // Letters count in base 26 with A as 1: "AB" is 1 * 26 + 2 = 28, so "AB12" gives row 12
        // and column 27. Checking the limit at each letter keeps a long run from overflowing.
        col = col * 26 + (reference[i].unicode() - 'A' + 1);
        if (col > kMaxColumn)
            return false;
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    long long number = 0;
    for (int j = i; j < reference.size(); ++j) {
        if (reference[j] < QLatin1Char('0') || reference[j] > QLatin1Char('9'))
            return false;
        number = number * 10 + (reference[j].unicode() - '0');
        if (number > kMaxRow)
            return false;
    }
    if (number < 1)
        return false;
    // row and column are written only here, so a refused reference leaves them as they were.
    row = static_cast<int>(number);
    column = static_cast<int>(col - 1);
    return true;
}

WorkbookRead ReadWorkbookSheet(const QByteArray& bytes, const QString& sheetName, SheetCells& cells)
{
    cells.clear();
    if (bytes.isEmpty() || bytes.size() > kMaxWorkbookBytes)
        return WorkbookRead::NotAWorkbook;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller, so bytes has to stay alive and unchanged until zip
    // is closed at the end of this function.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0,
                                                    &error);
    if (!source) {
        zip_error_fini(&error);
        return WorkbookRead::NotAWorkbook;
    }
    ZipPtr zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        // The archive takes over the source only when opening succeeds; here it still has to be
        // freed.
        zip_source_free(source);
        return WorkbookRead::NotAWorkbook;
    }
    // Empty also when the workbook or relationships part cannot be read, which is then reported as
    // a missing sheet.
    const QString part = SheetPartName(zip.get(), sheetName);
    if (part.isEmpty())
        return WorkbookRead::NoSheet;
    QByteArray sheet;
    if (!ReadPart(zip.get(), part, sheet))
        return WorkbookRead::BadSheet;
    // Cells read before the fault are dropped, so the caller never sees half a sheet.
    if (!ReadCells(sheet, SharedStrings(zip.get()), cells)) {
        cells.clear();
        return WorkbookRead::BadSheet;
    }
    return WorkbookRead::Ok;
}

WorkbookRead ReadWorkbookSheetFile(const QString& path, const QString& sheetName, SheetCells& cells)
{
    cells.clear();
    // A FIFO or device named like the template must not stall the export.
    if (!QFileInfo(path).isFile())
        return WorkbookRead::NotAWorkbook;
    QFile file(path);
    // The size is tested before readAll so that an oversized file is not loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxWorkbookBytes)
        return WorkbookRead::NotAWorkbook;
    return ReadWorkbookSheet(file.readAll(), sheetName, cells);
}
