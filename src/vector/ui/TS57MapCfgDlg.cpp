/*
 * Builds a four-tab dialog about one vector cell and fills it from the S-57 kernel and the chart
 * window. Opening it lists the features around the picked pixel; choosing a row shows texts kept
 * from that listing or from a search around the ship. The terrain tab runs GenerateCellTerrain on
 * a worker thread, whose progress is posted back to the widgets and whose outcome FinishTerrain
 * collects once the thread has ended. A non-null terrainThread_ means that a generation is still
 * to be collected, so it guards starting, stopping and closing. The mesh step and the ship's place
 * go to the 3-D view through globals.
 */
#include "vector/ui/TS57MapCfgDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include "platform/StringTable.h"
#include "vector/S57FeatureTexts.h"
#include "view/S57WindowPick.h"
#include "vector/S57cell.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"
#include "traffic/Vessel.h"
#include "vector/View3DControls.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"

namespace {

// The pick reaches this far from the point, in window pixels.
constexpr double PickRadius = 7;

void ShowLines(QListWidget& box, const QString& text, int limit)
{
    box.clear();
    box.addItems(S57TextBoxLines(text, limit));
}

} // namespace

// The picked point comes as y before x, so swapped arguments compile without complaint. Widgets
// get their first contents before the signals are connected, so no handler runs on a half-built
// dialog.
TS57MapCfgDlg::TS57MapCfgDlg(QWidget* owner, int pickedY, int pickedX, GeoCanvas* view,
                             double longitude, double latitude, const ViewChart& chart,
                             std::function<void(ViewChart&)> properties)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), pickedX_(pickedX), pickedY_(pickedY),
      pickedLatitude_(latitude), pickedLongitude_(longitude), view_(view),
      properties_(std::move(properties))
{
    OkButton = new QPushButton(this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    PageControl1 = new QTabWidget(this);

    auto* objects = new QWidget;
    ListBox1 = new QListWidget(objects);
    ListBox4 = new QListWidget(objects);
    ListBox5 = new QListWidget(objects);
    ChartIdLabel = new QLabel(objects);
    auto* objectsLayout = new QGridLayout(objects);
    objectsLayout->addWidget(new QLabel(LoadStr(4613)), 0, 0);
    objectsLayout->addWidget(ListBox1, 1, 0, 3, 1);
    objectsLayout->addWidget(new QLabel(LoadStr(4614)), 0, 1);
    objectsLayout->addWidget(ListBox4, 1, 1);
    objectsLayout->addWidget(new QLabel(LoadStr(4615)), 2, 1);
    objectsLayout->addWidget(ListBox5, 3, 1);
    objectsLayout->addWidget(ChartIdLabel, 4, 0);

    auto* info = new QWidget;
    RichEdit1 = new QTextEdit(info);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    CheckBox1 = new QCheckBox(info);
    Button2 = new QPushButton(info);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(RichEdit1);
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(CheckBox1);
    infoRow->addStretch();
    infoRow->addWidget(Button2);
    infoLayout->addLayout(infoRow);

    auto* depths = new QWidget;
    TerrainLog = new QPlainTextEdit(depths);
    TerrainLog->setReadOnly(true);
    TerrainLog->setMaximumBlockCount(TerrainLogLines);
    Button3 = new QPushButton(depths);
    ProgressBar1 = new QProgressBar(depths);
    TerrainPicture = new QLabel(depths);
    TerrainPicture->setFixedSize(192, 192);
    Button4 = new QPushButton(QStringLiteral("3D"), depths);
    Button5 = new QPushButton(depths);
    Button5->setEnabled(false);
    auto* terrain = new QGroupBox(depths);
    // The group box has no member of its own; LoadCaptions and TerrainEnabling find it by this
    // name.
    terrain->setObjectName(QStringLiteral("TerrainGroup"));
    ComboBox1 = new QComboBox(terrain);
    ComboBox1->addItems({QStringLiteral("1 / 2"), QStringLiteral("1 / 4"), QStringLiteral("1 / 8"),
                         QStringLiteral("1 / 16"), QStringLiteral("1 / 32"), QStringLiteral("1 / 64")});
    // Index 4 is "1 / 32". These items are parsed back from their text by TerrainDivisor, and
    // those of ComboBox2 by TerrainMeshStepOf, so a changed wording must still suit those
    // functions.
    ComboBox1->setCurrentIndex(4);
    ComboBox2 = new QComboBox(terrain);
    ComboBox2->addItems({QStringLiteral("8 x 8"), QStringLiteral("16 x 16")});
    ComboBox2->setCurrentIndex(1);
    CheckBox2 = new QCheckBox(terrain);
    auto* terrainLayout = new QGridLayout(terrain);
    terrainLayout->addWidget(new QLabel(LoadStr(4609)), 0, 0);
    terrainLayout->addWidget(ComboBox1, 0, 1);
    terrainLayout->addWidget(new QLabel(LoadStr(4610)), 1, 0);
    terrainLayout->addWidget(ComboBox2, 1, 1);
    terrainLayout->addWidget(CheckBox2, 2, 0, 1, 2);
    auto* depthsLayout = new QGridLayout(depths);
    depthsLayout->addWidget(TerrainLog, 0, 0, 1, 3);
    depthsLayout->addWidget(Button3, 1, 0);
    depthsLayout->addWidget(ProgressBar1, 1, 1, 1, 2);
    depthsLayout->addWidget(new QLabel(QStringLiteral("X")), 2, 0);
    depthsLayout->addWidget(TerrainPicture, 2, 1);
    depthsLayout->addWidget(new QLabel(QStringLiteral("Z")), 2, 2);
    depthsLayout->addWidget(Button4, 3, 0);
    depthsLayout->addWidget(Button5, 3, 1);
    depthsLayout->addWidget(terrain, 4, 0, 1, 3);

    auto* around = new QWidget;
    ListBox2 = new QListWidget(around);
    ListBox2->addItems(S57SearchClasses());
    ClassLabel = new QLabel(around);
    ListBox3 = new QListWidget(around);
    Memo2 = new QPlainTextEdit(around);
    Memo2->setReadOnly(true);
    auto* aroundLayout = new QGridLayout(around);
    aroundLayout->addWidget(ListBox2, 0, 0, 3, 1);
    aroundLayout->addWidget(ClassLabel, 0, 1);
    aroundLayout->addWidget(ListBox3, 1, 1);
    aroundLayout->addWidget(Memo2, 2, 1);

    // LoadCaptions sets the titles by position, 0 to 3, so the order here and there must agree.
    PageControl1->addTab(objects, QString());
    PageControl1->addTab(info, QString());
    PageControl1->addTab(depths, QString());
    PageControl1->addTab(around, QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addWidget(OkButton, 0, Qt::AlignRight);

    // currentRowChanged also fires for the keyboard and when a list loses its current row, so the
    // list handlers must cope with having no row.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ListBox1Click(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ListBox2, &QListWidget::currentRowChanged, this, [this] { ListBox2Click(); });
    connect(ListBox3, &QListWidget::currentRowChanged, this, [this] { ListBox3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });

    LoadCaptions();
    ClassLabel->clear();
    QString error;
    // The vocabulary has to be read before ListFeaturesAt, which hands words_ to the listing.
    words_.Read(S57Kernel.DictionaryFolder(), error);
    // the copy is the cell as the catalogue knows it
    MapChartFactory charts;
    // chart_ can be null from here on; the methods that use it test it first.
    chart_ = charts.LoadChart(KindVectorCell, chart.GetFilePath());
    ListFeaturesAt();
    // the terrain's 3-D view needs a terrain generated before
    Button4->setEnabled(QFile::exists(TerrainRawPath()));
    if (Button4->isEnabled()) {
        QPixmap picture;
        if (picture.load(TerrainPicturePath()))
            TerrainPicture->setPixmap(picture);
    }
    // The first selection of "16 x 16" was made before ComboBox2 was connected, so the global is
    // set here to match it; it may still hold 8 from an earlier dialog.
    TerrainMeshStep = 16;
}

// Waits for the worker without going through FinishTerrain, so no widget is updated any more; Qt
// drops the calls still posted to this object when it is destroyed.
TS57MapCfgDlg::~TS57MapCfgDlg()
{
    // the worker reads the stop flag and posts to this dialog
    if (terrainThread_) {
        terrainStop_ = true;
        terrainThread_->wait();
        delete terrainThread_;
    }
}

void TS57MapCfgDlg::LoadCaptions()
{
    setWindowTitle(LoadStr(4601));
    OkButton->setText(LoadStr(151));
    PageControl1->setTabText(0, LoadStr(4612));
    PageControl1->setTabText(1, LoadStr(4604));
    PageControl1->setTabText(2, LoadStr(4605));
    PageControl1->setTabText(3, LoadStr(4616));
    CheckBox1->setText(LoadStr(4603));
    Button2->setText(LoadStr(4602));
    Button3->setText(LoadStr(4606));
    Button5->setText(LoadStr(4607));
    CheckBox2->setText(LoadStr(4608));
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("TerrainGroup")))
        group->setTitle(LoadStr(4611));
}

// False when there is no window or the ship has no position; course is then left as the caller set
// it.
bool TS57MapCfgDlg::ShipPosition(GeoPoint& ship, double& course) const
{
    if (!view_ || !view_->VesselPosition(ship))
        return false;
    course = view_->VesselCourse();
    return true;
}

// Starts again from empty lists and picks anew, so it serves both the opening and a change of
// CheckBox1. The chart's title is written before the checks: a cell missing from the kernel's
// list, or a ship without a position, leaves the title alone with no features.
void TS57MapCfgDlg::ListFeaturesAt()
{
    ListBox1->clear();
    attributeTexts_.clear();
    primitiveTexts_.clear();
    RichEdit1->clear();
    QTextCursor cursor(RichEdit1->document());
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(18);
    title.setForeground(Qt::blue);
    cursor.insertText(chart_ ? chart_->GetChartId() : QString(), title);
    cursor.insertText(QStringLiteral("\n"), title);
    if (!chart_ || !S57FindCell(chart_->GetFilePath().toUtf8().constData()))
        return;
    GeoPoint ship;
    double course = 0;
    if (!ShipPosition(ship, course))
        return;
    ChartIdLabel->setText(chart_->GetChartId());
    const S57FeatureListing listing = S57ListFeatures(
        S57PickInWindow(*view_, pickedX_, pickedY_, PickRadius), words_, CheckBox1->isChecked(), ship);
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontPointSize(12);
    plain.setForeground(Qt::black);
    cursor.insertText(listing.Info.join(QLatin1Char('\n')), plain);
    ListBox1->addItems(listing.Items);
    // Both lists follow the order of listing.Items, since ListBox1Click uses the row number as the
    // index into them.
    attributeTexts_ = listing.AttributeTexts;
    primitiveTexts_ = listing.PrimitiveTexts;
}

void TS57MapCfgDlg::ListBox1Click()
{
    ListBox4->clear();
    ListBox5->clear();
    const int i = ListBox1->currentRow();
    // The row is -1 when nothing is chosen. Only attributeTexts_ is measured, so the listing must
    // supply as many primitive texts as attribute texts.
    if (i < 0 || i >= attributeTexts_.size())
        return;
    ShowLines(*ListBox4, attributeTexts_[i], 1023);
    ShowLines(*ListBox5, primitiveTexts_[i], 1023);
}

void TS57MapCfgDlg::CheckBox1Click() { ListFeaturesAt(); }

void TS57MapCfgDlg::Button2Click()
{
    // properties_ is empty unless the caller passed one, and calling an empty std::function
    // throws.
    if (chart_ && properties_)
        properties_(*chart_);
}

void TS57MapCfgDlg::ListBox2Click()
{
    ClassLabel->clear();
    Memo2->clear();
    if (!chart_ || !S57FindCell(chart_->GetFilePath().toUtf8().constData()))
        return;
    searchTexts_.clear();
    GeoPoint ship;
    double course = 0;
    if (!ShipPosition(ship, course))
        return;
    ListBox3->clear();
    // Sorting is off while the lines are added, so the list is put in order once at the end and
    // not at each insertion.
    ListBox3->setSortingEnabled(false);
    const QListWidgetItem* item = ListBox2->currentItem();
    const QString cls = item ? item->text() : QString();
    if (cls.isEmpty())
        return;
    ClassLabel->setText(words_.ObjectName(cls));
    // searchTexts_ keeps the order of the search while ListBox3 gets sorted. The row is therefore
    // no index into it: ListBox3Click takes the index from the line's own text, so the third
    // result still finds searchTexts_[2] when it is sorted to the top.
    for (const S57SearchResult& r : S57SearchAround(S57WindowCells(*view_), words_, cls, ship, course)) {
        ListBox3->addItem(r.Line);
        searchTexts_ << r.Text;
    }
    // the leading zero below 10 nautical miles makes the text order the distance order
    ListBox3->setSortingEnabled(true);
    // As text, "9.5" would come after "12.0", while "09.5" comes before it.
    ListBox3->sortItems();
}

void TS57MapCfgDlg::ListBox3Click()
{
    Memo2->clear();
    const QListWidgetItem* item = ListBox3->currentItem();
    const int i = item ? S57SearchLineIndex(item->text()) : -1;
    if (i < 0 || i >= searchTexts_.size())
        return;
    Memo2->setPlainText(S57TextBoxLines(searchTexts_[i], 5119).join(QLatin1Char('\n')));
}

void TS57MapCfgDlg::Button3Click() { GenerateTerrain(); }

void TS57MapCfgDlg::Button4Click()
{
    if (!TerrainRunning() && Open3DView)
        Open3DView();
}

// Only raises the flag. The worker's next progress report returns false, the generation ends with
// what it has, and the thread's finished signal brings FinishTerrain.
void TS57MapCfgDlg::Button5Click() { terrainStop_ = true; }

void TS57MapCfgDlg::CheckBox2Click()
{
    // Ticking the box also selects the division that TerrainDivisionItem names for that state; the
    // user can still choose another afterwards. A text not in the list would give -1 and leave
    // nothing selected.
    ComboBox1->setCurrentIndex(ComboBox1->findText(TerrainDivisionItem(CheckBox2->isChecked())));
}

void TS57MapCfgDlg::ComboBox2Change() { TerrainMeshStep = TerrainMeshStepOf(ComboBox2->currentText()); }

// Needs terrainGeometry_ and TerrainMeshStep as the generation will use them, so GenerateTerrain
// calls it after storing the plan's geometry. Without a ship position both globals become -1.
void TS57MapCfgDlg::PlaceShipInTerrain()
{
    double latitude = 0, longitude = 0;
    const ViewVessel* vessel = view_ ? &view_->GetOwnVessel() : nullptr;
    if (!vessel || !vessel->GetPosition(latitude, longitude)) {
        TerrainShipColumn = TerrainShipRow = -1;
        return;
    }
    PlaceInTerrain(terrainGeometry_, TerrainMeshStep, latitude, longitude, TerrainShipColumn, TerrainShipRow);
}

void TS57MapCfgDlg::TerrainEnabling(bool running)
{
    Button5->setEnabled(running);
    Button3->setEnabled(!running);
    // The file is looked for again each time, because the generation just ended may have been the
    // first to leave one.
    Button4->setEnabled(!running && QFile::exists(TerrainRawPath()));
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("TerrainGroup")))
        group->setEnabled(!running);
}

void TS57MapCfgDlg::GenerateTerrain()
{
    // One generation at a time: a second start would overwrite the thread pointer and the shared
    // result.
    if (terrainThread_ || !chart_)
        return;
    const S57CellEntry* entry = S57FindCell(chart_->GetFilePath().toUtf8().constData());
    if (!entry)
        return;
    // The order is north, west, south, east, here and for the visible area below. The whole cell
    // stands unless the box is ticked and the window can give its bounds.
    TerrainArea area{entry->North, entry->West, entry->South, entry->East};
    GeoBounds visible;
    if (view_ && CheckBox2->isChecked() && view_->ScreenRectToGeoBounds(view_->ClientRect(), visible))
        area = {visible.North, visible.West, visible.South, visible.East};
    const TerrainPlan plan = PlanTerrain(area, TerrainMeshStep, TerrainDivisor(ComboBox1->currentText()));
    terrainGeometry_ = plan.Geometry;
    PlaceShipInTerrain();
    // a cell the kernel cannot read answers every question with "not found"
    std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(entry->Path.c_str());

    TerrainLog->clear();
    TerrainEnabling(true);
    // The previous run may have left the flag raised, so it is lowered before the new worker can
    // read it.
    terrainStop_ = false;
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty plan still gets a
    // maximum of 1.
    ProgressBar1->setRange(0, std::max(1, plan.Rows * plan.Columns));
    ProgressBar1->setValue(0);
    // Shared by the worker, which writes it, and the dialog, which reads it only after waiting for
    // the thread; no lock is needed.
    auto result = std::make_shared<TerrainOutcome>();
    terrainResult_ = result;
    TerrainTargets targets;
    // The label is measured here, on the user-interface thread, so that the worker gets plain
    // numbers (192 by 192) and never asks a widget.
    targets.PictureWidth = TerrainPicture->width();
    targets.PictureHeight = TerrainPicture->height();
    // the worker touches nothing of the dialog but the stop flag; what it
    // reports is posted, and the dialog waits for it before it goes
    const TerrainProgress progress = [this](int done, int, const QString& log) {
        // appendPlainText starts a new paragraph by itself; a line end kept here would add a blank
        // line.
        QString lines = log;
        if (lines.endsWith(QLatin1Char('\n')))
            lines.chop(1);
        QMetaObject::invokeMethod(
            this,
            [this, done, lines] {
                ProgressBar1->setValue(done);
                TerrainLog->appendPlainText(lines);
            },
            Qt::QueuedConnection);
        return !terrainStop_.load();
    };
    // Captured by value, so everything outlives this method; the shared pointer keeps the cell
    // alive even if the kernel's cache lets it go meanwhile.
    terrainThread_ = QThread::create([plan, cell, progress, targets, result] {
        *result = GenerateCellTerrain(plan, cell, progress, targets);
    });
    // finished is emitted on the worker thread, so the queued connection is what brings
    // FinishTerrain to the dialog's thread. It is made before start so that a very short run is
    // not missed.
    connect(terrainThread_, &QThread::finished, this, [this] { FinishTerrain(); }, Qt::QueuedConnection);
    terrainThread_->start();
}

// Blocks until the worker has seen the flag and ended, so LastTerrain is up to date on return.
void TS57MapCfgDlg::StopTerrain()
{
    terrainStop_ = true;
    FinishTerrain();
}

void TS57MapCfgDlg::FinishTerrain()
{
    if (!terrainThread_)
        return;
    terrainThread_->wait();
    delete terrainThread_;
    // Must be null before the posted events are sent below: they can include the finished signal's
    // own call to FinishTerrain, which then returns at the first test and does not collect the
    // same run twice.
    terrainThread_ = nullptr;
    // the progress posted before the end comes before the closing lines
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    lastTerrain_ = std::move(*terrainResult_);
    terrainResult_.reset();
    // a finished generation shows full; a stopped one where it stopped
    if (!lastTerrain_.Samples.Stopped)
        ProgressBar1->setValue(ProgressBar1->maximum());
    TerrainEnabling(false);
    TerrainLog->appendPlainText(QString());
    TerrainLog->appendPlainText(TerrainExtremesLine(lastTerrain_.Samples));
    // The old picture goes even when the new outcome has none, so the label does not show an
    // earlier terrain.
    TerrainPicture->clear();
    if (!lastTerrain_.Picture.isNull())
        TerrainPicture->setPixmap(QPixmap::fromImage(lastTerrain_.Picture));
}

void TS57MapCfgDlg::done(int result)
{
    // Ok, Esc and the close box all come here: the generation stops and
    // completes before the dialog goes
    if (terrainThread_)
        StopTerrain();
    // Comes last because it emits finished and lets exec return; by then the outcome is already in
    // lastTerrain_.
    QDialog::done(result);
}
