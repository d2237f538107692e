// The vector class list against the object catalogue as Debian's gdal-data
// ships it (s57objectclasses.csv, installed by scripts/setup): every item is
// "<Acronym> - <ObjectClass>" of its catalogue row.
#include <gtest/gtest.h>

#include "config/S57ObjectClasses.h"
#include "vector/S57Vocabulary.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

const char* const kCatalogue = "/usr/share/gdal/s57objectclasses.csv";

TEST(CsvFields, QuotesCommasAndDoubledQuotes)
{
    EXPECT_EQ(S57CsvFields(QStringLiteral("5,\"Beacon, cardinal\",BCNCAR\r\n")),
              (QStringList{"5", "Beacon, cardinal", "BCNCAR"}));
    EXPECT_EQ(S57CsvFields(QStringLiteral("\"a \"\"b\"\"\",,c")), (QStringList{"a \"b\"", "", "c"}));
}

// Acronym -> class name of every row, after the header's column names.
QHash<QString, QString> CatalogueNames(QString& error)
{
    QHash<QString, QString> names;
    QFile file(QString::fromLatin1(kCatalogue));
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 is missing: install gdal-data (scripts/setup does)").arg(kCatalogue);
        return names;
    }
    const QStringList header = S57CsvFields(QString::fromLatin1(file.readLine()));
    const qsizetype nameColumn = header.indexOf(QStringLiteral("ObjectClass"));
    const qsizetype acronymColumn = header.indexOf(QStringLiteral("Acronym"));
    if (nameColumn < 0 || acronymColumn < 0) {
        error = QStringLiteral("no ObjectClass or Acronym column in %1").arg(kCatalogue);
        return names;
    }
    while (!file.atEnd()) {
        const QStringList row = S57CsvFields(QString::fromLatin1(file.readLine()));
        if (row.size() > std::max(nameColumn, acronymColumn))
            names.insert(row[acronymColumn], row[nameColumn]);
    }
    return names;
}

TEST(S57ObjectClasses, EveryItemIsItsCatalogueAcronymAndName)
{
    QString error;
    const QHash<QString, QString> names = CatalogueNames(error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    const QStringList items = S57ObjectClassList();
    ASSERT_EQ(items.size(), 155);
    QSet<QString> seen;
    for (const QString& item : items) {
        // the first word is what the class filter takes: the six-letter acronym
        const QString acronym = item.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(acronym.size(), 6) << item.toStdString();
        EXPECT_FALSE(seen.contains(acronym)) << item.toStdString();
        seen.insert(acronym);
        ASSERT_TRUE(names.contains(acronym)) << item.toStdString();
        EXPECT_EQ(item, acronym + QStringLiteral(" - ") + names.value(acronym));
    }
    EXPECT_EQ(items.first(), QStringLiteral("ACHARE - Anchorage area"));
    EXPECT_EQ(items.last(), QStringLiteral("WRECKS - Wreck"));
}

} // namespace
