#pragma once
// TTracksListDlg: the tracks of the chart view with their first and last
// record, record count and file; centred on, removed, loaded, edited and
// made waypoints. Grid row r shows track r (the header is the grid's own).
// Each row holds its track, so a row whose track went while a question or
// a dialog was open does nothing.
#include "geo/ObjectHold.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class GeoCanvas;
class QPushButton;
class QTableWidget;
class Track;

class TTracksListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TTracksListDlg(QWidget* owner, GeoCanvas* canvas);
    ~TTracksListDlg() override;

    // Outside dialogs; unset, the platform's file dialog and the track's
    // own properties dialog.
    std::function<QString(const QString& folder)> OpenFileName; // empty: cancelled
    std::function<void(Track& track)> EditTrack;

    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;

    void FillGrid();
    void Button1Click(); // Visualiza
    void Button2Click(); // Remove
    void Button3Click(); // Carrega
    void Button5Click(); // Edita
    void Button6Click(); // Limpa
    void Button7Click(); // Gera wpts

private:
    // The selected row's track while it exists, and its index in the list now.
    Track* SelectedTrack(int& index) const;
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
    std::vector<std::unique_ptr<ObjectHold<Track>>> shown_;
};
