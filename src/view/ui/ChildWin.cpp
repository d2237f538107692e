#include "view/ui/ChildWin.h"

#include "config/ui/NightWidgets.h"

#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <vector>

#include "geo/Geoobject.h"
#include "objects/ui/TMarkCfgDlg.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"
#include "view/ui/ChartCursors.h"
#include "view/ui/ScreenCursor.h"
#include "view/ui/ZoomLimitOptionsForm.h"

using namespace ChartWindow;

GeoCanvas* LatestChartCanvas = nullptr;

namespace {

// The one back buffer of every chart window, the size of the client area of
// the window that painted last.
QImage ChartBackBuffer;

// The open chart windows in the order they were made: when the newest
// closes, the next newest hands its view to the dialogs.
std::vector<TMDIChild*>& OpenWindows()
{
    static std::vector<TMDIChild*> windows;
    return windows;
}

Button ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return Button::Left;
    case Qt::RightButton:
        return Button::Right;
    default:
        return Button::Middle;
    }
}

QColor WindowsColour(std::uint32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The fill of a drawing in progress: only the hatch lines, in the drawing's
// colour, so that the chart shows between them.
QBrush DrawingBrush(const ChartWindow::Drawing& drawing)
{
    if (!drawing.Hatch)
        return Qt::NoBrush;
    return QBrush(WindowsColour(drawing.Colour), Qt::BDiagPattern);
}

// The drawing area: every event goes to the window's handlers; the
// background is never erased.
class ChartSurface : public QWidget {
public:
    explicit ChartSurface(TMDIChild& window) : QWidget(&window), Window(window)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override { Window.PaintWindow(event->rect()); }
    void resizeEvent(QResizeEvent*) override { Window.FormResize(width(), height()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormMouseDown(event->button(), event->modifiers(), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormMouseMove(event->modifiers(), p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormMouseUp(event->button(), p.x(), p.y());
    }
    // Qt's default would deliver the second press of a double click as a
    // plain press: the window decides what it is.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormDblClick(event->button(), event->modifiers(), p.x(), p.y());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormWheel(event->angleDelta().y(), p.x(), p.y());
    }
    void keyPressEvent(QKeyEvent* event) override { Window.FormKeyDown(event->key(), event->modifiers()); }
    void leaveEvent(QEvent*) override { Window.FormLeave(); }

private:
    TMDIChild& Window;
};

} // namespace

TMDIChild::TMDIChild(QWidget* owner, const ViewServices& services, const QString& fileName, bool user)
    : QWidget(owner), View(std::make_unique<GeoCanvas>(services)), AtlasRef(services.Atlas)
{
    Actions = std::make_unique<ChartClickActions>(*View, AtlasRef, Draw, *this, *this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Surface = new ChartSurface(*this);
    layout->addWidget(Surface, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    SetScreenColour(*StatusBar1, QPalette::Window, QColor(0, 180, 180));
    StatusBar1->setAutoFillBackground(true);
    layout->addWidget(StatusBar1);
    // a permanent part of the status bar: the position line does not hide it
    NameLabel = new QLabel(StatusBar1);
    NameLabel->setObjectName(QStringLiteral("NameLabel"));
    StatusBar1->addPermanentWidget(NameLabel);
    MenuButton = new QPushButton(LoadStr(6765), Surface);
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->move(5, 50);
    MenuButton->hide();
    connect(MenuButton, &QPushButton::clicked, this, [this] { Logic.MenuButtonClick(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Logic.Tick();
        KeepClock();
    });
    Timer3 = new QTimer(this);
    Timer3->setInterval(100);
    connect(Timer3, &QTimer::timeout, this, [this] { ConfinePointer(); });
    setWindowTitle(QString());
    ReadoutSettings.DecimalSeparator = QLocale::system().decimalPoint().at(0);
    InitView(fileName, user);
}

TMDIChild::TMDIChild(QWidget* owner, const ViewServices& services, double latitude, double longitude,
                     const QString& fileName, bool user)
    : TMDIChild(owner, services, fileName, user)
{
    View->CenterOn(latitude, longitude);
}

TMDIChild::~TMDIChild()
{
    Timer1->stop();
    Timer3->stop();
    // a mode still armed gives the program its cursors back
    ::SetScreenCursor(this, Cursor::Default);
    if (HintShown)
        QToolTip::hideText();
    // the chart area forwards its events here: it goes before the view does
    delete Surface;
    Surface = nullptr;
    auto& windows = OpenWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // the dialogs keep a view only while its window lives
    LatestChartCanvas = windows.empty() ? nullptr : windows.back()->Canvas();
    // nor does the overview: it shows the newest window left, or nothing
    if (Popup.Overview)
        Popup.Overview->SetCanvas(LatestChartCanvas);
    ChartBackBuffer = QImage();
}

const QImage& TMDIChild::BackBuffer()
{
    return ChartBackBuffer;
}

void TMDIChild::InitView(const QString& fileName, bool user)
{
    LastChartId.clear();
    View->SetClientRect(0, 0, std::max(1, Surface->width()), std::max(1, Surface->height()));
    if (!fileName.isEmpty()) {
        setCursor(Qt::WaitCursor);
        OpenChartWindowFile(*View, fileName, user);
        unsetCursor();
    } else {
        // the user's world grid: nothing automatic replaces it
        if (user)
            View->OpenWorldGrid(true);
        View->UpdateScrollLimits(View->ClientRect());
    }
    OpenWindows().push_back(this);
    LatestChartCanvas = View.get();
    ChartBackBuffer = QImage();
    View->LoadNoticeFiles();
    View->SetShowExpiredNotices(View->ShowExpiredNotices());
}

void TMDIChild::Repaint()
{
    if (Surface)
        Surface->repaint();
}

// Every chart window shows the objects a change touches: the main window
// repaints them all (a window standing alone repaints itself).
void TMDIChild::RepaintMain()
{
    if (Popup.Shell)
        Popup.Shell->RepaintMainWindow();
    else
        Repaint();
}

void TMDIChild::FormResize(int width, int height)
{
    View->SetClientRect(0, 0, std::max(1, width), std::max(1, height));
    View->UpdateScrollLimits(View->ClientRect());
    Surface->update();
}

void TMDIChild::PaintWindow(const QRect&)
{
    if (AtlasRef)
        View->SetAtlas(AtlasRef);
    const int width = Surface->width(), height = Surface->height();
    if (width <= 0 || height <= 0)
        return;
    if (ChartBackBuffer.isNull() || ChartBackBuffer.size() != QSize(width, height))
        ChartBackBuffer = QImage(width, height, QImage::Format_RGB32);
    if (ChartBackBuffer.isNull())
        return;
    QPainter window(Surface);
    const int mode = Logic.GetMode();
    if (mode == ModeDragging || mode == ModeOneShotDrag) {
        const FrameTimeLog::Frame frame(FrameTimes, "drag");
        // the old picture moved with the pointer; what it uncovers is white
        QImage preview(width, height, QImage::Format_RGB32);
        preview.fill(Qt::white);
        {
            QPainter p(&preview);
            p.drawImage(Logic.DragOffsetX, Logic.DragOffsetY, ChartBackBuffer);
        }
        window.drawImage(0, 0, preview);
        return;
    }
    FrameTimeLog::Frame frame(FrameTimes, "paint");
    const int renders = View->RenderCount();
    const ViewRect client{0, 0, width, height};
    {
        DeviceContext dc(&ChartBackBuffer);
        // the cross marks the centre the view runs towards while panning
        const bool panCross = mode == ModePanArmed || mode == ModePanning;
        // All of the buffer is drawn, whatever part the window asks for (a
        // banner over the chart keeps its strip out of every update):
        // the view then draws the objects on the buffer itself instead of on
        // a copy of the whole chart layer, and the window shows the same pixels.
        View->Paint(dc, client, client, panCross, false);
        if (!Logic.TypedName().isEmpty()) {
            Font font;
            font.height = 12;
            font.weight = 900;
            dc.SelectFont(font);
            dc.SetTextColor(QColor(255, 0, 0));
            dc.SetBkMode(BackgroundMode::Transparent);
            dc.TextOut(int(width * 0.5) + 50, 10, Logic.TypedName());
        }
        dc.Flush();
    }
    frame.SetCause(WheelStep ? "zoom" : View->RenderCount() != renders ? "render" : "objects");
    ChartInfo info;
    const bool chartChanged =
        View->ChartInfoAt(width / 2, height / 2, info, DatumShift::Off) && info.ChartId != LastChartId;
    if (chartChanged)
        LastChartId = info.ChartId;
    window.drawImage(0, 0, ChartBackBuffer);
    PaintDrawing(window);
    // a new chart under the centre needs a new overview picture
    if (Popup.Overview)
        Popup.Overview->Refresh(chartChanged);
}

// The drawing in progress and the zoom window, over the chart and never in
// the back buffer, so that the buffer stays the chart's own picture.
void TMDIChild::PaintDrawing(QPainter& painter)
{
    const int mode = Logic.GetMode();
    const int x = Logic.ClickX, y = Logic.ClickY;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (mode == ModeMovePoint) {
        // where the grabbed point will go
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.drawLine(x, y - 7, x, y + 7);
        painter.drawLine(x - 7, y, x + 7, y);
        return;
    }
    if (mode == ModeZoomWindow) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(Logic.ZoomCornerX, Logic.ZoomCornerY), QPoint(x, y)).normalized());
        return;
    }
    // a drag, pan or zoom window in the middle of a drawing still shows its lines
    const int held = Logic.HeldDrawingMode();
    const bool interrupted = held == ModePolygon || held == ModeRoute;
    if (!interrupted && mode != ModePolygon && mode != ModeRoute && mode != ModeCircle)
        return;
    QPen pen(WindowsColour(Draw.Colour), std::max(1, Draw.PenWidth), Draw.PenStyle == 1 ? Qt::DashLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const ViewRect client = View->ClientRect();
    if (mode == ModeCircle) {
        ViewPoint c;
        if (!View->GeoToScreen(Draw.CircleCentre.Lat.Degrees(), Draw.CircleCentre.Lon.Degrees(), c, client,
                               DatumShift::On))
            return;
        const int cx = static_cast<int>(c.X), cy = static_cast<int>(c.Y);
        painter.drawLine(cx - 3, cy, cx + 3, cy);
        painter.drawLine(cx, cy - 3, cx, cy + 3);
        const int r = static_cast<int>(std::hypot(x - cx, y - cy));
        painter.setBrush(DrawingBrush(Draw));
        painter.drawEllipse(QPoint(cx, cy), r, r);
        painter.setBrush(Qt::NoBrush);
        // the radius is whatever the pointer's last paint measured
        if (Actions->MeasureCircle(x, y))
            PaintPointerText(painter, CircleRadiusText(Draw.CircleRadius, ReadoutSettings.DecimalSeparator));
        return;
    }
    QPolygon shape;
    for (const GeoPoint& point : Draw.Points) {
        ViewPoint p;
        if (View->GeoToScreen(point.Lat.Degrees(), point.Lon.Degrees(), p, client, DatumShift::On))
            shape << QPoint(static_cast<int>(p.X), static_cast<int>(p.Y));
    }
    if (shape.size() > 1) {
        // a hatched drawing shows its hatch over the area it will cover
        if (Draw.Hatch) {
            painter.setBrush(DrawingBrush(Draw));
            painter.drawPolygon(shape);
            painter.setBrush(Qt::NoBrush);
        } else if (Draw.Closed && (interrupted ? held : mode) == ModePolygon) {
            painter.drawPolygon(shape);
        } else {
            painter.drawPolyline(shape);
        }
    }
    if (shape.isEmpty() || interrupted)
        return;
    painter.drawLine(shape.last(), QPoint(x, y));
    double lat = 0, lon = 0;
    if (View->ScreenToGeo(x, y, lat, lon, client, DatumShift::On))
        PaintPointerText(painter, RubberLineText(Draw.Points, GeoPoint(lat, lon), ReadoutSettings.DecimalSeparator));
}

void TMDIChild::PaintPointerText(QPainter& painter, const QString& text)
{
    if (text.isEmpty())
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    font.setWeight(QFont::Black);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // white on black, so that it reads over any chart colour
    const QRect box(QPoint(Logic.ClickX + 3, Logic.ClickY + 3), metrics.size(Qt::TextSingleLine, text));
    painter.fillRect(box, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TMDIChild::StatusText(const QString& text)
{
    StatusBar1->showMessage(text);
    StatusCopy = text;
}

void TMDIChild::ShowReadouts(int x, int y)
{
    if (x < 0 || y < 0 || x >= Surface->width() || y >= Surface->height())
        return;
    const PointerReadouts readouts = ReadoutsAt(*View, x, y, ReadoutSettings);
    if (!readouts.Converted)
        return;
    if (ReadoutSettings.XYDisplayOn)
        StatusText(readouts.XYLine);
    if (!readouts.ChartFound)
        return;
    setWindowTitle(readouts.Caption);
    if (!ReadoutSettings.XYDisplayOn)
        StatusText(readouts.PositionLine);
}

// ---- events

void TMDIChild::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    Logic.Press(ButtonOf(button), modifiers, x, y);
    // a press (or its double click, or Enter) starts the panning towards the pointer
    KeepClock();
}

void TMDIChild::FormMouseMove(Qt::KeyboardModifiers modifiers, int x, int y)
{
    // the target hint lasts only while the pointer is on its target
    HintWanted = false;
    Logic.Move(modifiers, x, y);
    if (HintShown && !HintWanted) {
        QToolTip::hideText();
        HintShown = false;
    }
    ConfinePointer();
}

void TMDIChild::FormMouseUp(Qt::MouseButton button, int x, int y)
{
    Logic.Release(ButtonOf(button), x, y);
}

void TMDIChild::FormDblClick(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    Logic.DoubleClick(ButtonOf(button), modifiers, x, y);
    KeepClock();
}

void TMDIChild::FormWheel(int delta, int x, int y)
{
    WheelStep = true;
    Logic.Wheel(delta, x, y);
    WheelStep = false;
    // the scale changed under a pointer that did not move
    ShowReadouts(x, y);
}

void TMDIChild::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    Logic.Key(key, modifiers);
    KeepClock();
}

void TMDIChild::FormLeave()
{
    ConfinePointer();
}

void TMDIChild::KeepClock()
{
    if (!Logic.TickWanted())
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

void TMDIChild::ConfinePointer()
{
    if (!Surface || !Logic.PointerConfined())
        return;
    const QPoint local = Surface->mapFromGlobal(QCursor::pos());
    int x = local.x(), y = local.y();
    if (ConfinedPointer(x, y, Client()))
        QCursor::setPos(Surface->mapToGlobal(QPoint(x, y)));
}

// ---- commands

void TMDIChild::TerminaDesenho1Click()
{
    const int mode = Logic.GetMode();
    Logic.EndMode();
    Actions->Finish(mode, Logic.ClickX, Logic.ClickY);
    Draw.Points.clear();
    RepaintMain();
}

void TMDIChild::EditaDesenho1Click()
{
    Actions->Edit(Logic.GetMode());
    Repaint();
}

void TMDIChild::VoltaDesenho1Click()
{
    Actions->Undo();
}

void TMDIChild::CancelaDesenho1Click()
{
    Logic.EndMode();
    Repaint();
}

void TMDIChild::ZoomInAtClick(double factor)
{
    Actions->ZoomAtClick(factor, true, Logic.ClickX, Logic.ClickY);
}

void TMDIChild::ZoomOutAtClick(double factor)
{
    Actions->ZoomAtClick(factor, false, Logic.ClickX, Logic.ClickY);
}

void TMDIChild::ZoomAtPointer(double factor, bool zoomIn, int x, int y)
{
    Actions->ZoomAtClick(factor, zoomIn, x, y, true);
}

// ---- what the mode machine asks

bool TMDIChild::PickObjects() const
{
    return View->GetPickObjects();
}

PickedObject TMDIChild::ObjectAt(int x, int y) const
{
    PickedObject picked;
    QString description;
    picked.Object = View->HitTestAt(x, y, picked.Point, description, false);
    if (picked.Object)
        View->ObjectKindOf(picked.Object, picked.Kind);
    return picked;
}

bool TMDIChild::RelativeMove() const
{
    return View->GetRelativeMove();
}

ViewRect TMDIChild::Client() const
{
    return View->ClientRect();
}

void TMDIChild::PointerPosition(int& x, int& y) const
{
    const QPoint p = Surface->mapFromGlobal(QCursor::pos());
    x = p.x();
    y = p.y();
}

void TMDIChild::SetCursor(Cursor cursor)
{
    if (Surface)
        Surface->setCursor(ChartCursor(cursor));
}

void TMDIChild::SetScreenCursor(Cursor cursor)
{
    ::SetScreenCursor(this, cursor);
}

void TMDIChild::SetArmed(bool armed)
{
    if (armed) {
        Timer3->start();
        MenuButton->show();
    } else {
        Timer3->stop();
        MenuButton->hide();
    }
}

void TMDIChild::ObjectReadouts(int x, int y)
{
    int point = -1;
    QString description;
    const GeoObject* object = View->HitTestAt(x, y, point, description, false);
    if (!object)
        return;
    int kind = -1;
    View->ObjectKindOf(object, kind);
    if (const auto* target = dynamic_cast<const Target*>(object); target && kind == GeoCanvas::KindTarget) {
        QToolTip::showText(Surface->mapToGlobal(QPoint(x, y)),
                           TargetHintText(target->GetName(), target->Mmsi, DaysToDateTime(target->GetTime()),
                                          target->GetSpeed(), ReadoutSettings.DecimalSeparator),
                           Surface);
        HintWanted = true;
        HintShown = true;
    }
    if (ObjectName.Show(description, MonotonicMs()))
        NameLabel->setText(ObjectName.Text());
    // the name waits for its expiry on the window's clock
    KeepClock();
}

void TMDIChild::ExpireNameReadout()
{
    if (ObjectName.Expire(MonotonicMs()))
        NameLabel->clear();
}

void TMDIChild::InvalidateAround(int x, int y)
{
    // the square the cross left too, or the chart would keep its trail
    if (CrossX >= 0 || CrossY >= 0)
        Surface->update(QRect(CrossX - 8, CrossY - 8, 17, 17));
    Surface->update(QRect(x - 8, y - 8, 17, 17));
    CrossX = x;
    CrossY = y;
}

void TMDIChild::SetRelativeMove(bool on)
{
    View->SetRelativeMove(on);
}

void TMDIChild::PanStep(int x, int y)
{
    View->CenterOnScreenPoint(x, y, true);
    View->SetAutoChart(false);
    View->SetRelativeMove(false);
    View->SetBestChart(false);
}

void TMDIChild::ScrollBy(int dx, int dy)
{
    View->ScrollBy(dx, dy, true);
}

void TMDIChild::ZoomByResampling(double factor, int x, int y)
{
    View->ZoomByResampling(factor, x, y, DatumShift::Off);
}

bool TMDIChild::DrawingHeld() const
{
    return Logic.GetMode() == ModeCircle || !Draw.Points.empty();
}

void TMDIChild::ClearDrawing()
{
    Draw.Points.clear();
    Draw.NewName();
}

void TMDIChild::ResetRouteStyle()
{
    Draw.ResetRouteStyle();
}

void TMDIChild::OpenContent(GeoObject* object)
{
    if (object)
        object->OpenContent();
}

void TMDIChild::EditObjectAt(int x, int y)
{
    View->EditAt(x, y, true);
}

void TMDIChild::OpenPopup()
{
    // its commands act where the press was; before any press, at the pointer
    int x = Logic.ClickX, y = Logic.ClickY;
    if (x < 0 || y < 0) {
        const QPoint at = Surface->mapFromGlobal(QCursor::pos());
        x = at.x();
        y = at.y();
    }
    ShowPopup(x, y);
}

bool TMDIChild::MoveObjectPoint(GeoObject* object, int point, int x, int y)
{
    double lat = 0, lon = 0;
    if (!object || !View->ScreenToGeo(x, y, lat, lon, View->ClientRect(), DatumShift::On))
        return false;
    if (!object->SetPoint(point, lat, lon))
        return false;
    // the moved point must reach the object's file and the picture: the
    // name set again clears its saved flag
    object->SetName(object->GetName());
    View->SetForceRender();
    return true;
}

void TMDIChild::RestrictedPassword()
{
    if (Popup.Shell)
        Popup.Shell->RestrictedModePassword();
}

bool TMDIChild::InRestrictedMode() const
{
    return Popup.Shell && Popup.Shell->RestrictedMode();
}

void TMDIChild::HeadingUp()
{
    View->VesselHeadingUp();
}

void TMDIChild::HeadingDown()
{
    View->VesselHeadingDown();
}

void TMDIChild::MovePointer(int dx, int dy)
{
    QCursor::setPos(QCursor::pos() + QPoint(dx, dy));
}

bool TMDIChild::EditAtCentre()
{
    const ViewRect client = View->ClientRect();
    return View->EditAt((client.Left + client.Right) / 2, (client.Top + client.Bottom) / 2, true);
}

void TMDIChild::CentreOnName(const QString& name)
{
    if (GeoObject* object = View->FindByName(name))
        View->CenterOnObject(*object);
}

void TMDIChild::DrawTypedName(const QString&)
{
    Repaint();
}

// ---- the window's own dialogs

int TMDIChild::ZoomLimitChoice(const QString& nextChart, bool nextEnabled, bool quiltEnabled)
{
    if (ClickDialogs)
        return ClickDialogs->ZoomLimitChoice(nextChart, nextEnabled, quiltEnabled);
    TZoomLimitOptionsForm form(this);
    if (nextEnabled && AtlasRef)
        form.RadioButton2->setText(form.RadioButton2->text() + QStringLiteral(" (") + nextChart + QStringLiteral(")"));
    form.RadioButton2->setEnabled(nextEnabled);
    form.RadioButton3->setEnabled(quiltEnabled);
    form.exec();
    return form.Choice;
}

bool TMDIChild::BearingMark(QString& landmark, double& bearing, bool& fix)
{
    if (ClickDialogs)
        return ClickDialogs->BearingMark(landmark, bearing, fix);
    TMarkCfgDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    fix = dialog.Fix;
    landmark = dialog.Name();
    // a reading that does not read records no mark
    return fix || dialog.Reading(bearing);
}

