// A sharing connection's text cut into sentences: whole lines only, joined
// across arrivals, checksums checked, overlong lines dropped, and a real log
// sent in random pieces giving each of its sentences exactly once.
#include "TestSupport.h"
#include "links/Sentence.h"
#include "links/ShareLineSplitter.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(ShareLineSplitter& splitter, std::initializer_list<std::string_view> arrivals)
{
    std::vector<std::string> out;
    for (std::string_view a : arrivals)
        splitter.Append(a, out);
    return out;
}

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kVdm = "!AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B";

TEST(ShareLineSplitter, LinesAreWholeAndKeptAsReceived)
{
    const struct {
        const char* what;
        std::vector<std::string> arrivals;
        std::vector<std::string> sentences;
    } cases[] = {
        {"one line in two arrivals", {kRmc.substr(0, 30), kRmc.substr(30) + "\r\n"}, {kRmc}},
        {"LF, CR or CR LF ends a line", {kRmc + "\n" + kVdm + "\r" + kRmc + "\r\n"}, {kRmc, kVdm, kRmc}},
        {"a line without its end waits", {kRmc + "\r\n" + kVdm}, {kRmc}},
        {"noise before the sentence is left out", {"xx" + kVdm + "\n"}, {kVdm}},
        {"a checksum that does not match", {kRmc.substr(0, kRmc.size() - 1) + "B\n" + kVdm + "\n"}, {kVdm}},
        {"no sentence start", {"GPRMC,1,A*00\n\n\r\n"}, {}},
        {"no checksum is a sentence", {"$GPGGA,1\n"}, {"$GPGGA,1"}},
    };
    for (const auto& c : cases) {
        ShareLineSplitter splitter;
        std::vector<std::string> out;
        for (const std::string& a : c.arrivals)
            splitter.Append(a, out);
        EXPECT_EQ(out, c.sentences) << c.what;
    }
}

TEST(ShareLineSplitter, OverlongLinesAreDroppedWholeAndCounted)
{
    ShareLineSplitter splitter;
    const std::string junk(ShareLineSplitter::kMaxLine, 'x');
    // the line grows past the limit over three arrivals; its tail is no sentence
    const std::vector<std::string> out = Split(splitter, {junk, "$", kRmc + "\n" + kVdm + "\n"});
    EXPECT_EQ(out, std::vector<std::string>{kVdm});
    EXPECT_EQ(splitter.Rejected(), 1u);
    EXPECT_EQ(splitter.Pending(), 0u);

    // a sentence too long for an event is refused as on a serial line
    std::string longBody = "GPTXT," + std::string(300, 'a');
    const std::string tooLong = "$" + longBody + "*" + NmeaChecksum(longBody);
    EXPECT_TRUE(Split(splitter, {tooLong + "\n"}).empty());
    EXPECT_EQ(splitter.Rejected(), 2u);

    // a reset forgets a partial line
    EXPECT_TRUE(Split(splitter, {"$GPRMC,12"}).empty());
    splitter.Reset();
    EXPECT_EQ(Split(splitter, {kVdm + "\n"}), std::vector<std::string>{kVdm});
}

TEST(ShareLineSplitter, HakefjordInRandomPiecesGivesEachSentenceOnce)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    QFile file(raw + "/Hakefjord.log");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string text = file.readAll().toStdString();

    // what a serial port would take, line by line
    std::vector<std::string> expected;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t lf = text.find('\n', from);
        if (lf == std::string::npos)
            break;
        std::string line = text.substr(from, lf - from);
        from = lf + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (RecogniseLine(line + "\r\n").verdict == LineVerdict::Sentence)
            expected.push_back(line.substr(line.find_first_of("$!")));
    }
    ASSERT_GT(expected.size(), 10000u);

    std::mt19937 random(20261213);
    std::uniform_int_distribution<std::size_t> size(1, 700);
    ShareLineSplitter splitter;
    std::vector<std::string> got;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min(size(random), text.size() - at);
        splitter.Append(std::string_view(text).substr(at, n), got);
        at += n;
    }
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

} // namespace
