// Coordinate edits under the record's masks: the masks become line-edit
// masks, what is typed is read back in the format the mask shows, and a
// format change takes effect for the next text typed.
#include "SettingsFixture.h"

#include "config/EditMask.h"
#include "config/ui/MaskedEdit.h"
#include "geo/Geopoint.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

TEST(MaskedEdit, RecordMasksBecomeLineEditMasks)
{
    const struct {
        const char* mask;
        const char* lineEdit;
    } cases[] = {
        {">00°00.000' L;0;_", ">99°99.999' A;_"},
        {">000°00' L;0;_", ">999°99' A;_"},
        {">00°00'00.000\" L;0;_", ">99°99'99.999\" A;_"},
        {"!99/99/00;1;*", "00/00/99;*"},
        {"<>ccC\\L\\0 N;0; ", "!xxXL\\0 \\N; "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineEditMask(QString::fromUtf8(c.mask)), QString::fromUtf8(c.lineEdit)) << c.mask;
}

// The edits show the user's decimal mark and take either mark typed; the
// value read is the same compact text in every locale.
TEST(MaskedEdit, TypedPositionsReadInTheFormatShown)
{
    const int savedFormat = Settings.CoordinateFormat;
    const QLocale savedLocale;
    const struct {
        int format;
        const char* mask;
        const char* typed;
        const char* shown; // '.' stands for the locale's mark
        const char* value;
        double degrees;
    } cases[] = {
        {1, ">00°00'00.000\" L;0;_", "225430000s", "22°54'30.000\" S", "225430000S", -22.908333333},
        {0, ">00°00.000' L;0;_", "2254500s", "22°54.500' S", "2254500S", -22.908333333},
        {0, ">00°00.000' L;0;_", "2854,500s", "28°54.500' S", "2854500S", -28.908333333},
        {0, ">00°00.000' L;0;_", "2854.500s", "28°54.500' S", "2854500S", -28.908333333},
        // typed as written on paper, blanks between the parts
        {0, ">00°00.000' L;0;_", "28 59,700 n", "28°59.700' N", "2859700N", 28.995},
        {1, ">00°00'00.000\" L;0;_", "22 54 30,000 s", "22°54'30.000\" S", "225430000S", -22.908333333},
        {0, ">00°00' L;0;_", "2254n", "22°54' N", "2254N", 22.9},
    };
    for (const char* name : {"pt_BR", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        const QString mark = QLocale().decimalPoint();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + c.typed);
            Settings.CoordinateFormat = c.format;
            QLineEdit edit;
            SetEditMask(edit, QString::fromUtf8(c.mask));
            edit.setCursorPosition(0);
            QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit.displayText(), QString::fromUtf8(c.shown).replace(QLatin1Char('.'), mark));
            const QString value = MaskedEditValue(edit, QString::fromUtf8(c.mask));
            EXPECT_EQ(value, QString::fromLatin1(c.value));
            Latitude lat;
            ASSERT_TRUE(lat.Parse(value));
            EXPECT_NEAR(lat.Degrees(), c.degrees, 1e-9);
        }
    }
    QLocale::setDefault(savedLocale);
    // a half-typed edit gives only what was typed
    QLineEdit edit;
    SetEditMask(edit, QString::fromUtf8(cases[1].mask));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("225"));
    EXPECT_EQ(MaskedEditValue(edit, QString::fromUtf8(cases[1].mask)), "225");
    Settings.CoordinateFormat = savedFormat;
}

// The masks as shown and the marks as typed, in both locales.
TEST(MaskedEdit, TheDecimalMarkFollowsTheLocale)
{
    const QLocale savedLocale;
    const struct {
        const char* locale;
        const char* mask;
        const char* shown;
        char typed;
        char read;
    } cases[] = {
        {"pt_BR", ">00°00.000' L;0;_", ">00°00,000' L;0;_", '.', ','},
        {"pt_BR", ">000°00'00.0\" L;0;_", ">000°00'00,0\" L;0;_", ',', ','},
        {"pt_BR", ">00°00' L;0;_", ">00°00' L;0;_", '5', '5'},
        {"C", ">00°00.000' L;0;_", ">00°00.000' L;0;_", ',', '.'},
        {"C", ">00°00.000' L;0;_", ">00°00.000' L;0;_", '.', '.'},
        {"C", "", "", 'N', 'N'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.mask);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(DisplayEditMask(QString::fromUtf8(c.mask)), QString::fromUtf8(c.shown));
        EXPECT_EQ(DisplayDecimalMark(QLatin1Char(c.typed)), QLatin1Char(c.read));
        // the value under the mask shown is the value under the record's
        EXPECT_EQ(EditMaskValue(QString::fromUtf8(c.mask), QStringLiteral("28°59,700' N")),
                  EditMaskValue(QString::fromUtf8(c.shown), QStringLiteral("28°59,700' N")));
    }
    QLocale::setDefault(savedLocale);
}

// A blank ends the part typed: the cursor goes past the literals after it,
// not past the decimal point, and stays at the start of a part.
TEST(MaskedEdit, ABlankEndsThePartTyped)
{
    const struct {
        const char* mask;
        int cursor;
        int after;
    } cases[] = {
        {">00°00.000' L;0;_", 1, 3},   // "2" then a blank: to the minutes
        {">00°00.000' L;0;_", 3, 3},   // the edit's own step past '°' already made
        {">00°00.000' L;0;_", 4, 11},  // within the minutes: past the decimals, to the letter
        {">00°00.000' L;0;_", 6, 11},  // within the decimals
        {">00°00.000' L;0;_", 11, 11}, // at the letter
        {">00°00'00.000\" L;0;_", 5, 6},
        {">00°00'00.000\" L;0;_", 8, 14},
        {">00°00.000' L;0;_", 0, 0},
        {">00°00.000' L;0;_", 40, 12},
        {"", 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorAfterTypedBlank(QString::fromUtf8(c.mask), c.cursor), c.after)
            << c.mask << " at " << c.cursor;
}

// The filter of typed marks and blanks touches nothing else: an edit without
// a mask keeps what is typed, and Enter reaches a coordinate's edit.
TEST(MaskedEdit, OtherKeysReachTheEditAsTyped)
{
    const QLocale savedLocale;
    QLocale::setDefault(QLocale(QStringLiteral("pt_BR")));
    QLineEdit name;
    SetEditMask(name, QString());
    QTest::keyClicks(&name, QStringLiteral("St. John, 2"));
    EXPECT_EQ(name.text(), QStringLiteral("St. John, 2"));

    QLineEdit latitude;
    SetEditMask(latitude, QStringLiteral(">00°00.000' L;0;_"));
    SetEditMask(latitude, QStringLiteral(">00°00.000' L;0;_"));
    int entered = 0;
    QObject::connect(&latitude, &QLineEdit::returnPressed, [&] { ++entered; });
    latitude.setCursorPosition(0);
    QTest::keyClicks(&latitude, QStringLiteral("2859.700n"));
    QTest::keyClick(&latitude, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(MaskedEditValue(latitude, QStringLiteral(">00°00.000' L;0;_")), QStringLiteral("2859700N"));
    QLocale::setDefault(savedLocale);
}
