// Number fields read whole, with either decimal mark.
#include "platform/TypedEntry.h"

#include <gtest/gtest.h>

TEST(TypedEntry, WholeEntriesWithEitherMarkAndTheUnitLabel)
{
    struct Case {
        const char* text;
        const char* unit;
        bool ok;
        double value;
    };
    // A comma and a point are equal as decimal mark, but one entry may hold just one of them, so
    // neither can group thousands. Exponents, "nan" and "inf" are refused although common number
    // parsers take them. A label may be left out and its letter case is ignored, but it is
    // accepted only if the caller names it: "0,050 M" fails with an empty unit.
    const Case cases[] = {
        {"0,2", "", true, 0.2},       {"0.2", "", true, 0.2},      {" 12 ", "", true, 12.0},
        {"-3,5", "", true, -3.5},     {"+7", "", true, 7.0},       {",5", "", true, 0.5},
        {"5,", "", true, 5.0},        {"0,050 M", "M", true, 0.05}, {"0.050m", "M", true, 0.05},
        {"150 %", "%", true, 150.0},  {"150%", "%", true, 150.0},
        // the blanks of a label are optional
        {"045° T", "° T", true, 45.0}, {"045°T", "° T", true, 45.0}, {"45 ° t", "° T", true, 45.0},
        {"6,5 NÓS", "nós", true, 6.5}, {"5x M", "M", false, 0},    {"045° M", "° T", false, 0},
        {"abc", "", false, 0},        {"", "", false, 0},          {"  ", "", false, 0},
        {"1,2,3", "", false, 0},      {"1.2,3", "", false, 0},     {"5x", "", false, 0},
        {"1 000", "", false, 0},      {"1e3", "", false, 0},       {"nan", "", false, 0},
        {"inf", "", false, 0},        {"-", "", false, 0},         {",", "", false, 0},
        {"0,050 M", "", false, 0},    {"0,050 km", "M", false, 0}, {"M", "M", false, 0},
    };
    for (const Case& c : cases) {
        // A value no row expects, to show whether a refused entry wrote to it.
        double value = -99.0;
        EXPECT_EQ(ReadTypedEntry(QString::fromUtf8(c.text), value, QString::fromUtf8(c.unit)), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -99.0) << c.text << ": a refused entry leaves the value";
    }
}

TEST(TypedEntry, WholeNumbersAndTheMessages)
{
    long long n = 0;
    EXPECT_TRUE(ReadTypedWholeEntry(QStringLiteral(" 70000 "), n));
    EXPECT_EQ(n, 70000);
    EXPECT_TRUE(ReadTypedWholeEntry(QStringLiteral("150 %"), n, QStringLiteral("%")));
    EXPECT_EQ(n, 150);
    // Fractions are refused, not rounded. The last entry has twenty digits and exceeds a long
    // long, which must fail instead of wrapping or stopping at the limit.
    for (const char* bad : {"abc", "1,5", "1.5", "", "12a", "99999999999999999999"})
        EXPECT_FALSE(ReadTypedWholeEntry(QString::fromUtf8(bad), n)) << bad;
    // The message quotes the entry without its outer blanks.
    EXPECT_EQ(TypedEntryProblem(QStringLiteral("Raio Wpt."), QStringLiteral(" abc ")),
              QStringLiteral("Raio Wpt.: \"abc\" não é um número (vírgula ou ponto como separador decimal)."));
    EXPECT_EQ(TypedRangeProblem(QStringLiteral("Porta"), QStringLiteral("70000"), 1, 65535),
              QStringLiteral("Porta: 70000 fora da faixa de 1 a 65535."));
}
