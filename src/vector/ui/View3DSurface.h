#pragma once
// The OpenGL surface of the 3-D terrain view: a compatibility-profile context
// (immediate mode), and every event handed to its owner. After each frame it
// asks for the next one until it is told to stop.
#include <QOpenGLWidget>
#include <functional>

class View3DSurface final : public QOpenGLWidget
{
public:
    explicit View3DSurface(QWidget* parent);

    std::function<void()> Initialise;
    std::function<void(int, int)> Resized;
    std::function<void()> Render;
    std::function<void(int)> KeyDown;
    std::function<void(int, int)> MouseMoved;
    std::function<void()> MouseDown;

    // Frames follow one another while rendering is on.
    void SetRendering(bool on);
    bool Rendering() const { return rendering_; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool rendering_ = true;
};
