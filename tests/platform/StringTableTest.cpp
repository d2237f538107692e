/*
 * Runs ParseStringTable on a handmade table and then on the .tsv files in resources/strings. The
 * parser adds to the caller's table and returns the ids it met again. The second test relies on
 * that to gather all files in one table, which it then compares with what LoadStr returns.
 */
#include "TestSupport.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(StringTable, ParsesLinesAndEscapes)
{
    QHash<int, QString> table;
    // "\\n" reaches the parser as a backslash and an n, to be turned into a line break; the
    // unknown "\\q" stays as it is. Lines without a numeric id are skipped, which leaves six
    // entries.
    const QByteArray text = "1004\tERRO IMAGEREADER\r\n"
                            "\n"
                            "# a note\n"
                            "7283\tAtenção\n"
                            "20\tlinha 1\\nlinha 2\\tcoluna \\\\ fim \\q\n"
                            "21\tcom\ttab\n"
                            "22\t\n"
                            "x5\tnot an id\n"
                            "\tno id\n"
                            "1004\tsecond text\n"
                            "30\tno final line end";
    const QList<int> repeated = ParseStringTable(text, table);
    EXPECT_EQ(repeated, QList<int>{1004});
    // The first text of a repeated id is kept.
    EXPECT_EQ(table.value(1004), "ERRO IMAGEREADER");
    EXPECT_EQ(table.value(7283), QString::fromUtf8("Atenção"));
    EXPECT_EQ(table.value(20), "linha 1\nlinha 2\tcoluna \\ fim \\q");
    EXPECT_EQ(table.value(21), "com\ttab");
    EXPECT_TRUE(table.contains(22));
    EXPECT_EQ(table.value(22), "");
    EXPECT_EQ(table.value(30), "no final line end");
    EXPECT_EQ(table.size(), 6);
}

// Every committed table file is compiled in and read back the same, and no id
// is given twice across the files.
TEST(StringTable, EveryCommittedTextLoads)
{
    const QDir dir(testsupport::SourceDir() + "/resources/strings");
    QHash<int, QString> all;
    for (const QString& name : dir.entryList({"*.tsv"}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // One table serves all files, so an id repeated in a later file is reported there.
        const QList<int> repeated = ParseStringTable(file.readAll(), all);
        EXPECT_TRUE(repeated.isEmpty()) << name.toStdString() << " repeats id " << repeated.value(0);
    }
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        EXPECT_EQ(LoadStr(it.key()), it.value()) << it.key();
    EXPECT_EQ(LoadStr(-123456), QString());
}
