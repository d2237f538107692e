/*
 * Lets an object browser act on the chart canvas: each request carries a category and an index or
 * path, and a switch passes it to the canvas method for that kind of object. The canvas's result
 * goes back unchanged, and false also stands for a request the category does not support. Saving a
 * work area goes through a modal form instead, and repainting through the callback given at
 * construction.
 */
#include "objects/ui/CanvasBrowserView.h"

#include "platform/AppDir.h"
#include "view/Geocanvas.h"
#include "view/ui/TWorkAreaSaveForm.h"

#include <QCheckBox>

CanvasBrowserView::CanvasBrowserView(QWidget* owner, GeoCanvas& canvas, Atlas* atlas, std::function<void()> repaint)
    : owner_(owner), canvas_(canvas), atlas_(atlas), repaint_(std::move(repaint))
{
}

bool CanvasBrowserView::Remove(BrowserCategory category, int index)
{
    switch (category) {
    case BrowserCategory::Waypoints:
        return canvas_.RemoveWaypoint(index);
    case BrowserCategory::Routes:
        return canvas_.RemoveRoute(index);
    case BrowserCategory::Zones:
        return canvas_.RemoveZone(index);
    case BrowserCategory::Icons:
        return canvas_.RemoveIcon(index);
    case BrowserCategory::Texts:
        return canvas_.RemoveText(index);
    case BrowserCategory::Tracks:
        return canvas_.RemoveTrack(index);
    // A work area has no single entry on the canvas to remove, so it falls out to the false below.
    case BrowserCategory::WorkAreas:
        break;
    }
    return false;
}

bool CanvasBrowserView::CenterOn(BrowserCategory category, int index)
{
    switch (category) {
    case BrowserCategory::Waypoints:
        return canvas_.CenterOnWaypoint(index);
    case BrowserCategory::Routes:
        return canvas_.CenterOnRoute(index);
    case BrowserCategory::Zones:
        return canvas_.CenterOnZone(index);
    case BrowserCategory::Icons:
        return canvas_.CenterOnIcon(index);
    case BrowserCategory::Texts:
        return canvas_.CenterOnText(index);
    case BrowserCategory::Tracks:
        return canvas_.CenterOnTrack(index);
    case BrowserCategory::WorkAreas:
        break;
    }
    return false;
}

bool CanvasBrowserView::LoadFile(BrowserCategory category, const QString& path)
{
    // Needed as an argument for the waypoint call and not read afterwards.
    int index = 0;
    switch (category) {
    case BrowserCategory::Waypoints:
        return canvas_.LoadWaypoint(path, index);
    case BrowserCategory::Routes:
        return canvas_.LoadRoute(path);
    case BrowserCategory::Zones:
        return canvas_.LoadZone(path);
    case BrowserCategory::Icons:
        return canvas_.LoadIcon(path);
    case BrowserCategory::Texts:
        return canvas_.LoadText(path);
    case BrowserCategory::Tracks:
        return canvas_.LoadTrack(path);
    case BrowserCategory::WorkAreas:
        return canvas_.LoadWorkArea(path, false, true);
    }
    return false;
}

// Presets the form from the ticked categories and runs it; whatever is saved is left to the form,
// and its result is not passed on. CheckBox4 goes by the number of ticks: zones alone leave it
// off, zones and routes together set it.
void CanvasBrowserView::SaveWorkArea(const std::vector<BrowserCategory>& ticked)
{
    TWorkAreaSaveForm form(owner_, AppDir(), atlas_, &canvas_);
    const auto has = [&](BrowserCategory c) { return std::find(ticked.begin(), ticked.end(), c) != ticked.end(); };
    form.CheckBox1->setChecked(false);
    form.ChkBox2->setChecked(has(BrowserCategory::Waypoints));
    form.ChkBox3->setChecked(has(BrowserCategory::Routes));
    // Estimated positions go with the whole work area only.
    form.CheckBox4->setChecked(ticked.size() > 1);
    form.CheckBox5->setChecked(has(BrowserCategory::Zones));
    form.CheckBox6->setChecked(has(BrowserCategory::Tracks));
    form.CheckBox7->setChecked(has(BrowserCategory::Texts));
    form.CheckBox8->setChecked(has(BrowserCategory::Icons));
    form.CheckBox9->setChecked(false);
    form.exec();
}

void CanvasBrowserView::Repaint()
{
    // Calling an empty std::function would throw, so a view built without a callback does nothing
    // here.
    if (repaint_)
        repaint_();
}
