#pragma once
// The object names of the vector cell US1AK90M as ogrinfo lists them: many
// names that six or so letters do not tell apart.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "TestSupport.h"

#include <set>

// Empty when the cell or ogrinfo is absent.
inline std::set<QString> US1AK90MObjectNames()
{
    std::set<QString> names;
    const QString cell = testsupport::DataDir("s57/noaa/ENC_ROOT/US1AK90M");
    if (cell.isEmpty() || QStandardPaths::findExecutable("ogrinfo").isEmpty())
        return names;
    QProcess ogr;
    ogr.start("ogrinfo", {"-ro", "-al", "-q", cell + "/US1AK90M.000"});
    if (!ogr.waitForFinished(120000))
        return names;
    for (const QByteArray& line : ogr.readAllStandardOutput().split('\n')) {
        const QByteArray key = "OBJNAM (String) = ";
        if (const qsizetype at = line.indexOf(key); at >= 0)
            names.insert(QString::fromUtf8(line.mid(at + key.size())));
    }
    return names;
}
