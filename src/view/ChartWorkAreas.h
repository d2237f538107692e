#pragma once
// ChartWorkAreaList: the per-chart work areas that are loaded ("H_<id>.wka"
// of the data folder), one entry each, shared by every chart window. A work
// area stays loaded while any view shows its chart: each entry notes which
// views show it, so a window on another chart neither unloads nor reloads
// it, and a closing view gives up only what it showed.
//
// The paint only notes the charts it showed and calls ChartsShown; loading
// and unloading run afterwards, queued on the event loop (a load opens a
// progress window and changes the object lists, neither of which may happen
// inside a paint or a print band).
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class GeoCanvas;
class QObject;

struct ChartWorkAreaEntry {
    QString Path;    // the work area's file
    QString ChartId; // the chart it belongs to
    std::vector<const GeoCanvas*> ShownBy;
};

class ChartWorkAreas
{
public:
    ChartWorkAreas();
    ~ChartWorkAreas();
    ChartWorkAreas(const ChartWorkAreas&) = delete;
    ChartWorkAreas& operator=(const ChartWorkAreas&) = delete;

    // A view painted: its per-chart work areas are brought in line with the
    // charts it showed at the next turn of the event loop.
    void ChartsShown(GeoCanvas& view);
    // The view closes: nothing is queued for it any more and it shows
    // nothing. The paths of the work areas no view shows now are removed
    // from the list and returned, for the caller to unload.
    QStringList ViewClosed(const GeoCanvas& view);
    // Runs the queued syncs now; the number run. (The event loop runs them
    // by itself; tests and the program's end call this.)
    int RunQueued();
    bool HasQueued() const { return !queued_.empty(); }

    const std::vector<ChartWorkAreaEntry>& Entries() const { return entries_; }
    // The view no longer shows any entry (the start of its sync).
    void ClearShown(const GeoCanvas& view);
    // The entry of the chart id, marked shown by the view; false when the
    // chart has no entry.
    bool MarkShown(const GeoCanvas& view, const QString& chartId);
    // A work area just loaded for a chart the view shows.
    void Add(const GeoCanvas& view, const QString& path, const QString& chartId);
    // The entries no view shows, removed from the list: their paths.
    QStringList TakeUnshown();

private:
    void Schedule();

    std::vector<ChartWorkAreaEntry> entries_;
    std::vector<GeoCanvas*> queued_;
    std::unique_ptr<QObject> context_;
    bool scheduled_ = false;
    bool running_ = false;
};
