#pragma once
// TNewPanelForm: the touch layout's column of navigation readouts and large
// command buttons at the main window's left edge. The navigation cycle
// writes its readouts; its buttons run the main window's commands through
// the touch panel's rules (shell/TouchPanel.h).
#include <QPixmap>
#include <QWidget>

#include <QColor>
#include <QHash>

#include <array>

#include "shell/NavigationReadouts.h"
#include "shell/TouchPanel.h"

class QLabel;
class QTimer;
class QToolButton;

class TNewPanelForm final : public QWidget
{
public:
    TNewPanelForm(TouchPanelPort& port, QWidget* owner = nullptr);

    // The glyph of the GPS state (0..4; anything else shows glyph 0).
    void SetGpsState(int state);
    // Rows, buttons and fonts for the height the panel may take.
    void ApplyLayout(int availableHeight);
    // A readout written by the navigation cycle.
    void SetText(PanelLabel label, const QString& text);
    // How a readout is drawn: dimmed for a stale fix, leaning for a reckoned one.
    void SetLook(PanelLabel label, FixLook look);
    FixLook Look(PanelLabel label) const;
    // The track button down exactly while the user's track records.
    void FollowRecorder();

    // false until 2000 ms after the panel was first shown
    bool Ready = false;
    const GpsGlyphSlot& GpsGlyph() const { return glyph_; }
    const TouchPanelLayout& Layout() const { return layout_; }

    QToolButton *GPSSpeedButton = nullptr, *NAVSpeedButton = nullptr, *CMDSpeedButton = nullptr;
    QLabel *LatLabel = nullptr, *LatValueLabel = nullptr, *LonLabel = nullptr, *LonValueLabel = nullptr;
    QLabel *COGLabel = nullptr, *COGValueLabel = nullptr, *SOGLabel = nullptr, *SOGValueLabel = nullptr;
    QLabel *HDGLabel = nullptr, *HDGValueLabel = nullptr, *DPTLabel = nullptr, *DPTValueLabel = nullptr;
    QLabel *RouteLabel = nullptr, *RouteNameLabel = nullptr, *WaypointLabel = nullptr, *WptNameLabel = nullptr;
    QToolButton *RteListSpeedButton = nullptr, *WptListSpeedButton = nullptr;
    QLabel *BRGLabel = nullptr, *BRGValueLabel = nullptr, *DTGLabel = nullptr, *DTGValueLabel = nullptr;
    QLabel *TTGLabel = nullptr, *TTGValueLabel = nullptr, *ETALabel = nullptr, *ETAValueLabel = nullptr;
    QLabel *XTELabel = nullptr, *XTEValueLabel = nullptr;
    QToolButton *GPSStatSpeedButton = nullptr, *OMNISpeedButton = nullptr, *POSSpeedButton = nullptr;
    QToolButton *ZOOMPSpeedButton = nullptr, *ZOOMMSpeedButton = nullptr, *HCSpeedButton = nullptr;
    QToolButton *NightSpeedButton = nullptr, *MARKSpeedButton = nullptr, *TRKSpeedButton = nullptr;
    QToolButton *LIMPASpeedButton = nullptr, *ALMSpeedButton = nullptr, *HLPSpeedButton = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Readout {
        QLabel* label;
        QLabel* value;
        QToolButton* list; // the ">" button, or null
    };
    QToolButton* MakeButton(const char* name, int caption, int hint, TouchButton button, bool toggle,
                            bool wired = true);
    QLabel* MakeLabel(const char* name, int caption);
    QLabel* MakeValue(const char* name, const QColor& colour);
    void Click(TouchButton button, QToolButton* source);
    // The value label of a readout; null for the GPS button's caption.
    QLabel* ValueLabel(PanelLabel label) const;
    void ShowLook(QLabel& value);

    TouchPanelPort& port_;
    GpsGlyphSlot glyph_;
    TouchPanelLayout layout_;
    std::array<QPixmap, 5> ImageList1;
    std::array<QToolButton*, 12> commands_ {};
    // rows 1..15 below the "GPS" header, in order; null label: a header row
    std::array<Readout, 14> readouts_ {};
    // each value label's own colour and its look now
    QHash<const QLabel*, QColor> own_;
    QHash<const QLabel*, FixLook> looks_;
};
