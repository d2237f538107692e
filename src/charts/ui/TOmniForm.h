#pragma once
// TOmniForm: the overview window, a tool window on the main window. It shows
// the whole chart under the centre of the active chart window with the
// window's frame on it in red; a click moves the view there.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>

#include "view/ChartWindowPopup.h"
#include "view/OverviewDrawing.h"
#include "view/OverviewPictures.h"

class GeoCanvas;

class TOmniForm final : public QWidget, public ChartWindow::OverviewPort {
public:
    // The window's own border, taken from the nominal rectangle on each side.
    static constexpr int BorderWidth = 1;
    static constexpr int BorderHeight = 1;

    explicit TOmniForm(QWidget* owner, const QString& workingFile);
    ~TOmniForm() override;
    TOmniForm(const TOmniForm&) = delete;
    TOmniForm& operator=(const TOmniForm&) = delete;

    // ---- OverviewPort
    void SetCanvas(GeoCanvas* view) override;
    // Frees the cached pictures when told to, then repaints at once.
    void Refresh(bool dropPictures) override;

    GeoCanvas* Canvas() const { return View_; }
    // The largest picture the nominal rectangle holds.
    int MaxPictureWidth() const { return Nominal_.width() - 2 * BorderWidth; }
    int MaxPictureHeight() const { return Nominal_.height() - 2 * BorderHeight; }
    // What the last paint showed.
    const QImage& Shown() const { return Shown_; }
    const OverviewDrawing& Drawing() const { return Drawing_; }

    // After a click has moved the view: repaints the main window's charts.
    std::function<void()> RepaintMainWindow;
    // Shown or hidden, however (menu, buttons, its close box): the controls
    // that show its state follow.
    std::function<void(bool shown)> VisibilityChanged;

    void FormPaint();
    void FormClick();
    void FormMouseMove(int x, int y);
    void FormClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    KernelCellPainter Painter_;
    OverviewDrawing Drawing_{Painter_};
    GeoCanvas* View_ = nullptr;
    int MouseX_ = 0, MouseY_ = 0;
    QRect Nominal_;
    QImage Shown_;
};

// The overview window, made once by the main window's tool windows; null
// before that and after it is gone.
extern TOmniForm* OmniForm;
