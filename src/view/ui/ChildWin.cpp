#include "view/ui/ChildWin.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

#include "platform/DeviceContext.h"

GeoCanvas* LatestChartCanvas = nullptr;
int DragOriginX = 0, DragOriginY = 0, DragOffsetX = 0, DragOffsetY = 0;

namespace {

// Modes of the chart window handled here: idle and the drag started by a
// press on empty chart.
constexpr int ModeIdle = 0;
constexpr int ModeDragArmedDragging = 5;
constexpr int ModeOneShotDrag = 15;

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
        Window.FormMouseDown(event->button(), p.x(), p.y());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormMouseMove(p.x(), p.y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormMouseUp(event->button(), p.x(), p.y());
    }
    // Qt's default turns a double click into a second press: nothing here.
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        Window.FormWheel(event->angleDelta().y(), p.x(), p.y());
    }
    void keyPressEvent(QKeyEvent* event) override { Window.FormKeyDown(event->key()); }

private:
    TMDIChild& Window;
};

} // namespace

TMDIChild::TMDIChild(QWidget* owner, const ViewServices& services, const QString& fileName)
    : QWidget(owner), View(std::make_unique<GeoCanvas>(services)), AtlasRef(services.Atlas)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Surface = new ChartSurface(*this);
    layout->addWidget(Surface, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    QPalette palette = StatusBar1->palette();
    palette.setColor(QPalette::Window, QColor(0, 180, 180));
    StatusBar1->setPalette(palette);
    StatusBar1->setAutoFillBackground(true);
    layout->addWidget(StatusBar1);
    setWindowTitle(QString());
    Readouts.DecimalSeparator = QLocale::system().decimalPoint().at(0);
    InitView(fileName);
}

TMDIChild::TMDIChild(QWidget* owner, const ViewServices& services, double latitude, double longitude,
                     const QString& fileName)
    : TMDIChild(owner, services, fileName)
{
    View->CenterOn(latitude, longitude);
}

TMDIChild::~TMDIChild()
{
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

void TMDIChild::InitView(const QString& fileName)
{
    Mode = ModeIdle;
    ClickX = ClickY = -1;
    LastChartId.clear();
    TypedName.clear();
    View->SetClientRect(0, 0, std::max(1, Surface->width()), std::max(1, Surface->height()));
    if (!fileName.isEmpty()) {
        setCursor(Qt::WaitCursor);
        // a work area by its extension, whatever its case: a chart whose name
        // merely holds those letters is still a chart
        if (QFileInfo(fileName).suffix().compare(QStringLiteral("wka"), Qt::CaseInsensitive) == 0) {
            View->LoadWorkArea(fileName, true, false);
        } else if (View->OpenChart(fileName, false)) {
            View->UpdateScrollLimits(View->ClientRect());
            View->CenterOnChart();
        }
        unsetCursor();
    } else {
        View->UpdateScrollLimits(View->ClientRect());
    }
    IdlePress = false;
    OpenWindows().push_back(this);
    LatestChartCanvas = View.get();
    ChartBackBuffer = QImage();
    View->LoadNoticeFiles();
    View->SetShowExpiredNotices(View->ShowExpiredNotices());
}

void TMDIChild::Repaint()
{
    Surface->repaint();
}

void TMDIChild::FormResize(int width, int height)
{
    View->SetClientRect(0, 0, std::max(1, width), std::max(1, height));
    View->UpdateScrollLimits(View->ClientRect());
    Surface->update();
}

void TMDIChild::PaintWindow(const QRect& update)
{
    if (AtlasRef)
        View->SetAtlas(AtlasRef);
    const int width = Surface->width(), height = Surface->height();
    if (width <= 0 || height <= 0)
        return;
    bool whole = false;
    if (ChartBackBuffer.isNull() || ChartBackBuffer.size() != QSize(width, height)) {
        ChartBackBuffer = QImage(width, height, QImage::Format_RGB32);
        whole = true;
    }
    if (ChartBackBuffer.isNull())
        return;
    QPainter window(Surface);
    if (Mode == ModeDragArmedDragging || Mode == ModeOneShotDrag) {
        // the old picture moved with the pointer; what it uncovers is white
        QImage preview(width, height, QImage::Format_RGB32);
        preview.fill(Qt::white);
        {
            QPainter p(&preview);
            p.drawImage(DragOffsetX, DragOffsetY, ChartBackBuffer);
        }
        window.drawImage(0, 0, preview);
        return;
    }
    const ViewRect client{0, 0, width, height};
    // a new buffer holds nothing yet: all of it is drawn
    const ViewRect dirty = whole ? client
                                 : ViewRect{update.left(), update.top(), update.right() + 1, update.bottom() + 1};
    {
        DeviceContext dc(&ChartBackBuffer);
        View->Paint(dc, client, dirty, false, false);
        if (!TypedName.isEmpty()) {
            Font font;
            font.height = 12;
            font.weight = 900;
            dc.SelectFont(font);
            dc.SetTextColor(QColor(255, 0, 0));
            dc.SetBkMode(BackgroundMode::Transparent);
            dc.TextOut(int(width * 0.5) + 50, 10, TypedName);
        }
        dc.Flush();
    }
    ChartInfo info;
    if (View->ChartInfoAt(width / 2, height / 2, info, DatumShift::Off) && info.ChartId != LastChartId)
        LastChartId = info.ChartId;
    window.drawImage(0, 0, ChartBackBuffer);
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
    const PointerReadouts readouts = ReadoutsAt(*View, x, y, Readouts);
    if (!readouts.Converted)
        return;
    if (Readouts.XYDisplayOn)
        StatusText(readouts.XYLine);
    if (!readouts.ChartFound)
        return;
    setWindowTitle(readouts.Caption);
    if (!Readouts.XYDisplayOn)
        StatusText(readouts.PositionLine);
}

void TMDIChild::FormMouseDown(Qt::MouseButton button, int x, int y)
{
    ClickX = x;
    ClickY = y;
    if (button == Qt::RightButton && Mode == ModeIdle) {
        ShowPopup(x, y);
        return;
    }
    if (button != Qt::LeftButton || Mode != ModeIdle)
        return;
    int index = 0;
    QString description;
    IdlePress = View->HitTestAt(x, y, index, description, false) == nullptr;
}

void TMDIChild::FormMouseMove(int x, int y)
{
    ClickX = x;
    ClickY = y;
    ShowReadouts(x, y);
    if (Mode == ModeDragArmedDragging || Mode == ModeOneShotDrag) {
        DragOffsetX = x - DragOriginX;
        DragOffsetY = y - DragOriginY;
        Repaint();
        return;
    }
    if (Mode == ModeIdle && IdlePress) {
        DragOriginX = x;
        DragOriginY = y;
        DragOffsetX = DragOffsetY = 0;
        Mode = ModeOneShotDrag;
        SavedRelativeMove = View->GetRelativeMove();
        View->SetRelativeMove(false);
        Repaint();
    }
}

void TMDIChild::FormMouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    IdlePress = false;
    if (Mode != ModeOneShotDrag)
        return;
    Mode = ModeIdle;
    View->ScrollBy(DragOriginX - x, DragOriginY - y, true);
    DragOffsetX = DragOffsetY = 0;
    if (SavedRelativeMove)
        View->SetRelativeMove(true);
    Repaint();
}

void TMDIChild::ZoomAt(double factor, double x, double y)
{
    // the chart's own geometry: no datum shift
    View->ZoomByResampling(factor, x, y, DatumShift::Off);
    Repaint();
}

void TMDIChild::FormWheel(int delta, int x, int y)
{
    if (delta == 0 || Mode != ModeIdle)
        return;
    ZoomAt(delta > 0 ? 0.9 : 1.1, x, y);
}

void TMDIChild::FormKeyDown(int key)
{
    if (Mode != ModeIdle)
        return;
    const double cx = Surface->width() / 2, cy = Surface->height() / 2;
    if (key == Qt::Key_Home)
        ZoomAt(1.1, cx, cy);
    else if (key == Qt::Key_End)
        ZoomAt(0.9, cx, cy);
}
