#pragma once
// The object browser's view as the program gives it: the chart view's
// operations, the work-area save form, and the main window's repaint.
#include "objects/BrowserView.h"

#include <functional>

class Atlas;
class GeoCanvas;
class QWidget;

class CanvasBrowserView final : public BrowserView
{
public:
    CanvasBrowserView(QWidget* owner, GeoCanvas& canvas, Atlas* atlas, std::function<void()> repaint);
    bool Remove(BrowserCategory category, int index) override;
    bool CenterOn(BrowserCategory category, int index) override;
    bool LoadFile(BrowserCategory category, const QString& path) override;
    void SaveWorkArea(const std::vector<BrowserCategory>& ticked) override;
    void Repaint() override;

private:
    QWidget* owner_;
    GeoCanvas& canvas_;
    Atlas* atlas_;
    std::function<void()> repaint_;
};
