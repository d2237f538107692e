#pragma once
// The rules of the print and image export dialog, apart from its widgets:
// which controls are enabled for the chosen area, the enlargement list, the
// point that selects the chart, and the print question.
#include <QString>
#include <QStringList>
#include <optional>

#include "view/ChartExport.h"

struct ViewRect;

struct ScreenPrintEnabling {
    bool Enlargement = false; // the enlargement list
    bool WideLines = false;   // "zoom wpt"
    bool Print = true;        // "imprime (windows)"
    bool PrintUnticked = false; // the print box is unticked as well
    bool Border = false;      // "carta com borda"
    bool operator==(const ScreenPrintEnabling&) const = default;
};

ScreenPrintEnabling ScreenPrintEnablingFor(ExportArea area);

// "1:1" .. "10:1", "20:1"; the first is selected at creation.
QStringList EnlargementItems();
// The leading number of an item; 0 when it has none.
int EnlargementOf(const QString& item);

struct ScreenPoint {
    int X = 0, Y = 0;
};
// The point handed in, else the centre of the window (halves truncated).
ScreenPoint ExportPointFor(const std::optional<ScreenPoint>& point, const ViewRect& client);

// Kilobytes of a file size, rounded up.
qint64 KilobytesRoundedUp(qint64 bytes);
// The question asked before printing an image of that size.
QString PrintQuestionText(const QString& fileName, qint64 bytes);
