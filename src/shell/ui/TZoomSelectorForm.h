#pragma once
// TZoomSelectorForm: the scale box a chart window opens at a clicked point.
// Its slider previews a zoom between a sixteenth and sixteen times the view's
// distance on the chart itself; Ok (also Enter and Escape) puts the view back
// as it opened and hands back the distance asked for; its close box undoes
// the preview and asks for nothing.
#include <QDialog>

#include <memory>

#include "shell/ZoomSelector.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class TZoomSelectorForm final : public QDialog, public ChartWindow::ZoomSelectorPort
{
public:
    explicit TZoomSelectorForm(QWidget* owner = nullptr);

    bool Execute(ChartWindow::ZoomSelection& selection) override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QScrollBar* ScrollBar1 = nullptr;
    QPushButton* Button1 = nullptr;

    void ScrollBar1Change();
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<ZoomPreview> preview_;
};
