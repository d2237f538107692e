#pragma once
// TS57MapCfgDlg: the properties of a vector chart at a point of a chart
// window: the features under the point with their attributes and primitives,
// and the objects of a class around the ship.
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "vector/S57FeatureQuery.h"
#include "vector/S57Vocabulary.h"
#include "vector/TerrainGeneration.h"

class GeoCanvas;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QThread;
class ViewChart;

class TS57MapCfgDlg final : public QDialog
{
public:
    // The chart under the picked window point; the dialog keeps a copy of it.
    // properties opens the chart properties dialog on that copy ("carta >>").
    TS57MapCfgDlg(QWidget* owner, int pickedY, int pickedX, GeoCanvas* view, double longitude,
                  double latitude, const ViewChart& chart,
                  std::function<void(ViewChart&)> properties = {});
    ~TS57MapCfgDlg() override;

    void ListFeaturesAt();
    void ListBox1Click();
    void CheckBox1Click();
    void Button2Click();
    void ListBox2Click();
    void ListBox3Click();

    // The terrain. "Gera terreno" starts the generation on a worker; the
    // dialog stays live, and "Pára", Ok, Esc and the close box stop it; a
    // stopped generation still completes with what it has.
    void Button3Click();
    // "3D": opens the 3-D view of the terrain through Open3DView.
    void Button4Click();
    void Button5Click();
    void CheckBox2Click();
    void ComboBox2Change();
    void GenerateTerrain();
    void PlaceShipInTerrain();
    bool TerrainRunning() const { return terrainThread_ != nullptr; }
    // Stops a running generation and completes it at once.
    void StopTerrain();
    const TerrainGeometry& Geometry() const { return terrainGeometry_; }
    const TerrainOutcome& LastTerrain() const { return lastTerrain_; }
    // The most log lines the terrain log keeps: the oldest go first.
    static constexpr int TerrainLogLines = 5000;

    std::function<void()> Open3DView;
    void done(int result) override;

    QPushButton* OkButton = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // Objetos
    QListWidget* ListBox1 = nullptr;   // features found
    QListWidget* ListBox4 = nullptr;   // attributes of the chosen one
    QListWidget* ListBox5 = nullptr;   // its primitives
    QLabel* ChartIdLabel = nullptr;
    // Info
    QTextEdit* RichEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;    // detalhado
    QPushButton* Button2 = nullptr;    // carta >>
    // Profundidades (the terrain generation's controls)
    QPlainTextEdit* TerrainLog = nullptr;
    QPushButton* Button3 = nullptr;    // Gera terreno
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* TerrainPicture = nullptr;
    QPushButton* Button4 = nullptr;    // 3D
    QPushButton* Button5 = nullptr;    // Pára
    QComboBox* ComboBox1 = nullptr;    // terrain division
    QComboBox* ComboBox2 = nullptr;    // 3-D cell
    QCheckBox* CheckBox2 = nullptr;    // terrain limited to the window
    // Ao largo da nave
    QListWidget* ListBox2 = nullptr;   // object classes
    QLabel* ClassLabel = nullptr;
    QListWidget* ListBox3 = nullptr;   // objects found
    QPlainTextEdit* Memo2 = nullptr;   // the chosen object's attributes

private:
    void LoadCaptions();
    void FinishTerrain();
    void TerrainEnabling(bool running);
    bool ShipPosition(GeoPoint& ship, double& course) const;

    int pickedX_, pickedY_;
    double pickedLatitude_, pickedLongitude_;
    GeoCanvas* view_;
    std::unique_ptr<ViewChart> chart_;   // the copy
    std::function<void(ViewChart&)> properties_;
    S57Vocabulary words_;
    QStringList attributeTexts_, primitiveTexts_, searchTexts_;
    TerrainGeometry terrainGeometry_;
    std::atomic<bool> terrainStop_{false};
    QThread* terrainThread_ = nullptr;
    TerrainOutcome lastTerrain_;
    std::shared_ptr<TerrainOutcome> terrainResult_;
};
