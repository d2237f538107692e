/*
 * Keeps the list of loaded work areas with the views showing each, and runs the views' syncs
 * outside their paint. ChartsShown queues a view and Schedule posts one call to the event loop,
 * where RunQueued lets each queued view sync. The list holds raw view pointers, so ViewClosed must
 * be called before a view is destroyed.
 */
#include "view/ChartWorkAreas.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>

#include "view/Geocanvas.h"

ChartWorkAreas::ChartWorkAreas() : context_(std::make_unique<QObject>()) {}

ChartWorkAreas::~ChartWorkAreas() = default;

void ChartWorkAreas::ChartsShown(GeoCanvas& view)
{
    if (std::find(queued_.begin(), queued_.end(), &view) == queued_.end())
        queued_.push_back(&view);
    Schedule();
}

void ChartWorkAreas::Schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // The call is bound to context_, so Qt drops it if this object is destroyed first and the
    // captured this is never used afterwards.
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            // Cleared before the run, so that a request made during it can post another call.
            scheduled_ = false;
            RunQueued();
        },
        Qt::QueuedConnection);
}

int ChartWorkAreas::RunQueued()
{
    // A load lets pending events run (its progress window): a sync asked for
    // meanwhile waits for the next turn instead of running inside this one.
    if (running_) {
        Schedule();
        return 0;
    }
    running_ = true;
    int runs = 0;
    while (!queued_.empty()) {
        GeoCanvas* view = queued_.front();
        // Taken out before its sync, so that the view can be queued again meanwhile.
        queued_.erase(queued_.begin());
        view->SyncChartWorkAreas();
        ++runs;
    }
    running_ = false;
    return runs;
}

QStringList ChartWorkAreas::ViewClosed(const GeoCanvas& view)
{
    queued_.erase(std::remove(queued_.begin(), queued_.end(), &view), queued_.end());
    ClearShown(view);
    return TakeUnshown();
}

void ChartWorkAreas::ClearShown(const GeoCanvas& view)
{
    // Entries left without a view stay listed until TakeUnshown, which gives a sync the chance to
    // mark them again instead of reloading them.
    for (ChartWorkAreaEntry& entry : entries_)
        entry.ShownBy.erase(std::remove(entry.ShownBy.begin(), entry.ShownBy.end(), &view),
                            entry.ShownBy.end());
}

bool ChartWorkAreas::MarkShown(const GeoCanvas& view, const QString& chartId)
{
    for (ChartWorkAreaEntry& entry : entries_) {
        if (entry.ChartId.compare(chartId, Qt::CaseInsensitive) != 0)
            continue;
        if (std::find(entry.ShownBy.begin(), entry.ShownBy.end(), &view) == entry.ShownBy.end())
            entry.ShownBy.push_back(&view);
        return true;
    }
    return false;
}

void ChartWorkAreas::Add(const GeoCanvas& view, const QString& path, const QString& chartId)
{
    // Does not look for an existing entry, so it should follow a MarkShown that returned false;
    // otherwise the chart would be listed twice.
    entries_.push_back(ChartWorkAreaEntry{path, chartId, {&view}});
}

QStringList ChartWorkAreas::TakeUnshown()
{
    QStringList paths;
    auto unshown = [](const ChartWorkAreaEntry& e) { return e.ShownBy.empty(); };
    // The paths are collected before the erase, as remove_if leaves the entries behind its new end
    // unspecified.
    for (const ChartWorkAreaEntry& entry : entries_)
        if (unshown(entry))
            paths.append(entry.Path);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), unshown), entries_.end());
    return paths;
}
