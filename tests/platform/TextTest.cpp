/*
 * Checks the conversion between QString and Windows-1252 bytes, and the lengths and cuts that
 * depend on it. Cp1252Length and TruncateCp1252 count one byte per character, whether given a
 * QString or UTF-8 text, so both forms must agree. TruncateUtf8 counts UTF-8 bytes instead.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

TEST(Text, EveryByteReadsBackTheSame)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1252(text), all);
}

TEST(Text, KnownCharacters)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    };
    // The last row holds the five bytes Windows-1252 leaves undefined. They map to the control
    // characters of the same number, without which the round trip of all 256 bytes would fail.
    const Case cases[] = {
        {0xB0, u'°'},   {0xE7, u'ç'},   {0xE3, u'ã'},   {0xC9, u'É'},
        {0x80, 0x20AC}, {0x96, 0x2013}, {0x9F, 0x0178}, {0x8A, 0x0160},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const Case& c : cases) {
        const char byte = static_cast<char>(c.byte);
        EXPECT_EQ(FromCp1252(&byte, 1), QString(QChar(c.unicode))) << int(c.byte);
        EXPECT_EQ(ToCp1252(QString(QChar(c.unicode))), QByteArray(1, byte)) << int(c.byte);
    }
}

TEST(Text, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    // U+0080 is a C1 control that Windows-1252 puts 0x80 (the euro) in place of
    EXPECT_EQ(ToCp1252(QString::fromUtf8("a\u0080b\u4e2d\U0001F600c")), QByteArray("a?b??c"));
    // The emoji takes two UTF-16 units but becomes one question mark, so it counts once.
    EXPECT_EQ(Cp1252Length(QString::fromUtf8("a\U0001F600")), 2);
}

TEST(Text, LengthCountsWindows1252Bytes)
{
    const char* utf8 = "Posição 12°30'";
    // 14 characters, although ç, ã and ° take two bytes each in UTF-8 and make that text 17 bytes
    // long.
    EXPECT_EQ(Cp1252Length(QString::fromUtf8(utf8)), 14);
    EXPECT_EQ(Cp1252Length(std::string_view(utf8)), 14);
    EXPECT_EQ(Cp1252Length(std::string_view("\xF0\x9F\x98\x80x")), 2);
}

TEST(Text, TruncationNeverCutsACharacter)
{
    struct Case {
        const char* utf8;
        qsizetype max;
        const char* expected;
    };
    // The limit is in Windows-1252 bytes: 2 keeps "aç", which is three bytes of UTF-8. Zero and
    // negative limits give empty text.
    const Case cases[] = {
        {"ação", 2, "aç"},
        {"ação", 4, "ação"},
        {"ação", 10, "ação"},
        {"ação", 0, ""},
        {"ação", -3, ""},
        {"a\U0001F600b", 2, "a\U0001F600"},
        {"a\U0001F600b", 1, "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateCp1252(std::string_view(c.utf8), c.max), c.expected) << c.utf8 << " " << c.max;
        EXPECT_EQ(TruncateCp1252(QString::fromUtf8(c.utf8), c.max), QString::fromUtf8(c.expected))
            << c.utf8 << " " << c.max;
    }
}

TEST(Text, MalformedUtf8IsCountedByteByByte)
{
    // a lone lead byte and a lone continuation byte: each one character
    const std::string bad = "a\xC3" "b\x80" "c";
    // a, C3, b, 80 and c make five.
    EXPECT_EQ(Cp1252Length(std::string_view(bad)), 5);
    EXPECT_EQ(TruncateCp1252(std::string_view(bad), 2), "a\xC3");
    // a sequence cut by the end of the text
    EXPECT_EQ(TruncateCp1252(std::string_view("ab\xE2\x82"), 3), "ab\xE2");
}

TEST(Text, Utf8TruncationFitsABufferWithoutCuttingASequence)
{
    // "aç" is three bytes, so a limit of 2 drops the whole ç.
    EXPECT_EQ(TruncateUtf8("aç", 2), "a");
    EXPECT_EQ(TruncateUtf8("aç", 3), "aç");
    EXPECT_EQ(TruncateUtf8("a\U0001F600", 4), "a");
    EXPECT_EQ(TruncateUtf8("abc", 0), "");
}
