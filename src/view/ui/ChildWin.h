#pragma once
// TMDIChild: the window that shows one chart view. It owns the view, paints
// it through one back buffer shared by every chart window (nothing is erased
// between paints, so nothing flickers), pans the chart by dragging, zooms by
// the wheel and the Home and End keys, and shows what lies under the pointer
// in its status bar.
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "view/ChartReadouts.h"
#include "view/Geocanvas.h"

class QStatusBar;

class TMDIChild : public QWidget {
public:
    // A window on the file (a chart, or a work area by its extension); an
    // empty name leaves the view on its base grid.
    TMDIChild(QWidget* owner, const ViewServices& services, const QString& fileName);
    // The same, centred on a position in degrees.
    TMDIChild(QWidget* owner, const ViewServices& services, double latitude, double longitude,
              const QString& fileName);
    ~TMDIChild() override;
    TMDIChild(const TMDIChild&) = delete;
    TMDIChild& operator=(const TMDIChild&) = delete;

    GeoCanvas* Canvas() { return View.get(); }
    // Invalidates the chart area without erasing and paints it at once.
    void Repaint();
    // The widget the chart is painted into (its size is the client area).
    QWidget* ChartArea() const { return Surface; }
    // The image of the last paint, shared by every chart window.
    static const QImage& BackBuffer();

    // What the shell decides for the readouts (reference object, UTM, X/Y).
    ReadoutOptions Readouts;

    QStatusBar* StatusBar1 = nullptr;
    int Mode = 0;
    int ClickX = -1, ClickY = -1;
    bool IdlePress = false;
    bool SavedRelativeMove = false;
    QString StatusCopy;
    QString TypedName;
    QString LastChartId;

    // Shows a readout line in the status bar.
    void StatusText(const QString& text);
    // The readouts at a point of the chart area (nothing changes when the
    // point lies outside it or does not convert to a position).
    void ShowReadouts(int x, int y);

    // Event handlers of the chart area.
    void PaintWindow(const QRect& update);
    void FormMouseDown(Qt::MouseButton button, int x, int y);
    void FormMouseMove(int x, int y);
    void FormMouseUp(Qt::MouseButton button, int x, int y);
    void FormWheel(int delta, int x, int y);
    void FormKeyDown(int key);
    void FormResize(int width, int height);

private:
    void InitView(const QString& fileName);
    void ZoomAt(double factor, double x, double y);

    std::unique_ptr<GeoCanvas> View;
    ViewAtlas* AtlasRef = nullptr;
    QWidget* Surface = nullptr;
};

// The view of the most recently created chart window that is still open
// (null when none is): the view the object dialogs act on.
extern GeoCanvas* LatestChartCanvas;
// The drag shared by the chart windows: where it began and how far the
// pointer has moved since.
extern int DragOriginX, DragOriginY, DragOffsetX, DragOffsetY;
