#pragma once
// Keeps the tool windows (overview, approach panel, radar plot, Garmin USB console) where
// ToolWindowPlace puts them, from the main window's geometry as the window
// manager reports it: the first places, computed before the main window is
// framed, are done again at each move and resize of the main window and
// whenever a chart window opens or comes forward, until the navigator moves
// a tool window himself; from then on it stays.
#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

class TMainForm;

class ToolWindowPlacer final : public QObject {
public:
    explicit ToolWindowPlacer(TMainForm& form);
    // Places the window now and keeps it placed; a window added before stays as it is.
    void Add(QWidget* window);
    // Places every window not moved by the navigator.
    void Place();
    // Place() after the events queued now (the window manager's answer, a new chart window's layout).
    void PlaceSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> Window;
        QPoint At;
        bool Moved = false;
        QElapsedTimer Shown; // since its last showing
    };
    TMainForm& form_;
    std::vector<Placed> windows_;
    bool pending_ = false;
};
