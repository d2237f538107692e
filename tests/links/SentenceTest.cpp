// Recognition of received lines by their address, the checksum, positional
// fields and strict number reading.
#include "links/Sentence.h"

#include <gtest/gtest.h>

namespace {

// "$" + body + "*hh" + CR LF
std::string Framed(const std::string& body, char start = '$')
{
    // The checksum is taken over the body alone, so the start character and the star stay outside
    // it. Rows built this way take their checksum from NmeaChecksum itself; rows with the digits
    // written out are independent of it.
    return std::string(1, start) + body + "*" + NmeaChecksum(body) + "\r\n";
}

// A row whose verdict is not Sentence is compared by verdict only; its KIND_OTHER and nullptr are
// fillers.
struct LineCase
{
    const char* name;
    std::string line;
    LineVerdict verdict;
    int kind;
    const char* textBegins;  // the event text's beginning, for recognised lines
};

TEST(SentenceRecognition, LinesByAddress)
{
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    // A known address loses its two talker letters, so GPRMC yields text from "RMC", while an
    // unknown one such as GPXTE, and PFEC, keep the whole address. Type names inside later fields
    // must not change the kind. A second "$" is accepted only if the checksum spans it: in the
    // run-together row the two equal halves cancel out and leave 24, the code of "$", which is not
    // the 6F that ends the line.
    const LineCase cases[] = {
        {"gps fix", rmc, LineVerdict::Sentence, KIND_RMC, "RMC,123519,A"},
        {"ais", Framed("AIVDM,1,1,,A,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0", '!'), LineVerdict::Sentence,
         KIND_VDM, "VDM,1,1,,A"},
        {"own ais", Framed("AIVDO,1,1,,,B3uBrjP0=0=Kjm8BoS`AcwUUwP06,0", '!'), LineVerdict::Sentence,
         KIND_VDO, "VDO,"},
        {"ttm two digits", Framed("RATTM,07,2.0,90.0,T,5.0,180.0,T,,,N,,T,,,A"), LineVerdict::Sentence,
         KIND_TTM, "TTM,07"},
        {"ttm one digit", Framed("RATTM,7,2.0,90.0,T,5.0,180.0,T,,,N,,T,,,A"), LineVerdict::Sentence,
         KIND_TTM, "TTM,7,"},
        {"depth", Framed("SDDBT,7.7,f,2.3,M,1.3,F"), LineVerdict::Sentence, KIND_DBT, "DBT,7.7"},
        {"gga holding GLL", "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,GLL\r\n",
         LineVerdict::Sentence, KIND_GGA, "GGA,"},
        {"vdm payload holding RMC", Framed("AIVDM,1,1,,B,RMC13u=gHP3CWPlvs2Q8sHW:5f,0", '!'),
         LineVerdict::Sentence, KIND_VDM, "VDM,"},
        {"xdr holding AIRTEMP", Framed("IIXDR,C,20.5,C,AIRTEMP"), LineVerdict::Sentence, KIND_OTHER,
         "IIXDR,C"},
        {"other", "$GPXTE,A,A,0.10,L,N*6F\r\n", LineVerdict::Sentence, KIND_OTHER, "GPXTE,A,A"},
        {"proprietary", Framed("PGRME,15.0,M,45.0,M,25.0,M"), LineVerdict::Sentence, KIND_OTHER, "PGRME"},
        {"furuno", Framed("PFEC,GPwpl,3537.254,N,13944.183,E,POINT1"), LineVerdict::Sentence, KIND_PFEC,
         "PFEC,GPwpl"},
        {"heading", Framed("HEHDT,274.07,T"), LineVerdict::Sentence, KIND_HDT, "HDT,274.07"},
        {"one-digit checksum", "$IIRSA,28,A,,*b\r\n", LineVerdict::Sentence, KIND_OTHER, "IIRSA"},
        {"lower-case checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6a\r\n",
         LineVerdict::Sentence, KIND_RMC, "RMC,"},
        {"noise before the sentence", "xy" + Framed("ECGLL,5119.881,N,00125.169,E,164326,A,D"),
         LineVerdict::Sentence, KIND_GLL, "GLL,5119.881"},
        {"wrong checksum", "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6B\r\n",
         LineVerdict::BadChecksum, KIND_OTHER, nullptr},
        {"star without digits", "$GPGLL,4916.45,N,12311.12,W,225444,A*\r\n", LineVerdict::BadChecksum,
         KIND_OTHER, nullptr},
        {"noise after the checksum", "$IIRSA,-16,A,,*2b<0x0D>\r\n", LineVerdict::Sentence, KIND_OTHER,
         "IIRSA"},
        {"checksum over the whole sentence", "$SDVLW,$SDVLW,,N,322.0,N,2315.4,N*74\r\n",
         LineVerdict::Sentence, KIND_OTHER, "SDVLW,$SDVLW"},
        {"two sentences run together", "$GPXTE,A,A,0.10,L,N$GPXTE,A,A,0.10,L,N*6F\r\n",
         LineVerdict::BadChecksum, KIND_OTHER, nullptr},
        {"no CR", "$GPXTE,A,A,0.10,L,N*6F\n", LineVerdict::NoCrLf, KIND_OTHER, nullptr},
        {"no start character", "GPXTE,A,A,0.10,L,N\r\n", LineVerdict::NotSentence, KIND_OTHER, nullptr},
        {"empty address", "$,1,2\r\n", LineVerdict::NotSentence, KIND_OTHER, nullptr},
        {"over-long", Framed("GPTXT," + std::string(300, 'A')), LineVerdict::TooLong, KIND_OTHER, nullptr},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LineRecognition r = RecogniseLine(c.line);
        EXPECT_EQ(r.verdict, c.verdict);
        // Besides having nothing more to compare, a refused row has a null textBegins, which must
        // not reach rfind below.
        if (c.verdict != LineVerdict::Sentence)
            continue;
        EXPECT_EQ(r.kind, c.kind);
        // textStart is an offset into the received line, noise included: in the row starting
        // "xy$ECGLL" the text begins at index 5.
        const std::string text = c.line.substr(r.textStart);
        // Searching backwards from position 0 can only match there, so this tests for a prefix.
        EXPECT_EQ(text.rfind(c.textBegins, 0), 0u) << text;
        // Recognition moves only the beginning; checksum and line end stay in the text.
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    }
}

TEST(SentenceFields, EmptyFieldsKeepTheirPlace)
{
    // Two neighbouring commas make an empty field that still counts, so the speed 005.5 stays at
    // index 5. The nine fields have indexes 0 to 8.
    const NmeaFields f("VTG,,T,034.4,M,005.5,N,,K*48\r\n");
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.count(), 9u);
    EXPECT_EQ(f[0], "VTG");
    EXPECT_FALSE(f.present(1));
    EXPECT_EQ(f[3], "034.4");
    EXPECT_EQ(f[8], "K");  // the checksum is no part of the last field
    EXPECT_FALSE(f.has(9));
    // An index past the end reads as an empty string, so callers may ask for optional trailing
    // fields without checking the count.
    EXPECT_EQ(f[42], "");

    // 200 commas separate 201 empty fields, and such a line has to be reported through ok().
    const NmeaFields many(std::string(200, ','));
    EXPECT_FALSE(many.ok());
}

TEST(SentenceFields, NumbersAreReadWholeOrNotAtAll)
{
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    };
    // The refused rows include forms that strtod would take in whole or in part: an exponent,
    // "nan", "inf", a leading space and "12.5A".
    const Case cases[] = {{"12.5", true, 12.5}, {"-0.5", true, -0.5}, {"+4", true, 4},  {"022.4", true, 22.4},
                          {".5", true, 0.5},    {"", false, 0},       {"A", false, 0}, {"12.5A", false, 0},
                          {"1e5", false, 0},    {"nan", false, 0},    {"inf", false, 0}, {"1.2.3", false, 0},
                          {".", false, 0},      {"-", false, 0},      {" 1", false, 0}};
    for (const Case& c : cases) {
        // -99 is no expected value, so a reader that reports success without storing a number is
        // caught.
        double v = -99;
        EXPECT_EQ(ReadNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    int i = 0;
    EXPECT_TRUE(ReadInteger("07", i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(ReadInteger("7.0", i));
    EXPECT_FALSE(ReadInteger("", i));
    // The value does not fit a 32-bit int and must be refused, not wrapped or clamped.
    EXPECT_FALSE(ReadInteger("99999999999", i));

    double c = 0;
    // The last two digits before the point are whole minutes and those before them degrees: 48 +
    // 7.038 / 60 = 48.1173, and for the longitude 11 + 31 / 60 = 11.516667.
    EXPECT_TRUE(ReadLatitude("4807.038", c));
    EXPECT_NEAR(c, 48.1173, 1e-9);
    EXPECT_TRUE(ReadLongitude("01131.000", c));
    EXPECT_NEAR(c, 11.516667, 1e-6);
    EXPECT_FALSE(ReadLatitude("48", c));         // no minutes
    EXPECT_FALSE(ReadLatitude("4860.000", c));   // minutes beyond 59
    EXPECT_FALSE(ReadLatitude("9100.000", c));   // beyond the pole
    EXPECT_FALSE(ReadLongitude("18100.000", c));
    EXPECT_FALSE(ReadLatitude("4-07.038", c));
}

TEST(SentenceChecksum, MatchesTheExclusiveOr)
{
    EXPECT_EQ(NmeaChecksum("GPXTE,A,A,0.10,L,N"), "6F");
    EXPECT_TRUE(ChecksumMatches("GPXTE,A,A,0.10,L,N*6F\r\n"));
    EXPECT_TRUE(ChecksumMatches("GPXTE,A,A,0.10,L,N"));  // none: accepted
    // G is no hexadecimal digit, so the pair cannot count as a checksum, nor as a missing one.
    EXPECT_FALSE(ChecksumMatches("GPXTE,A,A,0.10,L,N*6G"));
    // Changing "0" to "1" flips the lowest bit of the sum, giving 6E instead of 6F.
    EXPECT_FALSE(ChecksumMatches("GPXTE,A,A,0.11,L,N*6F"));
}

} // namespace
