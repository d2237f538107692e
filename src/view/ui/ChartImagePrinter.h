#pragma once
// The exported chart image on paper: one page, landscape when the picture is
// wider than high, scaled to the page and drawn a band at a time (a 20000 x
// 20000 picture would take 1.6 GB as one image).
#include <QString>

class QPrinter;

// Prints the 24-bit BMP through the printer (set up by the caller: printer
// or PDF file); false when the file cannot be read or the page not painted.
bool PrintChartImage(const QString& bmpPath, QPrinter& printer);
