/*
 * Runs a 3-D fly-through of a terrain height map inside a dialog. The constructor hooks its
 * methods to the callbacks of a View3DSurface, which then drives everything: context creation sets
 * the GL state and start camera, each paint draws one frame, and keys and mouse moves change the
 * camera the next frame uses. The height map is read once, and the mesh made from it is kept
 * between frames. Rendering goes on until done or the destructor switches it off.
 */
#include "vector/ui/TView3DFormDlg.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Messages.h"
#include "vector/View3DControls.h"
#include "vector/ui/View3DSurface.h"

TView3DFormDlg::TView3DFormDlg(QWidget* owner, std::function<void()> placeShip)
    : QDialog(owner), placeShip_(std::move(placeShip))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Surface = new View3DSurface(this);
    layout->addWidget(Surface);
    Surface->Initialise = [this] { InitGl(); };
    Surface->Resized = [this](int w, int h) { FormResize(w, h); };
    Surface->Render = [this] { OnIdleRender(); };
    Surface->KeyDown = [this](int key) { FormKeyDown(key); };
    Surface->MouseMoved = [this](int x, int y) { FormMouseMove(x, y); };
    Surface->MouseDown = [this] { FormMouseDown(); };
    resize(658, 502);
    // The dialog is centred on the owner's screen, or the primary one without an owner. The resize
    // above must come first because rect() is read here: on a 1920 by 1040 area at the origin,
    // (959, 519) minus (328, 250) puts the corner at (631, 269).
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const HeightMapRead read = ReadHeightMap(HeightMap, TerrainRawPath());
    // A failed read is reported, but the dialog still opens.
    if (read != HeightMapRead::Read)
        ShowMessage(HeightMapReadMessage(read), QStringLiteral("VELMORA"));
    setWindowTitle(View3DCaption(camera_));
}

TView3DFormDlg::~TView3DFormDlg()
{
    // The surface is a child widget, deleted by the QWidget base after this class's own members;
    // with rendering off it asks for no more frames.
    Surface->SetRendering(false);
}

void TView3DFormDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Surface->setFocus();
    if (!centred_) {
        centred_ = true;
        CentreCursor();
    }
}

QPoint TView3DFormDlg::ClientCentre() const { return {Surface->width() / 2, Surface->height() / 2}; }

void TView3DFormDlg::CentreCursor() { QCursor::setPos(Surface->mapToGlobal(ClientCentre())); }

void TView3DFormDlg::InitGl()
{
    glFlush();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0.5f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_TEXTURE_2D);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    camera_ = StartCamera();
}

void TView3DFormDlg::FormResize(int width, int height)
{
    // A zero height would divide by zero in the aspect ratio below.
    if (height == 0)
        height = 1;
    // Qt gives the size in logical pixels while glViewport wants device pixels: at a ratio of 1.5,
    // 658 by 502 becomes 987 by 753.
    const qreal ratio = Surface->devicePixelRatioF();
    glViewport(0, 0, static_cast<GLsizei>(width * ratio), static_cast<GLsizei>(height * ratio));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / height, 4.0, 4000.0);
    // The modelview matrix is left current because RenderFrame loads its identity and camera
    // without choosing a matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TView3DFormDlg::OnIdleRender()
{
    RenderFrame();
    frames_.FrameDone();
    setWindowTitle(View3DCaption(camera_));
}

void TView3DFormDlg::RenderFrame()
{
    // The ship is placed before anything is drawn, so the red line of this frame already stands at
    // its new position.
    if (placeShip_)
        placeShip_();
    camera_.UpdateStrafe();
    glPolygonMode(GL_FRONT_AND_BACK, filled_ ? GL_FILL : GL_LINE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    gluLookAt(camera_.Position.x, camera_.Position.y, camera_.Position.z, camera_.View.x, camera_.View.y,
              camera_.View.z, camera_.Up.x, camera_.Up.y, camera_.Up.z);
    DrawTerrainMesh();
}

void TView3DFormDlg::DrawTerrainMesh()
{
    // The quads are rebuilt only when the step differs from the one they were made with. Code that
    // changes HeightMap later must also reset quadsStep_, or the old mesh stays.
    if (quadsStep_ != TerrainMeshStep) {
        quads_ = TerrainQuads(HeightMap, TerrainMeshStep);
        quadsStep_ = TerrainMeshStep;
    }
    glBegin(GL_QUADS);
    for (const MeshVertex& v : quads_) {
        glColor3f(0, v.Green, 0);
        glVertex3i(v.X, v.Y, v.Z);
    }
    glEnd();
    ShipLine line;
    if (TerrainShipLine(HeightMap, TerrainMeshStep, TerrainShipColumn, TerrainShipRow, line)) {
        glColor3f(1, 0, 0);
        glBegin(GL_LINES);
        glVertex3i(line.X, line.Top, line.Z);
        glVertex3i(line.X, line.Bottom, line.Z);
        glEnd();
    }
    glColor4f(1, 1, 1, 1);
}

void TView3DFormDlg::FormKeyDown(int key)
{
    // The move speed comes from the clock that OnIdleRender feeds after each frame. Closing goes
    // through QDialog's reject to done, which stops the rendering.
    if (View3DKey(camera_, key, static_cast<float>(frames_.MoveSpeed())) == View3DKeyResult::Close)
        close();
}

void TView3DFormDlg::FormMouseMove(int x, int y)
{
    const QPoint centre = ClientCentre();
    // Putting the cursor back in the middle lets the next move be measured from the same centre,
    // so a turn is not cut short at the screen edge.
    if (MouseLook(camera_, CameraPitch, centre.x(), centre.y(), x, y))
        CentreCursor();
}

void TView3DFormDlg::FormMouseDown() { filled_ = !filled_; }

// Grabbing runs a whole paint, so the ship is placed and the frame counted as for any other.
QImage TView3DFormDlg::GrabFrame() { return Surface->grabFramebuffer(); }

void TView3DFormDlg::done(int result)
{
    // no frame after the close
    Surface->SetRendering(false);
    QDialog::done(result);
}
