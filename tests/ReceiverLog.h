#pragma once
// The lines of a receiver log as a receiver sent them: comment lines ("#")
// and empty lines left out, line ends removed. The replay tests and the
// input benchmark read the logs of the test data alike.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>
#include <vector>

inline std::vector<std::string> ReceiverLogLines(const QString& path)
{
    QFile f(path);
    std::vector<std::string> lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    for (QByteArray line : f.readAll().split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.push_back(line.toStdString());
    }
    return lines;
}
