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
#include "view/ChartWindowPopup.h"
#include "view/Geocanvas.h"

class QAction;
class QMenu;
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

    // ---- popup
    // Rebuilds the popup menu for the point and opens it there.
    void ShowPopup(int x, int y);
    // The shell, overview, zoom selector and mode machine the popup reaches.
    void SetPopupPorts(const ChartWindow::PopupPorts& ports) { Popup = ports; }
    void PopupMenu1Popup();
    // The scale box at the click point (click action "Escala").
    void ScaleAtClick();
    QMenu* PopupMenu1 = nullptr;
    // One action per item (a submenu's is its menu action), named as the
    // control; separators are actions too.
    QAction *CancelaDesenho1 = nullptr, *VoltaDesenho1 = nullptr, *TerminaDesenho1 = nullptr,
            *EditaDesenho1 = nullptr, *N1 = nullptr, *Arrasta1 = nullptr, *Movimenta1 = nullptr, *N2 = nullptr,
            *OutrasCartas1 = nullptr, *N4 = nullptr, *ZoomIn1 = nullptr, *ZoomOut1 = nullptr, *ZoomFit1 = nullptr,
            *Escala1 = nullptr, *N5 = nullptr, *ImprimeTela1 = nullptr, *Opes1 = nullptr, *N7 = nullptr,
            *Cria1 = nullptr, *Lista1 = nullptr, *N6 = nullptr, *Centraliza1 = nullptr, *Descentraliza1 = nullptr,
            *NaveAqui1 = nullptr, *N8 = nullptr, *Navega1 = nullptr, *OutroApartir1 = nullptr,
            *AdicionaARota1 = nullptr, *Remove1 = nullptr, *RemoveestePonto1 = nullptr,
            *RemoveTodosPontos1 = nullptr, *Fundereas1 = nullptr, *PropriedadesdaDerrota1 = nullptr,
            *Propriedades1 = nullptr;
    QAction *autocartarolagem1 = nullptr, *autocarta1 = nullptr, *emendacartas1 = nullptr,
            *movimentorelativo1 = nullptr, *rumoparacima1 = nullptr;
    QAction *Alvo1 = nullptr, *Derrota1 = nullptr, *Icone1 = nullptr, *Marcao1 = nullptr, *PosioEstimada1 = nullptr,
            *Texto1 = nullptr, *ZonaCircular1 = nullptr, *ZonaPoligonal1 = nullptr, *Waypoint1 = nullptr;
    QAction *Derrotas1 = nullptr, *Icones1 = nullptr, *Marcaes1 = nullptr, *PosiesEstimadas1 = nullptr,
            *Texto2 = nullptr, *Zonas1 = nullptr, *Waypoints1 = nullptr;
    // The item of a control name (null for an unknown name).
    QAction* PopupItem(const QString& name) const;
    // Where the popup was opened: its commands act there.
    int PopupX = -1, PopupY = -1;

private:
    void CreatePopupMenu();
    void RepaintMainWindow();
    void PopupCommand(const QString& name);
    void OutrasCartas1Click(QAction* item);
    void AdicionaARota1Click(int tag);
    ChartWindow::PopupPorts Popup;
    // The object the menu was built for, looked up again before use.
    GeoObject* PopupObject = nullptr;
    int PopupKind = -1;
    // ---- end popup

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
