#pragma once
// TRaymarineForm: the waypoints of the work area into the chart plotter's
// spreadsheet. The list, the options and the export live in RaymarineExport;
// the window shows them and passes the ticks on.
#include "objects/RaymarineExport.h"
#include "view/ui/TWorkAreaSaveForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TRaymarineForm final : public QDialog
{
    Q_OBJECT

public:
    using FileChooser = TWorkAreaSaveForm::FileChooser;

    explicit TRaymarineForm(QWidget* owner, FileChooser chooser = TWorkAreaSaveForm::DialogChooser());

    QLabel* Label1 = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QPushButton* Button1 = nullptr; // "todos"
    QPushButton* Button2 = nullptr; // "nenhum"
    QLabel* Label2 = nullptr;
    QLineEdit* Memo1 = nullptr;     // output path
    QPushButton* Button3 = nullptr; // "Outro"
    QCheckBox* CheckBox1 = nullptr; // numbered names
    QCheckBox* CheckBox3 = nullptr; // comments
    QLabel* Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr; // group
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button4 = nullptr; // "Exporta"

    // What showing the window does: the list of the work area's waypoints.
    void FormShow();
    void Button3Click();
    // The export with the window's state; the rows written or -1.
    int Export();
    RaymarineExport& Model() { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetCaptions();
    void TickAll(bool ticked);

    RaymarineExport model_;
    FileChooser chooser_;
};
