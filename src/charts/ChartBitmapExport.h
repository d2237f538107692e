#pragma once
// A whole BSB/KAP chart written to a BMP file, its progress reported as the
// chart sends it: 41000 (the row count), 41001 (one row), 41002 (done).
#include <QString>
#include <functional>

// Receives the progress events: event id and, for 41000, the row count.
using ChartBitmapProgress = std::function<void(int event, int value)>;

// Loads the chart and writes the bitmap. False when the chart does not load
// (nothing is written then) or the bitmap cannot be written.
bool ExportChartBitmap(const QString& chartPath, const QString& bitmapPath, const ChartBitmapProgress& progress);
