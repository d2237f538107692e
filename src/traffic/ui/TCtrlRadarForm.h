#pragma once
// TCtrlRadarForm ("Radar"): the stay-on-top tool window with the course-up
// plot of the targets around the own ship. The square plot sits above the
// status line and the buttons; a click picks the nearest target, whose name,
// range, bearing, speed and closest approach the status line then gives.
// The main window repaints it at every update while it is shown.
#include "view/RadarPlot.h"

#include <QImage>
#include <QWidget>

#include <functional>

class GeoCanvas;
class QLabel;
class QPushButton;

class TCtrlRadarForm final : public QWidget
{
public:
    using CanvasSource = std::function<GeoCanvas*()>;

    explicit TCtrlRadarForm(QWidget* owner);
    ~TCtrlRadarForm() override;

    // The chart view whose own ship the plot centres on, asked for at each use.
    void SetCanvas(CanvasSource view);
    // Repaints the plot; nothing without a chart view.
    void Timer1Timer();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Image1Click();
    void FormResize();

    // Repaints the chart windows after "prop" and "view".
    std::function<void()> RepaintMainWindow;
    // Called with the new state whenever the window is shown or hidden.
    std::function<void(bool)> VisibilityChanged;

    RadarPlot& Plot() { return plot_; }
    TargetHandle SelectedTarget;
    bool Compact = true;
    int MouseX = 0, MouseY = 0;
    // The plot as last painted.
    const QImage& Picture() const { return picture_; }

    QWidget* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5;

    static constexpr int CompactWidth = 326, CompactHeight = 360;
    static constexpr int LargeWidth = 506, LargeHeight = 540;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    GeoCanvas* Canvas() const;
    void PlaceWindow();

    RadarPlot plot_;
    CanvasSource canvas_;
    QImage picture_;
};

// The target plot, made once by the main window's tool windows; null before
// that and after the main window freed it.
extern TCtrlRadarForm* CtrlRadarForm;
