#pragma once
// What the polygon and circle editors share: the colour panel, the pen style
// and width lists drawn as sample lines, the transparency percent box and the
// alarm group with its scope list, each wired to the zone copy being edited.
#include "objects/ObjectDialogs.h"

#include <QWidget>

#include <functional>

class GeoCanvas;
class QCheckBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The pen lists: "SOLID"/"DASH" and "1".."8", each item a black sample line
// in a frame.
QListWidget* NewPenStyleList(QWidget* parent);
QListWidget* NewPenWidthList(QWidget* parent);
// Selects the items of the edit's style and width without firing handlers.
void ShowPen(QListWidget& styles, QListWidget& widths, const ZoneEdit& edit);

// The colour panel's look for a colour reference (red in the low byte).
void PaintColourPanel(QPushButton& panel, uint32_t colour);

// The colour dialog started from the colour (or the replacing hook); false
// when cancelled.
bool PickZoneColour(QWidget* parent, const std::function<bool(uint32_t&)>& hook, uint32_t& colour);
// The point editor on a position (or the replacing hook); true on OK.
bool EditZonePoint(QWidget* parent, GeoCanvas* canvas, const std::function<bool(double&, double&)>& hook,
                   double& latitude, double& longitude);

// The pen lists' clicks: the chosen style or width with its coupling, both
// lists showing the result.
void PenStyleClicked(QListWidget& styles, QListWidget& widths, ZoneEdit& edit);
void PenWidthClicked(QListWidget& styles, QListWidget& widths, ZoneEdit& edit);
// The colour panel's click: the colour dialog, then the panel and the edit.
void ColourPanelClicked(QPushButton& panel, const std::function<bool(uint32_t&)>& hook, ZoneEdit& edit);
// A push button with its control name.
QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text);

// The alarm group: "desativado", "se fora", "se dentro" and the scope list
// "nave", "alvo".
struct AlarmControls {
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QListWidget* CheckListBox1 = nullptr;

    void Build(QWidget* parent);
    // Preset from the edit: the alarm mode and the scope bits.
    void Show(const ZoneEdit& edit);
    // The mode chosen and the scope ticked, into the edit.
    void Take(ZoneEdit& edit) const;
};
