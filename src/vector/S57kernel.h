#pragma once
// The vector charts as the rest of the program sees them: the kernel's life
// cycle, the cell catalogues, the drawing of vector charts, the charted depth
// under a point and the guard zone ahead of the ship. Every operation returns
// its failure value while S57KernelActive is false, as on a machine without
// the S-57 reader. User-interface thread only.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "config/FixedText.h"

class DeviceContext;
class MessageWindow;

// The S-57 reader is loaded, bound, has its data folder and was started.
extern bool S57KernelActive;

// A catalogued cell, owned by the kernel's cell list until the kernel stops.
struct S57CellEntry {
    FixedText<256> Path;
    std::int32_t CellId = 0;
    bool Dictionary = false;
    double South = 0, West = 0, North = 0, East = 0;
    FixedText<256> Title;     // name + " - (" + usage band name + ")"
    FixedText<256> Name;
    std::int32_t Scale = 0;   // compilation scale denominator
    FixedText<50> Edition;
    std::int32_t UsageBand = 0;
};

// One cell of a catalogue; the header fields are filled by S57ReadCellHeader.
struct S57CatalogueRecord {
    std::int32_t CatalogueIndex = 0;
    std::int32_t CellIndex = 0;
    double South = 0, West = 0, North = 0, East = 0;
    std::int32_t Item3 = 0;
    FixedText<256> UsageBandName;
    std::int32_t UsageBand = 0;
    FixedText<256> CellPath;
    FixedText<256> HeaderText;   // item 30: "1:" and the compilation scale
    FixedText<256> Item2;
    std::int32_t Item18 = 0;
    FixedText<9> Item5;
    FixedText<9> Item6;
    std::int32_t Item9 = 0;
    std::int32_t HorizontalDatum = 0;
    FixedText<256> HorizontalDatumName;
    std::int32_t VerticalDatum = 0;
    FixedText<256> VerticalDatumName;
    std::int32_t SoundingDatum = 0;
    FixedText<256> SoundingDatumName;
    S57CellEntry* CellEntry = nullptr;
};

// ---- life cycle
// The start-up's loading: reads ActivateOnOpening and LIB_7CS of section S57
// of the settings file, binds the reader and starts the kernel, with the
// start-up window's lines (window may be null) and the log's.
void S57KernelLoad(const QString& settingsFile, MessageWindow* window);
void S57KernelStart();
void S57KernelStop();

// ---- catalogues and headers
bool S57ReadCatalogue(const char* directory);
int S57CatalogueCount();
int S57CatalogueCellCount(int catalogue);
bool S57GetCatalogueRecord(int catalogue, int cell, S57CatalogueRecord& record);
bool S57GetCellEntry(int catalogue, int cell, S57CellEntry*& entry);
void S57FreeCatalogues();
S57CellEntry* S57FindCell(const char* path);
bool S57ReadCellHeader(const char* path, S57CatalogueRecord& record);
QString S57CellFileName(const QString& path);
QString S57UsageBandName(int band);
QString S57HorizontalDatumName(int code);
QString S57VerticalDatumName(int code);
// The scale a cell without a compilation scale is given: its band's bound.
int S57BandScale(int band);

// ---- drawing
bool S57DrawView(DeviceContext& dc, int width, int height, double centreLatitude,
                 double centreLongitude, double rangeNm, double rotation, int projection);
// The shared chart view exists (made by S57DrawView).
bool S57ChartViewExists();
// Its last draw changed no pixel of the chart below (no cell, no grid).
bool S57ViewDrewNothing();
// The paths of the cells the shared view holds for its area, in drawing order.
QStringList S57LoadedCells();
void S57EndView();
void S57ResetView();
bool S57DrawCell(const S57CellEntry& cell, DeviceContext& dc, int width, int height,
                 double rotation, double north, double west, double south, double east);
bool S57AddClassFilter(const char* className);
bool S57SetClassFilter(const char* className, bool hidden);

// ---- depth and guard zone
bool S57DepthAt(double latitude, double longitude, double south, double west, double north,
                double east, double correction, double& depth);
bool S57CheckGuardZone(double latitude, double longitude, double course, double lengthNm,
                       double depthLimit, double heightLimit, double sectorDegrees);
// The dangers the last guard-zone check found.
int S57DangerCount();
