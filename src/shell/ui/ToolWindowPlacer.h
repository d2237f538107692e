#pragma once
// Keeps the tool windows (overview, approach panel, radar plot, Garmin USB console) where
// ToolWindowPlace puts them, from the main window's geometry as the window
// manager reports it: the first places, computed before the main window is
// framed, are done again at each move and resize of the main window and
// whenever a chart window opens or comes forward, until the navigator moves
// a tool window himself; from then on it stays, as long as it lies clear of
// the bars and readouts: a window dragged or snapped over them, or grown over
// them, goes back to the row.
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
    // A window placed once, not kept (the monitors opened from the options):
    // moved clear of the bars, the readouts and the tool windows unless it
    // already is; again once the window manager has framed it.
    void ShowClear(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QPointer<QWidget> Window;
        QPoint At;
        bool Moved = false;
        QElapsedTimer Shown; // since its last showing
    };
    // The free area below the toolbar and what must stay in sight there;
    // false when the main window has no client area yet.
    bool Reserved(QRect& area, std::vector<QRect>& keep, const QWidget* except) const;
    void KeepClear(QWidget* window);
    // A tool window that no longer lies clear goes back to the row; true then.
    bool BroughtBack(Placed& p);

    TMainForm& form_;
    std::vector<Placed> windows_;
    // the monitors placed once: the tool windows keep clear of them
    std::vector<QPointer<QWidget>> monitors_;
    bool pending_ = false;
};
