#pragma once
// The exported chart image on paper: one page, landscape when the picture is
// wider than high, scaled to the page and drawn a band at a time (a 20000 x
// 20000 picture would take 1.6 GB as one image).
#include <QString>

class QPrinter;

// Readies the printer before the print dialog shows it: the page turned for
// the picture and, on a machine with no printer, a PDF file beside the
// picture (same name, ".pdf"), so that the dialog can still save one.
// False when the picture cannot be read.
bool PrepareChartPrinter(const QString& bmpPath, QPrinter& printer);

// Prints the 24-bit BMP through the printer as the dialog left it (printer
// or PDF file); false when the file cannot be read or the page not painted.
bool PrintChartImage(const QString& bmpPath, QPrinter& printer);
