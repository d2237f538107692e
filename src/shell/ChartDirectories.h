#pragma once
// The chart folders of the working settings file put into the catalogue at
// the start.
#include <QString>

class Atlas;

// Reads path0, path1, ... of [ChartDirectories] in workingFile up to the
// first empty one into atlas. An empty list first stores the folder "Cartas"
// of programFolder (created when missing) as path0. A list without a folder
// "cartas/7cb" (any case, either separator) gets programFolder's
// "Cartas/7cb" too (created when missing, not stored). Builds the catalogue
// when atlas holds a folder; the number of folders added.
int LoadChartDirectories(const QString& workingFile, const QString& programFolder, Atlas& atlas);
