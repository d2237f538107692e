#pragma once
// TZonesListDlg: every zone of the work area in a grid; a zone centred on,
// removed, saved, loaded or edited, all removed, or a new polygon typed in.
// Each row keeps the zone it shows: a command acts on that zone, looked up
// again after every question, never on a row number kept across one.
#include <QDialog>

#include <functional>
#include <vector>

class GeoCanvas;
class QPushButton;
class QTableWidget;
class TPolyEditDlg;
class Zone;

// The dialogs the list opens, replaceable (tests): file dialogs give the
// chosen path (empty: cancelled); the new polygon's editor is shown by Edit
// (unset: modally).
struct ZonesListHooks {
    std::function<QString(const QString& folder, const QString& name)> SaveFileName;
    std::function<QString(const QString& folder)> OpenFileName;
    std::function<void(TPolyEditDlg&)> EditNew;
};

class TZonesListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TZonesListDlg(QWidget* owner, GeoCanvas* canvas);

    ZonesListHooks Hooks;

    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr;

    void FillGrid();
    void Button1Click(); // Visualiza
    void Button2Click(); // Remove
    void Button4Click(); // Salva
    void Button5Click(); // Carrega
    void Button6Click(); // Edita
    void Button7Click(); // Limpa
    void Button8Click(); // Nova

    // The zone of the selected row while it is still in the list; null else.
    Zone* SelectedZone() const;
    void SelectRow(int index);

private:
    void RepaintMainWindow();
    QString ZonesFolder() const;

    GeoCanvas* canvas_ = nullptr;
    std::vector<const Zone*> shown_;
};
