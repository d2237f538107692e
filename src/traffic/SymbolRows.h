#pragma once
// The rows of the symbol lists in the vessel and target dialogs: every
// section of a symbols file, each row showing that section's outline as the
// chart draws it (read through GeoObject::LoadSymbolOutline, so a row and
// the chart never disagree on a symbol).
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

// The symbols file of the program folder.
QString ProgramSymbolsFile();

// The section names of the file, in file order.
QStringList SymbolSectionNames(const QString& symbolsFile);

// The row of the list equal to a symbol section without regard to case
// (the object keeps at most three characters of it); -1 when none is.
int SymbolRowOf(const QStringList& sections, const QString& section);

struct SymbolRow {
    std::vector<QPoint> points; // screen offsets from the symbol's centre, y downwards
    bool filled = false;
    QColor colour;      // fill colour
    QColor lineColour;  // the outline: the colour, black instead of white
    int width = 0;
    int height = 0;

    // Height the row needs: the symbol and two pixels above and below.
    int RowHeight() const { return height + 4; }
    // The screen points of the symbol centred in a row rectangle.
    std::vector<QPoint> PlacedIn(const QRect& row) const;
};

// One section's row; a missing section gives a row without points.
SymbolRow LoadSymbolRow(const QString& section, const QString& symbolsFile);
