/*
 * Sets up tests that generate terrain from one real chart cell and can open that cell as a chart.
 * SetUp prepares the view through the base fixture, looks the cell up, takes its corners as the
 * terrain area and points the program folder at a temporary one; Generate and Chart then depend on
 * that state.
 */
#pragma once
// US1AK90M off northern Alaska in a chart view, the program folder a
// temporary one: terrains of the real cell.
#include <QTemporaryDir>
#include <memory>

#include "VectorWindowFixture.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "vector/TerrainGeneration.h"
#include "view/MapViewChart.h"

class US1AK90MTerrain : public VectorCellsInView {
protected:
    void SetUp() override
    {
        VectorCellsInView::SetUp();
        // A skip in the base SetUp only leaves that function, so it is asked for here before the
        // cell is looked up.
        if (IsSkipped())
            return;
        path = root + QStringLiteral("/noaa/ENC_ROOT/US1AK90M/US1AK90M.000");
        entry = S57FindCell(path.toUtf8().constData());
        ASSERT_NE(entry, nullptr);
        area = {entry->North, entry->West, entry->South, entry->East};
        ASSERT_TRUE(folder.isValid());
        SetAppDir(folder.path());
        TerrainMeshStep = 16;
    }
    void TearDown() override
    {
        SetAppDir(QString());
        TerrainMeshStep = 16;
        VectorCellsInView::TearDown();
    }
    TerrainOutcome Generate(int step, int divisor)
    {
        TerrainTargets targets;
        targets.RawPath = folder.filePath(QStringLiteral("Terrain.raw"));
        targets.PicturePath = folder.filePath(QStringLiteral("Terrain.bmp"));
        return GenerateCellTerrain(PlanTerrain(area, step, divisor), S57Kernel.Cell(path.toStdString()),
                                   {}, targets);
    }
    std::unique_ptr<ViewChart> Chart()
    {
        MapChartFactory factory;
        return factory.LoadChart(KindVectorCell, path);
    }

    QString path;
    const S57CellEntry* entry = nullptr;
    TerrainArea area;
    QTemporaryDir folder;
};
