#pragma once
// TScreenPrintParmDlg ("Impressão e geração de arquivo"): renders the chart
// view into chart.bmp in the program folder (the screen, the screen enlarged
// up to 20 times, or the whole chart under a point) and prints it on request
// through the print dialog (a printer, or a PDF file).
// Its rules live in view/ScreenPrintRules and the export in view/ChartExport.
#include <QDialog>
#include <optional>

#include "view/ScreenPrintRules.h"

class GeoCanvas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TScreenPrintParmDlg final : public QDialog
{
public:
    // point: the screen point that selects the chart (none: the window centre).
    TScreenPrintParmDlg(QWidget* owner, bool print, std::optional<ScreenPoint> point, GeoCanvas* view);

    QGroupBox* RadioGroup1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox2 = nullptr;

    void SetCaptions();
    void RadioButtonClick();
    void Button1Click();
    bool Execute();
    void CheckBox1Click() {}

    ExportArea Area() const;
    ScreenPoint Point() const { return Point_; }

private:
    // The print dialog on the exported picture, then the page.
    void PrintExported(const QString& path);

    GeoCanvas* View_;
    ScreenPoint Point_;
};
