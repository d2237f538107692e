#pragma once
// The vector cells a chart window shows and the features under a point of
// it, measured in that window's own transform (whichever window drew last).
#include <memory>
#include <vector>

#include "vector/S57FeatureQuery.h"

class GeoCanvas;

// The window's quilted vector cells, from the kernel's memory, in quilt order.
std::vector<std::shared_ptr<const S57Cell>> S57WindowCells(const GeoCanvas& view);
// The features of those cells within radius pixels of the window point.
std::vector<S57PickedFeature> S57PickInWindow(const GeoCanvas& view, int x, int y, double radius);
