#pragma once
// The target list's pages: which targets each page lists, in which order,
// and the texts of their cells. A page is built once per refresh as rows that
// hold the target's handle and the values of that moment; a row's cells are
// formatted only when shown, so thousands of targets cost one pass and one
// sort. Sort keys are the values as shown (a distance rounded to its shown
// decimals), and equal keys keep the targets' list order.
#include "traffic/TargetCpaTable.h"
#include "traffic/TargetHandle.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class Target;
template <class T> class FastLinkedList;

// Pages in tab order.
enum class TargetListPage : int {
    Overview,
    ByDistance,
    ByCpa,
    ByTcpa,
    ByName,
    BySize,
    BySpeed,
    Dangerous,
    ByDestination,
    ByType,
};
constexpr int kTargetListPageCount = 10;

struct TargetListRow {
    TargetHandle handle;
    QString name;
    GeoPoint position;
    double time = 0.0; // days
    double rangeNm = 0.0;
    double bearing = 0.0;
    double cpaNm = 0.0;
    double tcpaSeconds = 0.0;
    double speed = 0.0;
    double course = 0.0;
    std::uint32_t length = 0;
    std::uint32_t beam = 0;
    QString destination;
    std::uint32_t shipType = 0;
};

// What a page is built from.
struct TargetListInput {
    const FastLinkedList<Target>* targets = nullptr;
    // The closest points of the last update; targets it does not hold yet get
    // their range and bearing computed here and are on no approach page.
    const TargetCpaTable* cpas = nullptr;
    bool hasOwn = false;
    GeoPoint own;
    double minPma = 0.0;  // nautical miles
    double minTpma = 0.0; // minutes
    bool tpmaZero = false; // the page's "tpma = 0" box: TCPA 0 listed
};

// The page's caption and column headers ("" for a column without one).
QString TargetListPageCaption(TargetListPage page);
QStringList TargetListHeaders(TargetListPage page);
// Whether the page needs the own position (all but size and speed).
bool TargetListNeedsOwn(TargetListPage page);

// The page's rows, sorted. False (rows untouched) when the page needs the own
// position and there is none: it keeps what it showed.
bool BuildTargetListPage(TargetListPage page, const TargetListInput& input, std::vector<TargetListRow>& rows);
// The text of a cell (column 0 is the name).
QString TargetListCell(TargetListPage page, const TargetListRow& row, int column);

// A closest point that makes a target dangerous: ahead, TCPA not 0, closer
// than minPma nautical miles and sooner than minTpma minutes (both strict).
bool IsDangerousCpa(const TargetCpa& cpa, double minPma, double minTpma);
// The distance as shown: nautical miles times the distance factor, rounded
// to the shown decimals; the sort key of the distance pages.
double ShownDistance(double nm);
// "min PMA" and "min TPMA" figures: the distance text and "%.1f min".
QString MinPmaText(double nm);
QString MinTpmaText(double minutes);
