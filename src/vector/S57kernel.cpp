#include "vector/S57kernel.h"

// No kernel is bound: nothing is catalogued, drawn or found.
bool S57KernelActive = false;

bool S57ReadCatalogue(const char*) { return false; }
int S57CatalogueCount() { return 0; }
int S57CatalogueCellCount(int) { return 0; }
bool S57GetCatalogueRecord(int, int, S57CatalogueRecord&) { return false; }
bool S57GetCellEntry(int, int, S57CellEntry*& entry)
{
    entry = nullptr;
    return false;
}
void S57FreeCatalogues() {}
S57CellEntry* S57FindCell(const char*) { return nullptr; }
bool S57ReadCellHeader(const char*, S57CatalogueRecord&) { return false; }
bool S57DrawView(DeviceContext&, int, int, double, double, double, double, int) { return false; }
void S57EndView() {}
bool S57DrawCell(const S57CellEntry&, DeviceContext&, int, int, int, int, double, double, double,
                 double)
{
    return false;
}
bool S57CheckGuardZone(double, double, double, double, double, double, double) { return false; }
bool S57AddClassFilter(const char*) { return false; }
bool S57SetClassFilter(const char*, bool) { return false; }
void S57ResetView() {}
