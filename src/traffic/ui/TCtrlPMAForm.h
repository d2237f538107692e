#pragma once
// TCtrlPMAForm: the small tool window that follows one chosen object, a
// waypoint or a target, and shows where and when the own ship passes closest
// to it, moving the approach marker there with the alarm radius typed here.
// The main window calls its tick at every update, shown or hidden: hidden, the
// marker keeps following the chosen object.
#include "view/ApproachFollower.h"

#include <QWidget>

#include <functional>
#include <vector>

class GeoCanvas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class TCtrlPMAForm final : public QWidget
{
public:
    using CanvasSource = std::function<GeoCanvas*()>;

    TCtrlPMAForm(QWidget* owner, PMA& marker, Vessel& own);
    ~TCtrlPMAForm() override;

    // The chart view, asked for at each use (null: none); the radius becomes
    // the marker's present one, shown in the user's unit.
    void SetCanvas(CanvasSource view);
    void Timer1Timer();
    // Called with the new state whenever the panel is shown or hidden.
    std::function<void(bool)> VisibilityChanged;

    void ComboBox1DropDown();
    void ComboBox1Change(int index);
    void Button2Click();
    void CheckBox1Click();
    void Esconde1Click();

    ApproachFollower& Follower() { return follower_; }

    QGroupBox* GroupBox2;
    QLabel *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    QLineEdit *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;
    QLabel *Label1, *Label2;
    QLineEdit* Edit1;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QMenu* PopupMenu1;

    static constexpr int FullClientHeight = 295;
    static constexpr int ShortClientHeight = 200;
    static constexpr int ClientWidth = 260;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ReadRadius();

    ApproachFollower follower_;
    CanvasSource canvas_;
    std::vector<ApproachItem> items_;
};

// The approach panel, made once by the main window's tool windows; null
// before that and after the main window freed it.
extern TCtrlPMAForm* CtrlPMAForm;
