/*
 * Checks how the text of a bearing field becomes degrees, first through the dialog's widgets and
 * then by calling MarkReading directly. The first part uses one dialog from its untouched field to
 * the button that sets Fix and accepts it.
 */
#include "objects/Markslist.h"
#include "objects/ui/TMarkCfgDlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

TEST(ChartObjectsMarkDialog, ReadingNameAndFix)
{
    TMarkCfgDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Marcação"));
    double bearing = -1;
    ASSERT_TRUE(dialog.Reading(bearing));
    EXPECT_EQ(bearing, 0.0) << "the field left as 000";
    dialog.MaskEdit1->setText(QStringLiteral("045"));
    EXPECT_EQ(dialog.MaskEdit1->text(), QStringLiteral("045° T"));
    ASSERT_TRUE(dialog.Reading(bearing));
    EXPECT_EQ(bearing, 45.0);
    QTest::keyClicks(dialog.Edit1, QStringLiteral("Farol*/<>?\\ Sul"));
    EXPECT_EQ(dialog.Name(), QStringLiteral("Farol Sul"));
    EXPECT_FALSE(dialog.Fix);
    dialog.Button3->click();
    EXPECT_TRUE(dialog.Fix);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Whole turns are taken off, so 720 reads as 0, while infinity and a text without digits are
    // refused.
    const struct {
        const char* text;
        bool ok;
        double bearing;
    } cases[] = {{"359° T", true, 359}, {"720", true, 0}, {"1e20", true, std::fmod(1e20, 360.0)}, {"inf", false, 0},
                 {"° T", false, 0}};
    for (const auto& c : cases) {
        double b = -1;
        EXPECT_EQ(MarkReading(QString::fromUtf8(c.text), b), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(b, c.bearing) << c.text;
        }
    }
}
