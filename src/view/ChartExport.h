#pragma once
// The chart view rendered into chart.bmp in the program folder: the view as
// shown, the same area enlarged up to 20 times, or the whole chart under a
// point. Large pictures are rendered in bands of at most 100 rows by the
// view's own paint, one band in memory at a time, bottom band first (BMP rows
// are stored bottom-up); each band may also be kept as chart<i>.bmp.
#include <QString>

class GeoCanvas;

enum class ExportArea { Screen, EnlargedScreen, Chart };

struct ExportRequest {
    ExportArea Area = ExportArea::Screen;
    int Enlargement = 1;     // 1 to 10 or 20, for the enlarged screen
    bool WideLines = false;  // object lines widened with the enlargement
    bool BandFiles = false;  // each band also as chart<i>.bmp
    bool WithBorder = false; // the chart with its margins
    int PointX = 0, PointY = 0; // screen point that selects the chart
    int MaxBandRows = 100;
};

// Where the export reports how far it got (the dialog's bar and text). It
// must not run the event loop: the view is mid-export.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void Start(int steps) = 0;
    virtual void Step() = 0;
    virtual void Text(const QString& text) = 0;
};

// The largest width and height of an exported picture.
constexpr int MaxExportPixels = 20000;

// The line width multiplier of an enlargement with wide lines asked for.
double ExportDrawScale(int enlargement, bool wideLines);

// The graticule flags of band `band` (0 the bottom one) of a picture in
// several bands, while the graticule is shown: one parallel through every
// (2 x enlargement)-th band, meridian labels only in the bottom band. The
// counter starts at 0 and is carried from band to band.
void ExportBandGraticule(int band, int enlargement, int& counter);

// Renders the request into <folder>/chart.bmp (and band files). True when the
// whole picture was written; otherwise chart.bmp is left as it was. The view
// and its settings are left as they were either way.
bool ExportChartImage(GeoCanvas& view, const ExportRequest& request, const QString& folder,
                      ExportProgress* progress = nullptr);

// Names of the files in the folder.
QString ExportImagePath(const QString& folder);
QString ExportBandPath(const QString& folder, int band);
