#pragma once
// What the chart classes and the chart view need of the vector-chart
// subsystem: the outside S-57 chart kernel's cell catalogues, the drawing of
// vector charts and the guard zone ahead of the ship. Until that subsystem
// binds a kernel, S57KernelActive stays false and every operation that needs
// the kernel fails or returns nothing, as it does on a machine without one.
#include <cstdint>

#include "config/FixedText.h"

class DeviceContext;

// The outside vector chart kernel is loaded and usable.
extern bool S57KernelActive;

// A cell's catalogue record, as the chart-opening dialog shows it.
struct S57CatalogueRecord {
    FixedText<256> HeaderText; // the kernel's header item 30
    FixedText<256> Title;
    FixedText<50> Name;
    FixedText<50> Edition;
};

// A cell in the global cell list.
struct S57CellEntry {
    FixedText<256> Path;
    FixedText<256> Title;
    FixedText<50> Name;
    FixedText<50> Edition;
    double Scale = 0;
    double South = 0, West = 0, North = 0, East = 0;
};

bool S57ReadCatalogue(const char* directory);
int S57CatalogueCount();
int S57CatalogueCellCount(int catalogue);
bool S57GetCatalogueRecord(int catalogue, int cell, S57CatalogueRecord& record);
bool S57GetCellEntry(int catalogue, int cell, S57CellEntry*& entry);
void S57FreeCatalogues();
S57CellEntry* S57FindCell(const char* path);
bool S57ReadCellHeader(const char* path, S57CatalogueRecord& record);
bool S57DrawView(DeviceContext& dc, int width, int height, double centreLatitude,
                 double centreLongitude, double rangeNm, double rotation, int projection);
void S57EndView();
bool S57DrawCell(const S57CellEntry& cell, DeviceContext& dc, int width, int height, int x, int y,
                 double latitude1, double latitude2, double longitude1, double longitude2);
bool S57CheckGuardZone(double latitude, double longitude, double course, double lengthNm,
                       double depthLimit, double heightLimit, double sectorDegrees);
bool S57AddClassFilter(const char* className);
bool S57SetClassFilter(const char* className, bool hidden);
void S57ResetView();
