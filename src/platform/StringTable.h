#pragma once
// The string table: user-interface texts by numeric id, from every
// resources/strings/*.tsv compiled into the program (lines "id<TAB>text",
// UTF-8, escapes \n \t \\).
#include <QHash>
#include <QString>

// The text of id, or an empty text when the table has none.
QString LoadStr(int id);

// Adds the lines of one table file to table. Lines that are empty, start
// with '#', or have no valid id before a tab are skipped; an id already in
// the table keeps its first text. Returns the ids that were already there.
QList<int> ParseStringTable(const QByteArray& utf8, QHash<int, QString>& table);
