/*
 * Works the area dialog through its widgets (height, origin, button, memo) and compares the memo
 * with TopographicAreaNm2 for the same ring, so parsing, formatting and error texts are tested
 * rather than the area formula.
 */
#include "objects/ui/TAreaCalcDlg.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"

#include "ObjectsFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(ZoneAreaDialog, ProposesTheCentroidAndShowsTheAreaOrError)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.0;
    Settings.DistancesDecPlaces = 2;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    BuildEditMasks(Settings);
    AreaRings area;
    area.vertices = {GeoPoint(-23, -43), GeoPoint(-22, -43), GeoPoint(-22, -42), GeoPoint(-23, -42)};
    TAreaCalcDlg dialog(nullptr, area);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cálculo de área topográfica"));
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("0"));
    dialog.Button1->click();
    // Middle of the ring: (-23 + -22) / 2 = -22.5 and (-43 + -42) / 2 = -42.5; the origin fields
    // are left as the dialog filled them.
    const double lat = -22.5, lon = -42.5;
    const QString expected = DisplayDecimalText(TopographicAreaNm2(area, lat, lon, 0.0), 2) + QStringLiteral(" M2");
    EXPECT_EQ(dialog.Memo1->toPlainText(), expected);
    dialog.Edit3->setText(QStringLiteral("abc"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Error: a altura \"abc\" não é um número de metros."));
    // a height in either decimal mark
    dialog.Edit3->setText(QStringLiteral("12,5"));
    dialog.Button1->click();
    const QString raised = dialog.Memo1->toPlainText();
    dialog.Edit3->setText(QStringLiteral("12.5"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.Memo1->toPlainText(), raised);
    // Two identical error texts would pass the comparison above; the computed area rules that out.
    EXPECT_EQ(raised, DisplayDecimalText(TopographicAreaNm2(area, lat, lon, 12.5), 2) + QStringLiteral(" M2"));
    // The height is readable again, so the error can only come from the emptied origin.
    dialog.Edit3->setText(QStringLiteral("0"));
    dialog.MaskEdit1->clear();
    dialog.Button1->click();
    EXPECT_TRUE(dialog.Memo1->toPlainText().startsWith(QStringLiteral("Error: a posição de origem")))
        << "an origin that does not read";
}
