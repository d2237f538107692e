// Coordinate edits under the record's masks: the masks become line-edit
// masks, what is typed is read back in the format the mask shows, and a
// format change takes effect for the next text typed.
#include "SettingsFixture.h"

#include "config/ui/MaskedEdit.h"
#include "geo/Geopoint.h"

#include <QLineEdit>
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

TEST(MaskedEdit, TypedPositionsReadInTheFormatShown)
{
    const int savedFormat = Settings.CoordinateFormat;
    const struct {
        int format;
        const char* mask;
        const char* typed;
        const char* shown;
        const char* value;
        double degrees;
    } cases[] = {
        {1, ">00°00'00.000\" L;0;_", "225430000s", "22°54'30.000\" S", "225430000S", -22.908333333},
        {0, ">00°00.000' L;0;_", "2254500s", "22°54.500' S", "2254500S", -22.908333333},
        {0, ">00°00' L;0;_", "2254n", "22°54' N", "2254N", 22.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        Settings.CoordinateFormat = c.format;
        QLineEdit edit;
        SetEditMask(edit, QString::fromUtf8(c.mask));
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit.displayText(), QString::fromUtf8(c.shown));
        const QString value = MaskedEditValue(edit, QString::fromUtf8(c.mask));
        EXPECT_EQ(value, QString::fromLatin1(c.value));
        Latitude lat;
        ASSERT_TRUE(lat.Parse(value));
        EXPECT_NEAR(lat.Degrees(), c.degrees, 1e-9);
    }
    // a half-typed edit gives only what was typed
    QLineEdit edit;
    SetEditMask(edit, QString::fromUtf8(cases[1].mask));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("225"));
    EXPECT_EQ(MaskedEditValue(edit, QString::fromUtf8(cases[1].mask)), "225");
    Settings.CoordinateFormat = savedFormat;
}
