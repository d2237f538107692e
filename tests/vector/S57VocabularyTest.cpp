/*
 * Checks dictionary lookups in both directions of failure: unknown names or codes after a
 * successful Read, and a Read from a folder without the tables.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "vector/S57Vocabulary.h"

// Names of classes and attributes, enumerations and lists of them in words,
// as GDAL's dictionary tables give them; anything unknown stays as read.
TEST(S57Vocabulary, TranslatesFromTheDictionaryTables)
{
    S57Vocabulary words;
    QString error;
    ASSERT_TRUE(words.Read(QStringLiteral("/usr/share/gdal"), error)) << error.toStdString();
    EXPECT_EQ(words.ObjectName(QStringLiteral("LIGHTS")), QStringLiteral("Light"));
    EXPECT_EQ(words.ObjectName(QStringLiteral("XXXXXX")), QString());
    EXPECT_EQ(words.AttributeName(QStringLiteral("DRVAL1")), QStringLiteral("Depth range value 1"));
    // "(2:1,3)" carries a count, 2, before its codes and must give the same words as the bare
    // "1,3". "Ponta, Sul" shows that a comma in free text doesn't make it a list.
    const struct {
        const char *acronym, *value, *words;
    } cases[] = {
        {"COLOUR", "(2:1,3)", "white, red"}, {"COLOUR", "1,3", "white, red"}, {"COLOUR", "3", "red"},
        {"COLOUR", "99", "99"},              {"OBJNAM", "Ponta, Sul", "Ponta, Sul"},
        {"DRVAL1", "2.5", "2.5"},            {"XXXXXX", "7", "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words.AttributeValue(QString::fromLatin1(c.acronym), QString::fromUtf8(c.value)),
                  QString::fromUtf8(c.words))
            << c.acronym << " " << c.value;

    // The error text has to end in the name of the file that couldn't be read.
    QTemporaryDir empty;
    S57Vocabulary none;
    EXPECT_FALSE(none.Read(empty.path(), error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("s57objectclasses.csv")));
}
