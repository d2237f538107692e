/*
 * Turns the widget's GL and input events into calls of the callbacks its owner has set; an unset
 * one is skipped. Painting keeps itself going, because each frame requests the next while
 * rendering_ is on.
 */
#include "vector/ui/View3DSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSurfaceFormat>

View3DSurface::View3DSurface(QWidget* parent) : QOpenGLWidget(parent)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    // The format has to be set before the widget creates its context.
    setFormat(format);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void View3DSurface::SetRendering(bool on)
{
    rendering_ = on;
    if (on)
        update();
}

void View3DSurface::initializeGL()
{
    if (Initialise)
        Initialise();
}

void View3DSurface::resizeGL(int width, int height)
{
    if (Resized)
        Resized(width, height);
}

void View3DSurface::paintGL()
{
    if (Render)
        Render();
    // the next frame as soon as this one is on screen
    if (rendering_)
        update();
}

void View3DSurface::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown)
        KeyDown(event->key());
    // An accepted key does not travel on to the parent dialog, so Escape has no effect there
    // unless KeyDown acts on it.
    event->accept();
}

void View3DSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (MouseMoved) {
        const QPoint at = event->position().toPoint();
        MouseMoved(at.x(), at.y());
    }
}

void View3DSurface::mousePressEvent(QMouseEvent* event)
{
    if (MouseDown)
        MouseDown();
    event->accept();
}
