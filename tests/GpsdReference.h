#pragma once
// gpsd's reference decoding of a receiver log (its .chk file): every input
// sentence echoed, each followed by the JSON reports gpsd made of it.
#include "ReceiverLog.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <string>
#include <vector>

struct Reference
{
    std::vector<std::string> sentences;
    std::vector<std::vector<QJsonObject>> reports;  // per sentence
};

inline Reference ReadReference(const QString& path)
{
    Reference ref;
    for (const std::string& line : ReceiverLogLines(path)) {
        if (line[0] == '$' || line[0] == '!') {
            ref.sentences.push_back(line);
            ref.reports.emplace_back();
        } else if (line[0] == '{' && !ref.reports.empty()) {
            ref.reports.back().push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
        }
    }
    return ref;
}

