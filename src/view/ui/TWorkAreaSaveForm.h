#pragma once
// TWorkAreaSaveForm: which kinds of objects, and whether the chart, go into a
// work-area file, and under which name; saves through the view.
#include <QDialog>
#include <QString>

#include <functional>

class Atlas;
class GeoCanvas;
class QCheckBox;
class QGroupBox;
class QPushButton;

class TWorkAreaSaveForm final : public QDialog
{
public:
    // Asks for the file to save (parent, folder, proposed name, filter,
    // default extension); empty when the user cancels.
    using FileChooser = std::function<QString(QWidget* parent, const QString& folder, const QString& proposed,
                                              const QString& filter, const QString& defaultExtension)>;
    static FileChooser DialogChooser();

    TWorkAreaSaveForm(QWidget* owner, const QString& programFolder, Atlas* atlas, GeoCanvas* view,
                      FileChooser chooser = DialogChooser());

    void SetCaptions();
    bool AnyItemChecked() const;
    void Button1Click();
    void Button3Click();
    void CheckBox1Click() { ItemClick(); }
    void ChkBox2Click() { ItemClick(); }
    void ChkBox3Click() { ItemClick(); }
    void CheckBox4Click() { ItemClick(); }
    void CheckBox5Click() { ItemClick(); }
    void CheckBox6Click() { ItemClick(); }
    void CheckBox7Click() { ItemClick(); }
    void CheckBox8Click() { ItemClick(); }
    void CheckBox9Click() { ItemClick(); }

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // chart
    QCheckBox* ChkBox2 = nullptr;   // waypoints
    QCheckBox* ChkBox3 = nullptr;   // routes
    QCheckBox* CheckBox4 = nullptr; // estimated positions
    QCheckBox* CheckBox5 = nullptr; // zones
    QCheckBox* CheckBox6 = nullptr; // tracks
    QCheckBox* CheckBox7 = nullptr; // texts
    QCheckBox* CheckBox8 = nullptr; // icons
    QCheckBox* CheckBox9 = nullptr; // targets
    QCheckBox* CheckBox10 = nullptr; // overwrite
    QCheckBox* CheckBox11 = nullptr; // per-chart name
    QPushButton* Button1 = nullptr;  // save
    QPushButton* Button2 = nullptr;  // cancel
    QPushButton* Button3 = nullptr;  // all

private:
    void ItemClick();
    QCheckBox* Item(int index) const;

    QString programFolder_;
    Atlas* atlas_ = nullptr;
    GeoCanvas* view_ = nullptr;
    FileChooser chooser_;
};
