#pragma once
// The symbol outlines of symbols files, each section read once. A fleet of
// AIS targets creates a target, and so loads section "00", for every new
// vessel: reading the section's keys one by one from the file each time
// cost more than the rest of the target's creation.
#include <QPoint>
#include <QString>

#include <vector>

struct SymbolOutline {
    std::vector<QPoint> points; // as in the file: y grows upwards
    bool fill = false;
    QString colour;             // the "Color" text, "255255255" when missing
    int width = 0;              // extents of the points; 0 without points
    int height = 0;
};

// The section of the file as it reads now. Kept while the file (found
// without regard to case) and its folder are unchanged, which is looked at
// again when a second has passed since the last look; a file changed in the
// last few seconds, whose time stamp may not show a further change, is read
// anew on every call.
SymbolOutline SymbolOutlineOf(const QString& section, const QString& file);
