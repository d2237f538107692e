// The terrain of a real cell, US1AK90M off northern Alaska, and its
// generation from the properties dialog.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "PictureCheck.h"
#include "US1AK90MTerrain.h"
#include "platform/AppDir.h"
#include "vector/TerrainCellDepths.h"
#include "vector/TerrainGeneration.h"
#include "vector/ui/TS57MapCfgDlg.h"
#include "view/MapViewChart.h"

namespace {

TEST_F(US1AK90MTerrain, PlanOfTheCell)
{
    const TerrainPlan at16 = PlanTerrain(area, 16, 32);
    EXPECT_EQ(at16.Rows, 37);
    EXPECT_EQ(at16.Columns, 63);
    EXPECT_NEAR(at16.SoundingRadiusNm, 16.97, 0.005);
    EXPECT_NEAR(at16.SampleRadiusNm, 14.68, 0.005);
    const TerrainPlan at8 = PlanTerrain(area, 8, 32);
    EXPECT_EQ(at8.Rows, 74);
    EXPECT_EQ(at8.Columns, 127);
    EXPECT_NEAR(at8.SampleRadiusNm, 7.34, 0.005);
}

// Every water sample finds soundings, 139 of the 1,241 only at 2 to 16 times
// the radius (before, they lay at 0 as land: pillars in a 3,900 m basin), and
// none stands apart from all its sounded neighbours by 1,000 m. (Three stand
// that far from their neighbours' mean: single soundings of 848.5 and
// 914.4 m on the shallows at the cell's north edge, each beside another
// sample on the same shallows.) The picture is the committed one.
TEST_F(US1AK90MTerrain, WaterSamplesFollowTheirNeighbours)
{
    const TerrainOutcome out = Generate(16, 32);
    ASSERT_TRUE(out.RawWritten);
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Terrain.raw"))).size(), 1048576);
    const TerrainSamples& s = out.Samples;
    ASSERT_EQ(s.Done, 37 * 63);
    const double radius = PlanTerrain(area, 16, 32).SoundingRadiusNm;
    int water = 0, farther = 0;
    for (int i = 0; i < s.Rows; ++i)
        for (int j = 0; j < s.Columns; ++j) {
            const TerrainSample& here = s.At(j, i);
            EXPECT_NE(here.Kind, TerrainSampleKind::NoSoundings) << j << " " << i;
            if (here.Kind != TerrainSampleKind::Sounded)
                continue;
            ++water;
            EXPECT_GT(here.Z, 0) << j << " " << i;
            const double factor = here.RadiusNm / radius;
            if (factor > 1.001) {
                ++farther;
                EXPECT_TRUE(std::fabs(factor - std::round(factor)) < 1e-9
                            && (std::lround(factor) == 2 || std::lround(factor) == 4
                                || std::lround(factor) == 8 || std::lround(factor) == 16))
                    << factor;
            }
            double nearest = -1;
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    const int ii = i + di, jj = j + dj;
                    if ((di || dj) && ii >= 0 && ii < s.Rows && jj >= 0 && jj < s.Columns
                        && s.At(jj, ii).Kind == TerrainSampleKind::Sounded) {
                        const double d = std::fabs(here.Z - s.At(jj, ii).Z);
                        nearest = nearest < 0 ? d : std::min(nearest, d);
                    }
                }
            EXPECT_LT(nearest, 1000) << j << " " << i << " z " << here.Z;
        }
    EXPECT_EQ(water, 1241);
    EXPECT_EQ(farther, 139);
    EXPECT_TRUE(testsupport::SamePicture(out.Picture, QStringLiteral("terrain_US1AK90M_16"), 2, 40));
}

TEST_F(US1AK90MTerrain, DialogCouplings)
{
    auto chart = Chart();
    ASSERT_TRUE(chart);
    TS57MapCfgDlg dlg(nullptr, Height / 2, Width / 2, view.get(), -150.5, 70.4, *chart);
    EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("1 / 32"));
    dlg.CheckBox2->click();
    EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("1 / 8"));
    dlg.CheckBox2->click();
    EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("1 / 32"));
    dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("8 x 8")));
    EXPECT_EQ(TerrainMeshStep, 8);
    dlg.ComboBox2->setCurrentIndex(dlg.ComboBox2->findText(QStringLiteral("16 x 16")));
    EXPECT_EQ(TerrainMeshStep, 16);
    EXPECT_FALSE(dlg.Button4->isEnabled());   // no terrain yet
    EXPECT_FALSE(dlg.Button5->isEnabled());
}

// "Gera terreno" runs while the dialog stays live; the log keeps one entry
// per sample, within its bound; the end enables "3D".
TEST_F(US1AK90MTerrain, GenerationFromTheDialog)
{
    OwnVessel.SetPosition(70.4, -150.5, 4);
    auto chart = Chart();
    ASSERT_TRUE(chart);
    TS57MapCfgDlg dlg(nullptr, Height / 2, Width / 2, view.get(), -150.5, 70.4, *chart);
    dlg.ComboBox1->setCurrentIndex(dlg.ComboBox1->findText(QStringLiteral("1 / 2")));
    dlg.Button3->click();
    EXPECT_TRUE(dlg.TerrainRunning());
    EXPECT_TRUE(dlg.Button5->isEnabled());
    EXPECT_FALSE(dlg.Button3->isEnabled());
    EXPECT_FALSE(dlg.Button4->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.TerrainRunning(), 300000);
    EXPECT_FALSE(dlg.LastTerrain().Samples.Stopped);
    EXPECT_EQ(dlg.LastTerrain().Samples.Done, 37 * 63);
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Terrain.raw"))).size(), 1048576);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("Terrain.bmp"))));
    EXPECT_TRUE(dlg.Button4->isEnabled());
    EXPECT_TRUE(dlg.Button3->isEnabled());
    EXPECT_FALSE(dlg.Button5->isEnabled());
    EXPECT_EQ(dlg.ProgressBar1->value(), dlg.ProgressBar1->maximum()) << "full at the end";
    const QStringList log = dlg.TerrainLog->toPlainText().split(QLatin1Char('\n'));
    EXPECT_LE(log.size(), TS57MapCfgDlg::TerrainLogLines);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("zMax = "))) << log.last().toStdString();
    EXPECT_TRUE(log.filter(QStringLiteral("count = ")).size() > 100);
    // the ship inside the area lies inside the height map
    EXPECT_GT(TerrainShipColumn, 0);
    EXPECT_LT(TerrainShipColumn, 1024);
    EXPECT_GT(TerrainShipRow, 0);
    EXPECT_LT(TerrainShipRow, 1024);

    // a later dialog finds the terrain
    TS57MapCfgDlg again(nullptr, Height / 2, Width / 2, view.get(), -150.5, 70.4, *chart);
    EXPECT_TRUE(again.Button4->isEnabled());
}

// Esc, Ok and the close box during a generation stop it; it completes before
// the dialog goes.
TEST_F(US1AK90MTerrain, CloseDuringGenerationStopsThenCompletes)
{
    auto chart = Chart();
    ASSERT_TRUE(chart);
    for (int how = 0; how < 4; ++how) {
        std::unique_ptr<TS57MapCfgDlg> dlg;
        // on a loaded machine the generation may end between the first
        // progress seen and the key: that run stops nothing, so start again
        for (int attempt = 0; attempt < 5; ++attempt) {
            QFile::remove(folder.filePath(QStringLiteral("Terrain.raw")));
            dlg = std::make_unique<TS57MapCfgDlg>(nullptr, Height / 2, Width / 2, view.get(), -150.5, 70.4,
                                                  *chart);
            dlg->ComboBox2->setCurrentIndex(dlg->ComboBox2->findText(QStringLiteral("8 x 8")));
            dlg->show();
            dlg->Button3->click();
            QTRY_VERIFY_WITH_TIMEOUT(dlg->ProgressBar1->value() > 0, 60000);
            switch (how) {
            case 0: QTest::keyClick(dlg.get(), Qt::Key_Escape); break;
            case 1: dlg->OkButton->click(); break;
            case 2: dlg->close(); break;
            case 3: dlg->Button5->click(); break;
            }
            if (how == 3)
                QTRY_VERIFY_WITH_TIMEOUT(!dlg->TerrainRunning(), 60000);
            if (dlg->LastTerrain().Samples.Stopped || dlg->LastTerrain().Samples.Done < 74 * 127)
                break;
        }
        EXPECT_FALSE(dlg->TerrainRunning()) << how;
        EXPECT_EQ(dlg->isVisible(), how == 3) << how;
        EXPECT_TRUE(dlg->LastTerrain().Samples.Stopped) << how;
        EXPECT_LT(dlg->LastTerrain().Samples.Done, 74 * 127) << how;
        EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("Terrain.raw"))).size(), 1048576) << how;
        EXPECT_TRUE(dlg->TerrainLog->toPlainText().contains(QStringLiteral("zMax = "))) << how;
    }
    // a dialog destroyed during a generation waits for it
    auto dlg = std::make_unique<TS57MapCfgDlg>(nullptr, Height / 2, Width / 2, view.get(), -150.5, 70.4,
                                               *chart);
    dlg->Button3->click();
    dlg.reset();
}

} // namespace
