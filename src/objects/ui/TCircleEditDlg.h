#pragma once
// TCircleEditDlg: a circular zone's centre, radius, outline, fill and alarm,
// edited on the caller's copy (ZoneEdit; its vertex 0 the centre). "&Ok"
// writes the copy and closes with 1; the close box cancels. The radius stays
// the number it was unless its text is edited. The zone shown may be destroyed
// meanwhile: the dialog then closes as cancelled.
#include "geo/ObjectWatch.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/ZoneEditorParts.h"

#include <QDialog>

#include <atomic>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TCircleEditDlg final : public QDialog
{
public:
    TCircleEditDlg(QWidget* owner, ZoneEdit& edit);

    // Replaceable (tests): unset, the point editor and the colour dialog open.
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    std::function<bool(uint32_t& colour)> PickColour;

    QPushButton* Button1 = nullptr; // &Ok
    QPushButton* Button2 = nullptr; // ...
    QLineEdit* Edit1 = nullptr;     // radius
    QLineEdit* Edit2 = nullptr;     // name
    QLineEdit* MaskEdit1 = nullptr; // centre latitude
    QLineEdit* MaskEdit2 = nullptr; // centre longitude
    QCheckBox* CheckBox1 = nullptr; // hachurado
    QCheckBox* CheckBox2 = nullptr; // transparente %
    QPushButton* Panel1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QSpinBox* Edit4 = nullptr;
    AlarmControls Alarm;

    void Button1Click();
    void Button2Click();
    void Panel1Click();
    void ListBox2Click();
    void ListBox3Click();
    void Edit4Change();

    bool SourceGone() const { return gone_; }

private:
    ZoneEdit& edit_;
    ZoneEdit opened_;
    QString openedRadius_;
    std::atomic<bool> gone_ = false;
    ObjectWatch watch_;
};
