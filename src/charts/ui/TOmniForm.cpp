/*
 * Paints the overview picture and turns clicks on it into scrolling of the active chart. Refresh
 * leads through paintEvent to FormPaint, which asks Drawing_ for a picture of View_. Mouse moves
 * and presses store a position that the left button's release uses.
 */
#include "charts/ui/TOmniForm.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPainter>

#include "platform/StringTable.h"
#include "view/Geocanvas.h"

TOmniForm* OmniForm = nullptr;

namespace {
constexpr int kCaptionId = 5261;
}

TOmniForm::TOmniForm(QWidget* owner, const QString& workingFile)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Nominal_(OverviewWindowRect(workingFile))
{
    setObjectName(QStringLiteral("OmniForm"));
    setWindowTitle(LoadStr(kCaptionId));
    setMouseTracking(true);
    // the whole area is painted each time: nothing to erase first
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A nominal rectangle too small for its borders still gives a 1 by 1 window.
    resize(std::max(1, MaxPictureWidth()), std::max(1, MaxPictureHeight()));
}

TOmniForm::~TOmniForm()
{
    // Clears the global only if it still points to this window.
    if (OmniForm == this)
        OmniForm = nullptr;
}

void TOmniForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (VisibilityChanged)
        VisibilityChanged(true);
}

void TOmniForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (VisibilityChanged)
        VisibilityChanged(false);
}

void TOmniForm::SetCanvas(GeoCanvas* view)
{
    View_ = view;
}

void TOmniForm::Refresh(bool dropPictures)
{
    if (dropPictures)
        Drawing_.Drop();
    // A hidden window needs no repaint: showing it brings a paint of its own.
    if (isVisible())
        repaint();
}

void TOmniForm::FormPaint()
{
    if (!View_)
        return;
    const QImage image = Drawing_.Draw(View_, MaxPictureWidth(), MaxPictureHeight());
    if (image.isNull())
        return;
    Shown_ = image;
    // the client area follows the picture
    if (size() != image.size())
        resize(image.size());
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TOmniForm::FormMouseMove(int x, int y)
{
    MouseX_ = x;
    MouseY_ = y;
}

void TOmniForm::FormClick()
{
    if (!View_ || width() <= 0 || height() <= 0)
        return;
    // A click at x 50 in a window 200 wide asks for the fraction 0.25. The size check above
    // prevents a division by zero.
    View_->ScrollToFraction(static_cast<double>(MouseX_) / width(), static_cast<double>(MouseY_) / height());
    if (RepaintMainWindow)
        RepaintMainWindow();
}

void TOmniForm::FormClose()
{
    Drawing_.Drop();
}

void TOmniForm::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TOmniForm::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    FormMouseMove(p.x(), p.y());
}

void TOmniForm::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Stores the place of a press that no move came before.
    FormMouseMove(p.x(), p.y());
}

void TOmniForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        FormClick();
}

void TOmniForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}
