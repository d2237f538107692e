// Numbers as text are the same in every locale: '.' before the fraction, in and out.
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "TestSupport.h"
#include "platform/Numbers.h"

// Reads and writes the same values as in a point locale. Reading from the start of a text and
// reading a text as a whole are two overloads with different rules, and the table serves both.
TEST(Numbers, ReadAndWrittenWithAPointUnderACommaLocale)
{
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    // The C library now writes a comma: what these helpers replace.
    char c[16];
    // Without this proof that the locale is in force, the rest would pass even if the helpers
    // followed the locale.
    std::snprintf(c, sizeof c, "%.1f", 0.5);
    ASSERT_STREQ(c, "0,5");

    constexpr double inf = std::numeric_limits<double>::infinity();
    // Reading stops at the first character that cannot belong to the number: "12,5" gives 12 after
    // 2 characters, and "1e" gives 1 after 1 because no digits follow the e. Too large a number
    // becomes infinity and too small a one 0, with all their characters taken. A leading blank, a
    // second sign, "inf" and "nan" start no number.
    struct Read {
        const char* text;
        double value;  // NaN: no number starts here
        int used;      // characters taken from the start
    } reads[] = {
        {"0.050", 0.05, 5},          {"-22.9", -22.9, 5},         {"+7", 7, 2},
        {".333", 0.333, 4},          {"5.", 5, 2},                {"2.5430938929e+006,x", 2543093.8929, 17},
        {"1e", 1, 1},                {"12,5", 12, 2},             {"-0", -0.0, 2},
        {"1e400", inf, 5},           {"-1e400", -inf, 6},         {"1e-400", 0, 6},
        {"0.0000001e-330", 0, 14},   {"--1", NAN, 0},             {"+-1", NAN, 0},
        {" 1", NAN, 0},              {"inf", NAN, 0},             {"nan", NAN, 0},
        {".", NAN, 0},               {"-.", NAN, 0},              {"", NAN, 0},
        {"e5", NAN, 0},              {"0x10", 0, 1},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        // A value no row expects, so a refused text can be seen to leave it alone.
        double v = -1;
        const char* end = ParseDecimal(r.text, r.text + std::strlen(r.text), v);
        if (std::isnan(r.value)) {
            EXPECT_EQ(end, nullptr);
            EXPECT_EQ(v, -1);
            continue;
        }
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end - r.text, r.used);
        EXPECT_DOUBLE_EQ(v, r.value);
        // -0.0 and 0.0 compare equal, so the sign is checked by itself.
        EXPECT_EQ(std::signbit(v), std::signbit(r.value));
        // as a whole text: only when all of it is one finite number
        double whole = -1;
        // "12,5" fails as a whole because 2 of its 4 characters were used, and "1e400" because the
        // result is infinite, though all of it was read.
        const bool all = r.used == static_cast<int>(std::strlen(r.text)) && std::isfinite(r.value);
        EXPECT_EQ(ParseDecimal(std::string_view(r.text), whole), all);
    }

    // Exact ties go to the even digit: 2.5 gives 2, 3.5 gives 4 and 1234567.125 gives .12. The
    // double nearest 0.05 lies slightly above it, so one decimal gives 0.1. A negative count of
    // decimals acts as 0, and a request for 40 gives 17.
    struct Write {
        double value;
        int decimals;
        const char* text;
    } writes[] = {
        {-22.9, 6, "-22.900000"}, {0.05, 1, "0.1"},       {2.5, 0, "2"},          {3.5, 0, "4"},
        {1234567.125, 2, "1234567.12"}, {-0.0, 1, "-0.0"}, {0.000049, 4, "0.0000"}, {1e20, 1, "100000000000000000000.0"},
        {12.5, -3, "12"}, {1.0 / 3, 40, "0.33333333333333331"},
    };
    for (const Write& w : writes) {
        EXPECT_EQ(FormatDecimal(w.value, w.decimals), w.text) << w.value << " " << w.decimals;
        EXPECT_EQ(FormatDecimalText(w.value, w.decimals), QString::fromLatin1(w.text));
    }
}

// What the screen shows follows the user's locale; what is stored keeps the point.
TEST(Numbers, DisplayTextsTakeTheUsersDecimalPoint)
{
    // The default locale is shared by the whole process; this copy puts it back at the end.
    const QLocale before;
    struct Case {
        const char* locale;
        double value;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {"pt_BR", 0.05, 3, "0,050"},
        {"pt_BR", 0.96, 2, "0,96"},
        {"pt_BR", -28.5, 1, "-28,5"},
        {"pt_BR", 12.0, 0, "12"},
        {"en_US", 0.05, 3, "0.050"},
        {"C", 424.085, 3, "424.085"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DisplayDecimalText(c.value, c.decimals), QString::fromLatin1(c.shown));
        // The stored text is the shown one with its comma turned into a point, so both must round
        // alike and keep the same zeros.
        EXPECT_EQ(FormatDecimalText(c.value, c.decimals), QString::fromLatin1(c.shown).replace(u',', u'.'));
    }
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    // Works on finished text: the point changes, while degrees, minutes and letters stay.
    EXPECT_EQ(DisplayDecimalPoint(QString::fromUtf8("28°59.385'S")), QString::fromUtf8("28°59,385'S"));
    EXPECT_EQ(DisplayDecimalPoint(QStringLiteral("1.50 M")), QStringLiteral("1,50 M"));
    QLocale::setDefault(before);
}
