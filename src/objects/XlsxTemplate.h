#pragma once
// Reads the cells of one sheet of a workbook (.xlsx: a zip of XML parts) as
// texts. The spreadsheet writer opens no existing workbook, so the export
// copies what it keeps of its template through this reader. Everything is
// outside input: sizes, counts and cell references are checked before use.
#include <QByteArray>
#include <QString>

#include <map>
#include <utility>

// Cells by (row from 1, column from 0): shared, inline and formula-result
// strings as written, numbers and booleans as their stored text.
using SheetCells = std::map<std::pair<int, int>, QString>;

enum class WorkbookRead { Ok, NotAWorkbook, NoSheet, BadSheet };

// The sheet named sheetName (exact) of the workbook held in bytes.
WorkbookRead ReadWorkbookSheet(const QByteArray& bytes, const QString& sheetName, SheetCells& cells);
// The same from a file; NotAWorkbook when it cannot be read.
WorkbookRead ReadWorkbookSheetFile(const QString& path, const QString& sheetName, SheetCells& cells);

// "A2" -> row 2, column 0; false for anything but letters then digits in range.
bool ParseCellReference(const QString& reference, int& row, int& column);
