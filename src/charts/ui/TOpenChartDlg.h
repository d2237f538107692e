#pragma once
// TOpenChartDlg: the choice of a catalogued chart to open, its information,
// the position filter, the chart directories, the chart-to-bitmap window and
// the charts' quilting permissions. The caller reads the chosen id from
// ListBox1 after a result of 1.
#include <QDialog>

class Atlas;
class GeoPoint;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;

class TOpenChartDlg final : public QDialog
{
public:
    // position may be null (no position: no filter); neither is owned.
    TOpenChartDlg(QWidget* owner, const GeoPoint* position, Atlas* atlas);

    void FillChartList();
    void ShowChartInfo();
    void FillQuiltLists();

    // Abre: closes with 1, unless the chart page has no chart chosen (said so).
    void Button1Click();
    void CheckBox2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void PageControl1Change();

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button3 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button8 = nullptr;

    // Escape answers as Button2 does.
    void reject() override { done(2); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString SelectedId(const QListWidget* box) const;

    const GeoPoint* position_;
    Atlas* atlas_;
};
