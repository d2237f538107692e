#pragma once
// Where the arrival question opens: over the chart, but clear of the own
// ship and of the route it goes on to, which the navigator looks at while he
// decides.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The top left corner of a box of the given size inside area: the first of
// the area's corners (top left, top right, bottom left, bottom right), then
// the middles of its top and bottom edges, whose box keeps margin pixels
// away from the ship and meets no leg of the route ahead (the polyline from
// the ship through the next waypoints). Where every one of them does, the
// one farthest from the ship. A box larger than the area goes to its top
// left corner.
QPoint ArrivalQuestionPlace(const QRect& area, const QSize& box, const QPoint& ship,
                            const std::vector<QPoint>& routeAhead, int margin);
