#include <gtest/gtest.h>

#include "config/FixedText.h"

#include <string>

TEST(FixedText, KeepsAtMostSizeLessOneCharactersAndNeverSplitsASequence)
{
    struct Case
    {
        const char* input;
        const char* kept;
        bool whole;
    };
    // FixedText<5>: four characters counted as Windows-1252 bytes.
    const Case cases[] = {
        {"", "", true},
        {"4800", "4800", true},
        {"48000", "4800", false},
        {"nós", "nós", true},                                     // 3 characters, 4 UTF-8 bytes
        {"ação!", "ação", false},                                 // 2-byte characters count one each
        {"€€€€€", "€€€€", false},                                 // 3-byte characters
        {"a\xF0\x9F\x98\x80" "bcd", "a\xF0\x9F\x98\x80" "bc", false},  // outside the code page: one substitute byte
    };
    for (const Case& c : cases) {
        FixedText<5> text;
        EXPECT_EQ(text.assign(c.input), c.whole) << c.input;
        EXPECT_EQ(std::string(text.view()), c.kept) << c.input;
        // the heap-held text keeps exactly the same
        BoundedText<5> held;
        EXPECT_EQ(held.assign(c.input), c.whole) << c.input;
        EXPECT_EQ(std::string(held.view()), c.kept) << c.input;
    }
}

TEST(FixedText, MalformedInputStaysInsideTheBuffer)
{
    // A lead byte takes its continuation bytes as one character (\xE2\x80\x80);
    // stray continuation bytes after it count one each, as they read back.
    FixedText<3> text;
    const std::string input = "a\xE2" + std::string(40, '\x80');
    EXPECT_FALSE(text.assign(input));
    EXPECT_EQ(std::string(text.view()), "a\xE2\x80\x80");
    BoundedText<3> held;
    EXPECT_FALSE(held.assign(input));
    EXPECT_EQ(std::string(held.view()), "a\xE2\x80\x80");
}

TEST(FixedText, AssignmentReplacesTheWholeText)
{
    FixedText<15> port;
    port = "TCPIP";
    port = QString("COM1");
    EXPECT_EQ(port, "COM1");
    EXPECT_EQ(port.toQString(), QString("COM1"));
    port = "";
    EXPECT_TRUE(port.empty());
}

TEST(BoundedText, CostsWhatItHoldsNotItsBound)
{
    // an object's comment: up to 254 characters, mostly none
    BoundedText<255> comment;
    EXPECT_LT(sizeof comment, sizeof(FixedText<255>) / 20);
    comment = std::string(300, 'x');
    EXPECT_EQ(comment.view().size(), 254u);
    comment = QString("Boia");
    EXPECT_EQ(comment, "Boia");
    EXPECT_EQ(comment.toQString(), QString("Boia"));
    const BoundedText<255> copy = comment;
    EXPECT_EQ(copy, comment);
    comment.clear();
    EXPECT_TRUE(comment.empty());
    EXPECT_STREQ(comment.c_str(), "");
}
