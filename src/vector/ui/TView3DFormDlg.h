#pragma once
// TView3DFormDlg: the terrain's height map as an unlit mesh coloured by
// height, flown through with the arrow keys and looked around in with the
// mouse, with a red line standing at the own ship. It renders frame after
// frame while it is open; its caption shows the camera.
#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

#include "vector/Camera3D.h"
#include "vector/TerrainMesh.h"
#include "vector/View3DControls.h"

class View3DSurface;

class TView3DFormDlg final : public QDialog
{
public:
    // placeShip puts the own ship into the terrain before every frame.
    explicit TView3DFormDlg(QWidget* owner, std::function<void()> placeShip = {});
    ~TView3DFormDlg() override;

    void FormKeyDown(int key);
    // Client coordinates.
    void FormMouseMove(int x, int y);
    void FormMouseDown();

    const Camera3D& Camera() const { return camera_; }
    bool Filled() const { return filled_; }
    // A frame rendered now, as the window shows it.
    QImage GrabFrame();

    View3DSurface* Surface = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitGl();
    void FormResize(int width, int height);
    void OnIdleRender();
    void RenderFrame();
    void DrawTerrainMesh();
    QPoint ClientCentre() const;
    void CentreCursor();

    TerrainHeightMap HeightMap;
    std::vector<MeshVertex> quads_;
    int quadsStep_ = 0;
    std::function<void()> placeShip_;
    Camera3D camera_;
    View3DFrameClock frames_;
    bool filled_ = true;
    bool centred_ = false;
};
