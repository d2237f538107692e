#pragma once
// Reads a workbook back with an independent reader (openpyxl, run by the
// system's Python), so that what the writer produced is checked by code that
// shares nothing with ours.
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <map>
#include <utility>

namespace testsupport {

struct ReadBackCell {
    QString type; // openpyxl's data type: "s" text, "n" number, "f" formula ...
    QString value;
};
using ReadBackSheet = std::map<std::pair<int, int>, ReadBackCell>; // (row from 1, column from 0)

// False (with the reader's complaint in error) when openpyxl cannot read the
// file or has no sheet of that name.
inline bool ReadBackWorkbook(const QString& path, const QString& sheet, ReadBackSheet& cells, QString& error)
{
    static const char* script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb[sys.argv[2]]
out = []
for row in ws.iter_rows():
    for c in row:
        if c.value is not None:
            out.append([c.row, c.column - 1, c.data_type, str(c.value)])
print(json.dumps(out))
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        error = QString::fromUtf8(python.readAllStandardError());
        return false;
    }
    cells.clear();
    const QJsonArray list = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const auto& item : list) {
        const QJsonArray a = item.toArray();
        cells[{a[0].toInt(), a[1].toInt()}] = {a[2].toString(), a[3].toString()};
    }
    return true;
}

} // namespace testsupport
