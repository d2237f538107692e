#pragma once
// TObjMatrixDlg: the bearing, distance, closest approach or time to it
// between every pair of the own vessel, the waypoints and the targets, one
// square table refreshed twice a second while "auto refresh" is ticked. The
// table asks for the cells it shows: a tick recomputes those only.
#include "view/ObjMatrix.h"

#include <QDialog>
#include <memory>

class GeoCanvas;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class ObjMatrixModel;

class TObjMatrixDlg final : public QDialog
{
public:
    TObjMatrixDlg(QWidget* owner, GeoCanvas* canvas);
    ~TObjMatrixDlg() override;

    QTableView* StringGrid1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // brg
    QRadioButton* RadioButton2 = nullptr; // dtg
    QRadioButton* RadioButton3 = nullptr; // pma
    QRadioButton* RadioButton4 = nullptr; // ttpma
    QCheckBox* CheckBox1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* Button1 = nullptr;

    void Timer1Timer() { Refill(); }
    void RadioButton1Click() { Choose(MatrixValue::Bearing); }
    void RadioButton2Click() { Choose(MatrixValue::Distance); }
    void RadioButton3Click() { Choose(MatrixValue::CpaDistance); }
    void RadioButton4Click() { Choose(MatrixValue::CpaTime); }
    void CheckBox1Click();

    // The text of a grid cell (row 0 and column 0 the names).
    QString CellText(int column, int row) const;
    int RowCount() const;
    const ObjMatrix& Matrix() const { return matrix_; }

protected:
    void reject() override;

private:
    void Choose(MatrixValue value);
    void Refill();

    GeoCanvas* canvas_;
    ObjMatrix matrix_;
    std::unique_ptr<ObjMatrixModel> model_;
};
