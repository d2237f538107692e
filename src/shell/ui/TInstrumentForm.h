#pragma once
// TInstrumentForm: one of the thirteen captionless instrument windows that
// float over the chart area, each showing one navigation value in a bold font
// fitted to the window. The upper half of the client area drags the window,
// the sides and the bottom size it, the right button opens its menu. The
// Lat/Lon window (index 0) shows two values and carries the "+" and "-"
// glyphs and the black square that drags the whole group.
//
// There is no system frame for a child widget: the window draws its own
// border and moves and sizes itself by the hit-test code under the mouse.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

#include "shell/FixLook.h"
#include "shell/InstrumentLayout.h"

class QAction;
class QLabel;
class QMenu;

class TInstrumentForm final : public QWidget
{
    Q_OBJECT

public:
    // The width of the sizing border on every side.
    static constexpr int kFrame = 4;

    TInstrumentForm(int index, QWidget* parent);
    ~TInstrumentForm() override;
    TInstrumentForm(const TInstrumentForm&) = delete;
    TInstrumentForm& operator=(const TInstrumentForm&) = delete;

    int Index() const { return index_; }
    bool IsLatLon() const { return index_ == kLatLonWindow; }

    // What the window posts to the main window: 4 regroup, 9 grow, 10 shrink.
    std::function<void(int message)> PostToMain;

    // Writes one of the labels; the value is re-centred by LayoutValue.
    void SetText(InstrumentLabel label, const QString& text);
    QString Text(InstrumentLabel label) const;
    // How the value(s) are drawn: dimmed for a stale fix, leaning for a
    // reckoned one.
    void SetLook(FixLook look);
    FixLook Look() const { return look_; }
    // Fits the value font when asked or when a text no longer fits, then
    // centres the value(s) under the title.
    void LayoutValue(bool refit);
    int ValuePixelSize() const { return valueSize_; }
    // The popup's "Default": this window's default size on its screen.
    void Default1Click();

    HitFrame Frame() const;
    // The Lat/Lon window's glyph cells (client coordinates), -1 until painted.
    const LatLonGlyphs& Glyphs() const { return glyphs_; }
    bool GroupDrag() const { return groupDrag_; }
    // A client point in this widget's coordinates.
    static QPoint FromClient(QPoint client) { return client + QPoint(kFrame, kFrame); }

    QLabel* Label1 = nullptr;      // title
    QLabel* Label2 = nullptr;      // value (latitude on the Lat/Lon window)
    QLabel* Label3 = nullptr;      // longitude, Lat/Lon window only
    QLabel* DPTSrcLabel = nullptr; // depth source, depth window only
    // The popup has no parent widget, so that the main window's search for
    // its own items by name never meets these.
    std::unique_ptr<QMenu> PopupMenu1;
    QAction* Visivel1 = nullptr;
    QAction* Default1 = nullptr;
    QAction* Defaulttodos1 = nullptr; // Lat/Lon window only
    QAction* Agrupa1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The code for a widget point; with the button down the Lat/Lon window
    // also posts for its glyphs and sets its group-drag flag.
    int HitAt(QPoint widgetPos, bool leftDown);
    void DragTo(QPoint globalPos);
    void ShowCursorFor(int code);
    void PlaceTitle();
    QFont ValueFont() const;
    void ShowLook(QLabel& value);

    int index_;
    int valueSize_ = 1;
    int titleSize_ = 1;
    FixLook look_ = FixLook::Current;
    bool groupDrag_ = false;
    LatLonGlyphs glyphs_;
    int dragCode_ = HTNOWHERE;
    QPoint pressGlobal_;
    QRect pressBounds_;
};
