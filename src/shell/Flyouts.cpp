/*
 * Works out, from the mouse position and the toolbar's geometry, which fly-out should show and
 * where. FlyoutAt tests the drag button, the zoom button and the object column in that order, and
 * the first area that holds the mouse wins. Its result is a complete layout with button places
 * relative to the fly-out, or a default one, which means hidden. Nothing is kept between calls:
 * the caller passes the visible fly-out's rectangle back in as shown.
 */
#include "shell/Flyouts.h"

namespace {

constexpr int kGap = 1; // between two stacked buttons

// Stacks the shown buttons from the top and sizes the fly-out to hold them,
// the gaps between them included.
void Stack(FlyoutLayout& layout, const QPoint& topLeft, int width)
{
    int y = 0;
    int shown = 0;
    for (FlyoutButton& button : layout.Buttons) {
        if (!button.Shown)
            continue;
        // The gap goes before each shown button but the first, so none trails at the end. Two
        // buttons 24 high land at 0 and 25 and give a height of 49.
        if (shown++ > 0)
            y += kGap;
        button.Geometry.moveTo(0, y);
        y += button.Geometry.height();
    }
    layout.Geometry = QRect(topLeft, QSize(width, y));
}

// A group's area: the button, grown towards the fly-out while it shows.
QRect HotArea(const QRect& button, const QRect& shown, bool downwards)
{
    // A hidden fly-out adds nothing. A visible one extends the area by its own height or width,
    // which keeps it open while the mouse is over it.
    if (shown.isEmpty())
        return button;
    return downwards ? button.adjusted(0, 0, 0, shown.height()) : button.adjusted(0, 0, shown.width(), 0);
}

FlyoutLayout UnderButton(FlyoutGroup group, const QRect& hovered, std::array<FlyoutButton, 3> buttons)
{
    FlyoutLayout layout;
    layout.Group = group;
    layout.Buttons = buttons;
    // QRect::bottom() is the last row inside the rectangle: a button at top 10 with height 24 has
    // bottom 33, so the fly-out starts at 34.
    Stack(layout, QPoint(hovered.left(), hovered.bottom() + 1), hovered.width());
    return layout;
}

} // namespace

FlyoutLayout FlyoutAt(const QPoint& mouse, const ToolbarPlaces& toolbar, const QRect& shown)
{
    const QRect button(QPoint(0, 0), toolbar.Drag.size());
    if (toolbar.SpeedPanelVisible && HotArea(toolbar.Drag, shown, true).contains(mouse))
        return UnderButton(FlyoutGroup::Drag, toolbar.Drag,
                           {FlyoutButton {true, FlyoutSource::Pan, FlyoutCommand::Pan, button},
                            FlyoutButton {true, FlyoutSource::NightVision, FlyoutCommand::NightVision, button},
                            FlyoutButton {}});
    if (toolbar.SpeedPanelVisible && HotArea(toolbar.Zoom, shown, true).contains(mouse)) {
        const QRect zoomButton(QPoint(0, 0), toolbar.Zoom.size());
        FlyoutLayout layout = UnderButton(
            FlyoutGroup::Zoom, toolbar.Zoom,
            {FlyoutButton {true, FlyoutSource::ZoomOut, FlyoutCommand::ZoomOut, zoomButton},
             FlyoutButton {true, FlyoutSource::Scale, FlyoutCommand::Scale, zoomButton},
             FlyoutButton {true, FlyoutSource::ZoomWindow, FlyoutCommand::ZoomWindow,
                           QRect(QPoint(0, 0), toolbar.ZoomWindow)}});
        layout.ZoomButtonShown = true;
        return layout;
    }
    if (!toolbar.ObjectPanelVisible)
        return {};
    const QRect& first = toolbar.ObjectRows.front();
    // The rows are taken as one column from the first row's top to the last row's bottom, with the
    // first row's width.
    const QRect column(first.topLeft(), QPoint(first.right(), toolbar.ObjectRows.back().bottom()));
    if (!HotArea(column, shown, false).contains(mouse))
        return {};
    // Indexed by the row number, so the order must match ObjectRows. The last two rows open the
    // same zone list.
    static constexpr FlyoutCommand lists[6] = {FlyoutCommand::ListWaypoints, FlyoutCommand::ListRoutes,
                                               FlyoutCommand::ListIcons,     FlyoutCommand::ListTexts,
                                               FlyoutCommand::ListZones,     FlyoutCommand::ListZones};
    for (std::size_t row = 0; row < toolbar.ObjectRows.size(); ++row) {
        const QRect& place = toolbar.ObjectRows[row];
        // Height alone picks the row, since the column test has already settled the horizontal
        // position. The mouse therefore keeps its row while it moves right onto the fly-out.
        if (mouse.y() < place.top() || mouse.y() > place.bottom())
            continue;
        FlyoutLayout layout;
        layout.Group = FlyoutGroup::Object;
        layout.Buttons[0] = {true, FlyoutSource::ObjectList, lists[row], QRect(QPoint(0, 0), toolbar.ObjectList)};
        Stack(layout, QPoint(first.left() + first.width(), place.top()), toolbar.ObjectList.width());
        return layout;
    }
    // between two rows: nothing to offer
    return {};
}
