// The tide table dialog driven offscreen: what it shows on opening, a new
// day on editing finished, a station picked from the list.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "TideFiles.h"
#include "platform/Numbers.h"
#include "vector/ui/TTidesDlgForm.h"

namespace {

QStringList Lines(const TTidesDlgForm& dialog)
{
    return dialog.Memo1->toPlainText().split('\n');
}

} // namespace

TEST(TTidesDlgFormTest, PredictsOnShowOnDateAndOnPick)
{
    TideKernel kernel;
    ASSERT_TRUE(WriteTestTcd(kernel.CellPath(), false));
    TTidesDlgForm dialog(nullptr, TestTideConstants::Longitude, TestTideConstants::Latitude + 0.1);
    EXPECT_EQ(dialog.windowTitle(), "Tábua de Marés");
    EXPECT_EQ(dialog.OkButton->text(), "Ok");
    EXPECT_EQ(dialog.Label3->text(), "Estações");
    EXPECT_EQ(dialog.Label4->text(), "Marés altas e baixas");
    EXPECT_EQ(dialog.PathLabel->text(), "(" + kernel.CellPath() + ")");
    EXPECT_TRUE(dialog.Edit1->isReadOnly());
    EXPECT_EQ(dialog.Edit1->text(), dialog.Table().LatitudeText());
    ASSERT_EQ(dialog.ListBox1->count(), 1);
    // the opener's date predicts nothing before the dialog shows
    dialog.DateTimePicker1->setDate(QDate(2019, 12, 31));
    EXPECT_EQ(dialog.Memo1->toPlainText(), "");

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QStringList lines = Lines(dialog);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines[0], DisplayDecimalPoint(QStringLiteral("Ponta Teste @ -23.500000 -45.100000")));
    EXPECT_TRUE(lines[26].startsWith("24:\t01.01.2020\t00:00 GMT\th = "));
    EXPECT_EQ(dialog.ListBox1->currentRow(), 0);
    // the position fields show the opening point until a station is picked
    EXPECT_NE(dialog.Edit1->text(), dialog.Table().LatitudeText());

    // a picked day redraws at once, before the focus leaves the date
    dialog.DateTimePicker1->setDate(QDate(2020, 12, 31));
    EXPECT_EQ(Lines(dialog).back(), "EcTidesPredict failed (104)");

    dialog.DateTimePicker1->setDate(QDate(2018, 6, 1));
    dialog.ListBox1->setCurrentRow(-1);
    dialog.ListBox1->setCurrentRow(0);
    lines = Lines(dialog);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_TRUE(lines[2].startsWith("0:\t01.06.2018\t00:00 GMT"));
    EXPECT_EQ(dialog.Table().SearchRadius(), 0.1);
    EXPECT_EQ(dialog.Edit1->text(), dialog.Table().LatitudeText());

    QTest::mouseClick(dialog.OkButton, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
