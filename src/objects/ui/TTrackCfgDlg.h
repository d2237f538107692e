#pragma once
// TTrackCfgDlg: one track's name, recording rules and appearance, applied by
// OK; its points with totals, printed, made a route or exported as XYZ depths;
// and its speed graph. The points are those the track had when the dialog
// opened: recording goes on meanwhile, and the track may even be removed (the
// dialog then closes as cancelled).
#include "geo/ObjectHold.h"
#include "view/Trackcfg.h"

#include <QDialog>

#include <functional>

class GeoCanvas;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class Track;
class TrackPointsModel;
class TrackSpeedGraphPage;
struct ListPrintGrid;

class TTrackCfgDlg final : public QDialog
{
public:
    // pointIndex -1: the configuration page with the last point selected;
    // otherwise the points page with that point's row selected. Without a
    // track the fields stay empty and every action does nothing.
    TTrackCfgDlg(QWidget* owner, int pointIndex, Track* track);
    ~TTrackCfgDlg() override;

    // The chart view routes are made in; null: "Cria rota" does nothing.
    GeoCanvas* RouteCanvas = nullptr;
    // Outside dialogs; unset, the platform's own.
    std::function<bool(const ListPrintGrid& grid, const QString& title)> Print;
    std::function<QString(const QString& folder)> SaveXyzFileName; // empty: cancelled
    std::function<bool(int& red, int& green, int& blue)> PickColour;

    QTabWidget* PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TabSheet4 = nullptr;
    QButtonGroup* RadioGroup2 = nullptr; // record format, on the hidden page
    QLineEdit* Edit1 = nullptr; // name
    QPlainTextEdit* Memo1 = nullptr; // file
    QPushButton* Button4 = nullptr;  // Renomear
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr; // interval, course, distance
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr; // OU, E
    QLineEdit* Edit7 = nullptr; // maximum records
    QPushButton* Panel1 = nullptr; // colour
    QListWidget *ListBox2 = nullptr, *ListBox3 = nullptr; // style, width
    QCheckBox* CheckBox1 = nullptr;
    QLineEdit* Edit6 = nullptr; // shown count
    QTableView* StringGrid1 = nullptr;
    QLineEdit* Edit5 = nullptr; // totals
    QPushButton *Button3 = nullptr, *Button5 = nullptr, *Button6 = nullptr; // Imprime, Cria rota, Salva XYZ
    QProgressBar* ProgressBar1 = nullptr;
    TrackSpeedGraphPage* Graph = nullptr;
    QPushButton *Button2 = nullptr, *Button1 = nullptr; // Ok, Cancela

    void Button2Click(); // Ok
    void Button3Click(); // Imprime
    void Button4Click(); // Renomear
    void Button5Click(); // Cria rota
    void Button6Click(); // Salva XYZ
    void CheckBox1Click();
    void Panel1Click();
    void ListBox2Click();
    void ListBox3Click();

    // What the controls hold now.
    TrackCfgFields Typed() const;
    const TrackPointsModel& Points() const { return *points_; }

private:
    void ShowColour();

    ObjectHold<Track> track_;
    TrackCfgEdit edit_;
    TrackPointsModel* points_ = nullptr;
    QString openedName_;
    int red_ = 0, green_ = 0, blue_ = 0;
};
