/*
 * Loads three CSV tables into hashes and answers lookups from them. Translating a value takes two
 * steps: the acronym gives the attribute's numeric code and type, then code and value id together
 * give the meaning. Read has to run first; until then names come back empty and values unchanged.
 */
#include "vector/S57Vocabulary.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace {

// Every data line's fields (the heading line left out); false when the file
// does not open or is far larger than a dictionary table.
bool ReadTable(const QString& path, int fieldsNeeded, QList<QStringList>& rows)
{
    QFile file(path);
    // The limit is 16 << 20, or 16777216 bytes, checked before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > (16 << 20))
        return false;
    bool heading = true;
    while (!file.atEnd()) {
        // Reads one physical line at a time, so a quoted field cannot run over a line end.
        const QString line = QString::fromLatin1(file.readLine());
        if (heading) {
            heading = false;
            continue;
        }
        const QStringList fields = S57CsvFields(line);
        // Short rows, blank lines among them, are dropped silently; this is what lets Read index
        // the fields without checking.
        if (fields.size() >= fieldsNeeded)
            rows << fields;
    }
    return true;
}

} // namespace

QStringList S57CsvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Must be tested before the closing quote. The field "a ""b"", c" becomes a "b", c,
            // and the extra step skips the second quote of the pair.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            field += c;
        }
    }
    // The last field has no comma after it, so "a,b," gives three fields, the last one empty.
    fields << field;
    return fields;
}

bool S57Vocabulary::Read(const QString& folder, QString& error)
{
    const QDir dir(folder);
    QList<QStringList> rows;
    const QString objects = dir.filePath(QStringLiteral("s57objectclasses.csv"));
    if (!ReadTable(objects, 3, rows)) {
        error = objects;
        return false;
    }
    // A repeated acronym takes the later row. Nothing is cleared first, so a second Read adds to
    // and overwrites the first.
    for (const QStringList& r : rows)
        objects_.insert(r[2].trimmed(), r[1].trimmed());
    rows.clear();
    const QString attributes = dir.filePath(QStringLiteral("s57attributes.csv"));
    if (!ReadTable(attributes, 4, rows)) {
        error = attributes;
        return false;
    }
    for (const QStringList& r : rows) {
        Attribute a;
        a.Code = r[0].trimmed().toInt();
        a.Name = r[1].trimmed();
        // Only the first character of the type counts; an empty type leaves a null character, and
        // values of that attribute pass through untranslated.
        a.Type = r[3].trimmed().isEmpty() ? QChar() : r[3].trimmed()[0];
        attributes_.insert(r[2].trimmed(), a);
    }
    rows.clear();
    const QString expected = dir.filePath(QStringLiteral("s57expectedinput.csv"));
    if (!ReadTable(expected, 3, rows)) {
        error = expected;
        return false;
    }
    // The code goes into the key as written, while AttributeValue builds it from a number, so the
    // two match only for codes without leading zeros.
    for (const QStringList& r : rows)
        meanings_.insert(r[0].trimmed() + QLatin1Char(':') + r[1].trimmed(), r[2].trimmed());
    return true;
}

QString S57Vocabulary::ObjectName(const QString& acronym) const { return objects_.value(acronym); }

QString S57Vocabulary::AttributeName(const QString& acronym) const
{
    return attributes_.value(acronym).Name;
}

QString S57Vocabulary::AttributeValue(const QString& acronym, const QString& value) const
{
    const auto a = attributes_.constFind(acronym);
    if (a == attributes_.cend() || (a->Type != QLatin1Char('E') && a->Type != QLatin1Char('L')))
        return value;
    // a list may come as "(count:v1,v2)"
    QString list = value;
    if (list.startsWith(QLatin1Char('(')) && list.endsWith(QLatin1Char(')'))) {
        const qsizetype colon = list.indexOf(QLatin1Char(':'));
        // "(2:1,3)" loses everything up to the colon and then the last bracket, leaving "1,3";
        // "(1,3)" without a count loses just its brackets.
        list = list.mid(colon < 0 ? 1 : colon + 1);
        list.chop(1);
    }
    QStringList words;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString id = part.trimmed();
        // With code 75 and id 3 the key is "75:3"; an id without a meaning stands for itself.
        words << meanings_.value(QString::number(a->Code) + QLatin1Char(':') + id, id);
    }
    return words.join(QStringLiteral(", "));
}
