/*
 * Answers text lookups from one process-wide hash that the first LoadStr call fills. Table reads
 * the resource files in name order and hands each to ParseStringTable, which splits off the id and
 * unescapes the text. The hash does not change after that one load, so later lookups read it
 * without a lock.
 */
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <mutex>

namespace {

QString Unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            out += c; // unknown escape: kept as written
            out += next;
        }
    }
    return out;
}

const QHash<int, QString>& Table()
{
    static QHash<int, QString> table;
    static std::once_flag once;
    std::call_once(once, [] {
        const QDir dir(QStringLiteral(":/strings"));
        // The sort matters because the first text of an id wins: a.tsv beats b.tsv.
        const QStringList files =
            dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                ParseStringTable(file.readAll(), table);
        }
    });
    return table;
}

} // namespace

QList<int> ParseStringTable(const QByteArray& utf8, QHash<int, QString>& table)
{
    QList<int> repeated;
    const QString text = QString::fromUtf8(utf8);
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        // -1 is a line without a tab, 0 one with nothing before it.
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (!ok)
            continue;
        if (table.contains(id)) {
            repeated.append(id);
            continue;
        }
        // Unescaped only after the split, so a written \t or \n cannot end the id or the line.
        table.insert(id, Unescape(line.mid(tab + 1)));
    }
    return repeated;
}

QString LoadStr(int id)
{
    return Table().value(id);
}
