#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

#include "shell/Globals.h"
#include "vector/S57FeatureTexts.h"
#include "platform/Numbers.h"

// A feature with many attributes: its text closes with "\r\n..." once it has
// passed 399 characters and grows no further; the primitive text closes at 99.
TEST(S57FeatureTexts, TextsCloseOnceAtTheirMark)
{
    S57CappedText attributes = S57AttributeText();
    const QString value(30, QLatin1Char('x'));
    for (int i = 0; i < 40; ++i)
        S57AddAttribute(attributes, QStringLiteral("Nome %1").arg(i), value);
    EXPECT_FALSE(attributes.Open());
    EXPECT_TRUE(attributes.Text().endsWith(QStringLiteral(" : ") + value + QStringLiteral("\r\n\r\n...")));
    EXPECT_GE(attributes.Text().size() - 5, 400);
    EXPECT_LT(attributes.Text().size(), 400 + 50);
    // an empty name or value adds nothing
    S57CappedText empty = S57AttributeText();
    S57AddAttribute(empty, QStringLiteral("OBJNAM"), QString());
    S57AddAttribute(empty, QString(), QStringLiteral("x"));
    EXPECT_TRUE(empty.Text().isEmpty());

    S57CappedText primitive = S57PrimitiveText();
    primitive.Restart(QStringLiteral("Line"));
    int taken = 0;
    while (primitive.Add(S57EdgePointLine(70.4, -148.5, false, 0)))
        ++taken;
    EXPECT_GT(taken, 2);
    EXPECT_TRUE(primitive.Text().startsWith(QStringLiteral("Line\r\n")));
    EXPECT_TRUE(primitive.Text().endsWith(QStringLiteral("\r\n...")));
    // a closed text does not restart for the next primitive
    primitive.Restart(QStringLiteral("Area"));
    EXPECT_TRUE(primitive.Text().startsWith(QStringLiteral("Line")));

    // the search text stays bounded however many attributes follow
    S57CappedText search = S57SearchText();
    for (int i = 0; i < 2000; ++i)
        S57AddSearchAttribute(search, QStringLiteral("INFORM"), value);
    EXPECT_TRUE(search.Text().endsWith(QStringLiteral("...\r\n")));
    EXPECT_LT(search.Text().size(), 4000 + 50);
    EXPECT_EQ(search.Text().count(QStringLiteral("...")), 1);
}

// Result lines: distance with a leading zero below 10 NM so that the text
// order is the distance order, bearings cut to whole degrees, the name padded,
// the index in brackets; 100 NM or more is not listed.
TEST(S57FeatureTexts, SearchLinesSortByDistance)
{
    struct Case {
        double d, b, r;
        const char* name;
        int index;
        const char* line;
    } cases[] = {
        {9.5, 10.9, 20.2, "Bóia", 3, "09.500M    010°    020°    Bóia                    [00003]"},
        {10.2, 359.99, 0, "LIGHTS", 12, "10.200M    359°    000°    LIGHTS                  [00012]"},
        {0.0004, 0, 0, "X", 0, "00.000M    000°    000°    X                       [00000]"},
        {99.999, 5, 5, "Y", 1, "99.999M    005°    005°    Y                       [00001]"},
    };
    QStringList lines;
    for (const Case& c : cases) {
        const QString line = S57SearchLine(c.d, c.b, c.r, QString::fromUtf8(c.name), c.index);
        EXPECT_EQ(line, DisplayDecimalPoint(QString::fromUtf8(c.line)));
        EXPECT_EQ(S57SearchLineIndex(line), c.index);
        lines << line;
    }
    EXPECT_TRUE(S57SearchLine(100, 0, 0, QStringLiteral("Z"), 4).isEmpty());
    EXPECT_TRUE(S57SearchLine(101.3, 0, 0, QStringLiteral("Z"), 4).isEmpty());
    std::sort(lines.begin(), lines.end());
    EXPECT_TRUE(lines[0].startsWith(DisplayDecimalPoint(QStringLiteral("00.000M"))));
    EXPECT_TRUE(lines[1].startsWith(DisplayDecimalPoint(QStringLiteral("09.500M"))));
    EXPECT_TRUE(lines[2].startsWith(DisplayDecimalPoint(QStringLiteral("10.200M"))));
    EXPECT_EQ(S57SearchLineIndex(QStringLiteral("no index")), -1);
    EXPECT_EQ(S57SearchLineIndex(QStringLiteral("[abc]")), -1);
}

TEST(S57FeatureTexts, RelativeBearings)
{
    const struct {
        double bearing, course, relative;
    } cases[] = {{10, 0, 10}, {10, 350, 20}, {350, 10, 340}, {0, 0, 0}, {359.5, 359.5, 0}, {180, 0, 180}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(S57RelativeBearing(c.bearing, c.course), c.relative) << c.bearing << " " << c.course;
}

// Node and edge lines, box lines of a stored text, the offered classes.
TEST(S57FeatureTexts, PrimitiveLinesAndBoxes)
{
    Settings.CoordinateFormat = 0;
    const QString node = S57NodeLine(70.4, -148.5, 2.5, 6.5281, 12.7);
    EXPECT_TRUE(node.startsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(node.endsWith(DisplayDecimalPoint(QStringLiteral("   z=2.50   (d=6.528M 012°T)")))) << node.toStdString();
    EXPECT_TRUE(S57EdgePointLine(1, 2, true, -3.256).endsWith(DisplayDecimalPoint(QStringLiteral("   -3.26"))));
    EXPECT_FALSE(S57EdgePointLine(1, 2, false, -3.256).contains(DisplayDecimalPoint(QStringLiteral("-3.26"))));
    const struct {
        int kind;
        const char* name;
    } kinds[] = {{4, "Point"}, {5, "Sounding"}, {6, "Line"}, {7, "Area"}, {3, ""}, {8, ""}};
    for (const auto& k : kinds)
        EXPECT_EQ(S57PrimitiveKindName(k.kind), QString::fromLatin1(k.name)) << k.kind;

    EXPECT_EQ(S57TextBoxLines(QStringLiteral("a : 1\r\n\r\nb : 2\r\n"), 1023),
              (QStringList{QStringLiteral("a : 1"), QStringLiteral("b : 2")}));
    EXPECT_EQ(S57TextBoxLines(QStringLiteral("abcdef\r\ngh"), 3), QStringList{QStringLiteral("abc")});

    const QStringList& classes = S57SearchClasses();
    EXPECT_EQ(classes.size(), 155);
    EXPECT_EQ(classes.front(), QStringLiteral("ADMARE"));
    EXPECT_EQ(classes.back(), QStringLiteral("WRECKS"));
    EXPECT_TRUE(classes.contains(QStringLiteral("LIGHTS")));
}
