#pragma once
// TPolyEditDlg: the vertices, outline, fill and alarm of a polygon or
// polyline zone, edited on the caller's copy (ZoneEdit). Vertex edits keep to
// the ring of the row they start from and reach the caller as they happen;
// the other properties are in the copy once the dialog closes, however it
// closed. The zone shown may be destroyed meanwhile: the dialog then closes
// as cancelled.
#include "geo/ObjectWatch.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/ZoneEditorParts.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <vector>

class GeoCanvas;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class TPolyEditDlg final : public QDialog
{
public:
    TPolyEditDlg(QWidget* owner, GeoCanvas* canvas, ZoneEdit& edit);

    // Other dialogs, replaceable (tests): unset, the point editor, the
    // coordinate extractor and the platform's colour dialog open.
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    std::function<bool(std::vector<GeoPoint>& points)> ExtractCoords;
    std::function<bool(uint32_t& colour)> PickColour;

    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr;
    QLineEdit* Edit1 = nullptr; // total length
    QLineEdit* Edit2 = nullptr; // name
    QLineEdit* Edit3 = nullptr; // area
    QPushButton* Panel1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QSpinBox* Edit4 = nullptr; // transparency percent, with its arrows
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* FillButtons[4] = {};
    AlarmControls Alarm;

    void FillGrid();
    void Button1Click(); // Remove Pt
    void Button3Click(); // Novo Pt
    void Button4Click(); // Extrai Coords.
    void Button5Click(); // Topográfica
    void Button6Click(); // Editor Pt
    void Panel1Click();
    void ListBox2Click();
    void ListBox3Click();
    void CheckBox1Click();
    void RadioGroup1Click(int index);
    void Edit4Change();

    // The grid's cell editing: a typed coordinate applies on Enter only.
    void StringGridKeyDown(int key);
    void StringGridSetEditText(int column, int row, const QString& text);
    QString StringGridGetEditText(int column, int row) const;

    // The selected vertex, -1 when none.
    int SelectedVertex() const;
    void SelectVertex(int index);
    // The zone shown was destroyed while the dialog was open.
    bool SourceGone() const { return gone_; }

protected:
    void done(int result) override;

private:
    void VerticesChanged();
    void ShowFill();
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
    ZoneEdit& edit_;
    bool enter_ = false;
    std::atomic<bool> gone_ = false;
    ObjectWatch watch_;
};
