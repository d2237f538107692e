/*
 * Keeps one square image, picture_, which Timer1Timer paints through plot_ and PlotImage copies to
 * the screen. The mouse position over the image is stored in MouseX and MouseY, and a press turns
 * it into SelectedTarget, which shows at the next Timer1Timer. A resize first lays out the
 * widgets, since the side of the image follows from the plot's width, and then repaints. The chart
 * view is asked for anew at each use and may be null, in which case the last picture stays.
 */
#include "traffic/ui/TCtrlRadarForm.h"

#include "config/ui/NightWidgets.h"

#include "traffic/Target.h"
#include "view/Geocanvas.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

TCtrlRadarForm* CtrlRadarForm = nullptr;

namespace {

// The plot's picture; it reports the mouse to the window.
class PlotImage final : public QWidget
{
public:
    PlotImage(QWidget* parent, const QImage& picture, std::function<void(QPoint)> moved, std::function<void()> clicked)
        : QWidget(parent), picture_(picture), moved_(std::move(moved)), clicked_(std::move(clicked))
    {
        // Without tracking Qt reports moves only while a button is held down.
        setMouseTracking(true);
        // Qt then does not clear the background, so paintEvent must cover the whole widget itself.
        // The black fill does that where the picture is smaller, or still null before the first
        // repaint.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(0, 0, picture_);
    }
    void mouseMoveEvent(QMouseEvent* event) override { moved_(event->position().toPoint()); }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The position goes first because the click handler reads the stored one; a press with no
        // move before it would otherwise pick at an old point.
        moved_(event->position().toPoint());
        clicked_();
    }

private:
    // A reference to the window's own member: when Timer1Timer assigns a new image of another
    // size, the next paint uses it without being told.
    const QImage& picture_;
    std::function<void(QPoint)> moved_;
    std::function<void()> clicked_;
};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(56, 24);
    return button;
}

} // namespace

TCtrlRadarForm::TCtrlRadarForm(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CtrlRadarForm"));
    setWindowTitle(QStringLiteral("Radar"));
    setAutoFillBackground(true);
    SetScreenColour(*this, QPalette::Window, Qt::black);

    Image1 = new PlotImage(
        this, picture_,
        [this](QPoint at) {
            MouseX = at.x();
            MouseY = at.y();
        },
        [this] { Image1Click(); });
    Image1->setObjectName(QStringLiteral("Image1"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SetScreenColour(*Label1, QPalette::WindowText, QColor(192, 192, 192));
    QFont status(QStringLiteral("Arial"));
    status.setPixelSize(9);
    Label1->setFont(status);

    // A child of the image, so it lies over the plot and moves with it.
    Label2 = new QLabel(Image1);
    Label2->setObjectName(QStringLiteral("Label2"));
    SetScreenColour(*Label2, QPalette::WindowText, QColor(128, 128, 128));
    QFont range(QStringLiteral("Arial Black"));
    range.setPixelSize(12);
    range.setBold(true);
    Label2->setFont(range);
    Label2->move(2, 2);

    Button1 = MakeButton(this, "Button1", QStringLiteral("zoom+"));
    Button2 = MakeButton(this, "Button2", QStringLiteral("zoom-"));
    Button3 = MakeButton(this, "Button3", QStringLiteral("prop"));
    Button4 = MakeButton(this, "Button4", QStringLiteral("view"));
    Button5 = MakeButton(this, "Button5", QStringLiteral(">>"));
    Button5->setFixedWidth(32);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });

    // Must come last: the layout measures and moves the buttons, the labels and the image, which
    // have to exist by now.
    PlaceWindow();
}

TCtrlRadarForm::~TCtrlRadarForm()
{
    // freed with its owner: the program-wide pointer must not outlive it
    if (CtrlRadarForm == this)
        CtrlRadarForm = nullptr;
}

void TCtrlRadarForm::SetCanvas(CanvasSource view)
{
    canvas_ = std::move(view);
}

GeoCanvas* TCtrlRadarForm::Canvas() const
{
    return canvas_ ? canvas_() : nullptr;
}

void TCtrlRadarForm::PlaceWindow()
{
    const QSize client = Compact ? QSize(CompactWidth, CompactHeight) : QSize(LargeWidth, LargeHeight);
    Button5->setText(Compact ? QStringLiteral(">>") : QStringLiteral("<<"));
    // its place on the screen is the main window's: the tool windows' row below the toolbar
    resize(client);
    // Resizing to the same size sends no resize event, and a hidden window gets its event only
    // when shown, so the layout is done here at once.
    FormResize();
}

void TCtrlRadarForm::FormResize()
{
    const int w = width(), h = height();
    // Works upward from the bottom edge. In the compact window, 326 by 360, the buttons stand at y
    // = 360 - 24 = 336 with x = 0, 57, 114 and 171, and Button5 at 326 - 32 - 1 = 293.
    const int buttonTop = h - Button1->height();
    int left = 0;
    for (QPushButton* button : {Button1, Button2, Button3, Button4}) {
        button->move(left, buttonTop);
        left += Button1->width() + 1;
    }
    Button5->move(w - Button5->width() - 1, buttonTop);
    const int statusHeight = Label1->fontMetrics().height() + 4;
    Label1->setGeometry(1, buttonTop - statusHeight, w - 1, statusHeight);
    // The third argument is the height of the strip taken by the status line and the buttons, so
    // Label1 must have its new place before this line.
    Image1->setGeometry(RadarPlot::PlotRect(w, h, h - Label1->y()));
}

void TCtrlRadarForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
    // The layout may have changed the plot's side, and the picture has to be made again at that
    // size.
    Timer1Timer();
}

void TCtrlRadarForm::Timer1Timer()
{
    GeoCanvas* view = Canvas();
    if (!view)
        return;
    const int side = Image1->width();
    if (side <= 0)
        return;
    // A new image is made only when the side changes. picture_ starts null, with width 0, so the
    // first repaint makes one.
    if (picture_.width() != side || picture_.height() != side)
        picture_ = QImage(side, side, QImage::Format_RGB32);
    // Taken once, so that the plot and the status text describe the same own ship.
    const PlotOwnShip own = PlotOwnShipOf(view);
    plot_.Paint(picture_, own, SelectedTarget);
    Label2->setText(plot_.RangeText());
    // The label is in no layout and would cut a longer range text at its old width.
    Label2->adjustSize();
    Label1->setText(plot_.StatusText(own, SelectedTarget));
    Image1->update();
}

void TCtrlRadarForm::Button1Click()
{
    plot_.ZoomIn();
    Timer1Timer();
}

void TCtrlRadarForm::Button2Click()
{
    plot_.ZoomOut();
    Timer1Timer();
}

void TCtrlRadarForm::Button5Click()
{
    Compact = !Compact;
    PlaceWindow();
    Timer1Timer();
}

void TCtrlRadarForm::Image1Click()
{
    // without a chart view the pick stays as it was; a click paints nothing
    if (GeoCanvas* view = Canvas())
        SelectedTarget = plot_.Pick(PlotOwnShipOf(view), Image1->width(), QPointF(MouseX, MouseY));
}

void TCtrlRadarForm::Button3Click()
{
    // The handle is passed on as it is, without being resolved here. The repaint below runs even
    // without a view.
    if (GeoCanvas* view = Canvas())
        view->EditTarget(SelectedTarget);
    if (RepaintMainWindow)
        RepaintMainWindow();
}

void TCtrlRadarForm::Button4Click()
{
    GeoCanvas* view = Canvas();
    // The handle is resolved at the click because the target may have gone since it was picked.
    // Without a view or a target nothing is centred, but the repaint still runs.
    if (Target* target = view ? ResolveTarget(SelectedTarget) : nullptr)
        view->CenterOnObject(*target);
    if (RepaintMainWindow)
        RepaintMainWindow();
}

void TCtrlRadarForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After a time hidden the picture may be old, so it is painted before the listener hears of
    // the change.
    Timer1Timer();
    if (VisibilityChanged)
        VisibilityChanged(true);
}

void TCtrlRadarForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (VisibilityChanged)
        VisibilityChanged(false);
}
