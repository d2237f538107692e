#pragma once
// TMDIChild: the window that shows one chart view. It owns the view, paints
// it through one back buffer shared by every chart window (nothing is erased
// between paints, so nothing flickers), shows what lies under the pointer in
// its status bar, and hands its mouse and keyboard to the mode machine
// (ChartWindowLogic), whose requests it carries out: panning, dragging,
// zooming, drawing zones and routes and the one-click actions.
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

#include "view/ChartClickActions.h"
#include "view/ChartReadouts.h"
#include "view/ChartWindowLogic.h"
#include "view/ChartWindowPopup.h"
#include "view/FrameTimeLog.h"
#include "view/Geocanvas.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QTimer;

class TMDIChild : public QWidget,
                  public ChartWindow::ChartWindowPort,
                  public ChartWindow::ClickActionWindow,
                  public ChartWindow::ChartClickDialogs,
                  public ChartWindow::PopupModePort {
public:
    // A window on the file (a chart, or a work area by its extension); an
    // empty name leaves the view on its base grid. user: the user chose it,
    // so automatic chart choice, relative motion and best chart go off and
    // the next update does not swap the chart for the one at the ship.
    TMDIChild(QWidget* owner, const ViewServices& services, const QString& fileName, bool user = false);
    // The same, centred on a position in degrees.
    TMDIChild(QWidget* owner, const ViewServices& services, double latitude, double longitude,
              const QString& fileName, bool user = false);
    ~TMDIChild() override;
    TMDIChild(const TMDIChild&) = delete;
    TMDIChild& operator=(const TMDIChild&) = delete;

    GeoCanvas* Canvas() { return View.get(); }
    // Invalidates the chart area without erasing and paints it at once.
    void Repaint() override;
    // The widget the chart is painted into (its size is the client area).
    QWidget* ChartArea() const { return Surface; }
    // The image of the last paint, shared by every chart window.
    static const QImage& BackBuffer();

    // What the shell decides for the readouts (reference object, UTM, X/Y).
    ReadoutOptions ReadoutSettings;
    // The dialogs of the click actions (null: the window's own).
    ChartWindow::ChartClickDialogs* ClickDialogs = nullptr;

    QStatusBar* StatusBar1 = nullptr;
    QPushButton* MenuButton = nullptr;
    // Continuous panning and the name readout's expiry: it runs only while
    // either has work (ChartWindowLogic::TickWanted).
    QTimer* Timer1 = nullptr;
    QTimer* Timer3 = nullptr; // keeps the pointer inside while a mode is armed
    QString StatusCopy;
    QString LastChartId;
    FrameTimeLog FrameTimes;
    // Set while the repaint of a wheel step runs: its frame is logged as a zoom.
    bool WheelStep = false;
    // The name of the object last under the pointer, beside the status line
    // until it expires.
    QLabel* NameLabel = nullptr;
    NameReadout ObjectName;

    // The mode machine and the drawing in progress.
    ChartWindow::ChartWindowLogic Logic{*this};
    ChartWindow::Drawing Draw;
    std::unique_ptr<ChartWindow::ChartClickActions> Actions;

    // Shows a readout line in the status bar.
    void StatusText(const QString& text);
    // The readouts at a point of the chart area (nothing changes when the
    // point lies outside it or does not convert to a position).
    void ShowReadouts(int x, int y);

    // ---- commands of the popup and of the main window
    void StartClickAction(int code) override { Logic.StartClickAction(code); }
    void StartRouteDrawing() override { Logic.StartRouteDrawing(); }
    void StartZoneDrawing() override { Logic.StartZoneDrawing(); }
    void Arrasta1Click() override { Logic.Arrasta1Click(); }
    void Movimenta1Click() override { Logic.Movimenta1Click(); }
    void ZoomFit1Click() override { Logic.ZoomFit1Click(); }
    void EndMode() override { Logic.EndMode(); }
    int CurrentMode() const override { return Logic.GetMode(); }
    void PopupClickCommand(int code) override { Logic.PopupClickCommand(code); }
    void TerminaDesenho1Click() override;
    void EditaDesenho1Click() override;
    void VoltaDesenho1Click() override;
    void CancelaDesenho1Click() override;
    void ZoomInAtClick(double factor) override;
    void ZoomOutAtClick(double factor) override;
    void ZoomAtPointer(double factor, bool zoomIn, int x, int y) override;

    // Event handlers of the chart area.
    void PaintWindow(const QRect& update);
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void FormMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void FormMouseUp(Qt::MouseButton button, int x, int y);
    void FormDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void FormWheel(int delta, int x, int y);
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormResize(int width, int height);
    // The pointer left the chart area.
    void FormLeave();

    // ---- ChartWindowPort
    bool PickObjects() const override;
    ChartWindow::PickedObject ObjectAt(int x, int y) const override;
    bool RelativeMove() const override;
    ViewRect Client() const override;
    void PointerPosition(int& x, int& y) const override;
    void SetCursor(ChartWindow::Cursor cursor) override;
    void SetScreenCursor(ChartWindow::Cursor cursor) override;
    void SetArmed(bool armed) override;
    void RepaintMain() override;
    void Readouts(int x, int y) override { ShowReadouts(x, y); }
    void ObjectReadouts(int x, int y) override;
    void ExpireNameReadout() override;
    bool NameReadoutShown() const override { return ObjectName.IsSet(); }
    void InvalidateAround(int x, int y) override;
    void SetRelativeMove(bool on) override;
    void PanStep(int x, int y) override;
    void ScrollBy(int dx, int dy) override;
    void ZoomByResampling(double factor, int x, int y) override;
    void RunClickAction(int code, int x, int y) override { Actions->Run(code, x, y); }
    void AddDrawPoint(int x, int y) override { Actions->AddDrawPoint(x, y); }
    void ClearDrawing() override;
    bool DrawingHeld() const override;
    void ResetRouteStyle() override;
    void OpenContent(GeoObject* object) override;
    void EditObjectAt(int x, int y) override;
    void OpenPopup() override;
    bool MoveObjectPoint(GeoObject* object, int point, int x, int y) override;
    void RestrictedPassword() override;
    bool InRestrictedMode() const override;
    void HeadingUp() override;
    void HeadingDown() override;
    void MovePointer(int dx, int dy) override;
    bool EditAtCentre() override;
    void CentreOnName(const QString& name) override;
    void DrawTypedName(const QString& name) override;

    // ---- ClickActionWindow
    void ZoomLimitReached() override { Logic.ZoomLimitReached(); }
    void StartCircle() override { Logic.StartCircle(); }
    void ForgetClickPoint() override
    {
        Logic.ClickX = -1;
        Logic.ClickY = -1;
    }

    // ---- ChartClickDialogs: the window's own, or ClickDialogs when set
    int ZoomLimitChoice(const QString& nextChart, bool nextEnabled, bool quiltEnabled) override;
    bool BearingMark(QString& landmark, double& bearing, bool& fix) override;

    // ---- popup
    // Rebuilds the popup menu for the point and opens it there.
    void ShowPopup(int x, int y);
    // The shell, overview, zoom selector and mode machine the popup reaches.
    // The window's own mode machine serves when ports name none.
    void SetPopupPorts(const ChartWindow::PopupPorts& ports)
    {
        Popup = ports;
        if (!Popup.Modes)
            Popup.Modes = this;
    }
    // The overview window this window's view is shown in (null: none).
    void SetOverview(ChartWindow::OverviewPort* overview) { Popup.Overview = overview; }
    void PopupMenu1Popup();
    // The scale box at the point (click action and popup "Escala").
    void ScaleAtClick(int x, int y) override;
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
    void PopupCommand(const QString& name);
    void OutrasCartas1Click(QAction* item);
    void AdicionaARota1Click(int tag);
    void PropriedadesdaDerrota1Click();
    ChartWindow::PopupPorts Popup{nullptr, nullptr, nullptr, this};
    // The object the menu was built for, looked up again before use.
    GeoObject* PopupObject = nullptr;
    int PopupKind = -1;
    // ---- end popup

private:
    void InitView(const QString& fileName, bool user);
    // Puts the pointer back inside the chart area while a mode confines it.
    void ConfinePointer();
    // Starts Timer1 when ticks have work, stops it when they have none.
    void KeepClock();
    void PaintDrawing(QPainter& painter);
    // The text beside the pointer over a drawing in progress.
    void PaintPointerText(QPainter& painter, const QString& text);
    // Whether this move showed the target hint (else it is taken away).
    bool HintWanted = false;
    bool HintShown = false;
    // Where the cross of a point being moved was last drawn.
    int CrossX = -1, CrossY = -1;

    std::unique_ptr<GeoCanvas> View;
    ViewAtlas* AtlasRef = nullptr;
    QWidget* Surface = nullptr;
};

// The view of the most recently created chart window that is still open
// (null when none is): the view the object dialogs act on.
extern GeoCanvas* LatestChartCanvas;
