/*
 * Shows the traffic targets in one table per tab and runs commands on the selected one. The timer,
 * a tab change and several commands end in RefreshAll, which marks the pages stale and has
 * BuildPage rebuild the visible one: Input gathers the lists, own position and limits, the page's
 * model turns them into rows, and the selection is put back by handle. Commands that need the
 * chart view fetch it through canvas_ when they run and give up if it is gone. Message boxes and
 * file dialogs run the event loop, so views and targets must be looked up after them, not before.
 */
#include "traffic/ui/TTargetsListDlg.h"
#include "config/ui/SaveFileDialog.h"
#include "config/Settings.h"
#include "config/ui/FitContent.h"

#include "geo/Utilities.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"
#include "traffic/TargetCpaTable.h"
#include "traffic/TargetListModel.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Numbers handed to LoadStr, so they must agree with the string table. ExtensionText has a leading
// "*." stripped before use, while TargetExtension is appended after a dot as it stands.
enum DialogString : int {
    CaptionText = 1450,
    ViewText = 1521,
    EditText = 1522,
    CloseText = 1523,
    LoadText = 1524,
    SaveText = 1525,
    RemoveQuestion = 1526,
    RemoveCaption = 1527,
    RemoveText = 1528,
    ClearText = 1529,
    ClearQuestion = 1530,
    ClearCaption = 1531,
    NavigateText = 1532,
    FilterText = 7502,
    ExtensionText = 7503,
    TargetExtension = 7504,
};

// Rows measured for the column widths: enough to see the widest texts of
// a page, few enough that thousands of targets open at once.
constexpr int kMeasuredRows = 200;

// The page's enum value is also its tab position and its place in the models, grids, stale_ and
// fitted_ arrays. The constructor adds the tabs in that order, and nothing may reorder them.
int Index(TargetListPage page)
{
    return static_cast<int>(page);
}

// "Alvos (*.trg)|*.trg" as a file dialog's filter; both cases of the
// extension, as files copied from other systems carry them.
QString DialogFilter()
{
    // With the text "Alvos (*.trg)|*.trg", the part before the bar is "Alvos (*.trg)", the cut at
    // the parenthesis leaves "Alvos " and trimming gives "Alvos", so the result is "Alvos (*.trg
    // *.TRG)".
    const QStringList parts = LoadStr(FilterText).split(QLatin1Char('|'));
    const QString label = parts.value(0).section(QLatin1Char('('), 0, 0).trimmed();
    return QStringLiteral("%1 (*.trg *.TRG)").arg(label);
}

} // namespace

TTargetsListDlg::FileChooser TTargetsListDlg::DialogChooser()
{
    return [](QWidget* parent, bool save, const QString& folder, const QString& proposed, const QString& filter) {
        // The suffix is wanted without its pattern, so "*.trg" would become "trg".
        const QString suffix = LoadStr(ExtensionText).remove(QStringLiteral("*."));
        if (save)
            return AskSaveFile(parent, folder, proposed, filter, suffix);
        QFileDialog dialog(parent, QString(), folder, filter);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Loading accepts one file that already exists; a typed name that does not exist keeps the
        // dialog open.
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(suffix);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        // Cancelling and accepting without a file both give an empty string, which the callers
        // take as "do nothing".
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                        : QString();
    };
}

TTargetsListDlg::TTargetsListDlg(QWidget* owner, CanvasSource canvas, std::function<void()> repaint,
                                 FileChooser chooser, const QString& targetsFolder)
    : QDialog(owner), canvas_(std::move(canvas)), repaint_(std::move(repaint)), chooser_(std::move(chooser)),
      targetsFolder_(targetsFolder)
{
    setObjectName(QStringLiteral("TargetsListDlg"));
    resize(660, 420);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    const double minPma = Settings.MinPMA;
    const double minTpma = Settings.MinTPMA;
    for (int i = 0; i < kTargetListPageCount; ++i) {
        const auto page = static_cast<TargetListPage>(i);
        auto* sheet = new QWidget(PageControl1);
        auto* pageLayout = new QVBoxLayout(sheet);
        auto* grid = new QTableView(sheet);
        grid->setObjectName(QStringLiteral("StringGrid%1").arg(i + 1));
        // The dialog is the model's parent and deletes it; models_ holds plain pointers and owns
        // nothing.
        models_[static_cast<std::size_t>(i)] = new TargetListModel(page, this);
        grid->setModel(models_[static_cast<std::size_t>(i)]);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        // One fixed height for all rows, taken from the font, spares the table from measuring rows
        // one by one.
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
        grid->horizontalHeader()->setStretchLastSection(false);
        pageLayout->addWidget(grid, 1);
        if (page != TargetListPage::Overview)
            connect(grid, &QAbstractItemView::doubleClicked, this, [this, page] { StringGridDblClick(page); });

        const bool approach = page == TargetListPage::ByCpa || page == TargetListPage::ByTcpa
                              || page == TargetListPage::Dangerous;
        // The three approach pages show the limits in force; the last item of the row differs: a
        // "tpma = 0" box for the two sorted pages, the count label for the dangerous one.
        if (approach) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(QStringLiteral("min PMA"), sheet));
            row->addWidget(new QLabel(MinPmaText(minPma), sheet));
            row->addSpacing(16);
            row->addWidget(new QLabel(QStringLiteral("min TPMA"), sheet));
            row->addWidget(new QLabel(MinTpmaText(minTpma), sheet));
            row->addStretch(1);
            if (page == TargetListPage::ByCpa) {
                CheckBox3 = new QCheckBox(QStringLiteral("tpma = 0"), sheet);
                CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
                // Both boxes share one handler, which need not know the sender: Input reads the
                // box that belongs to the page being built. The clicked signal comes from the
                // user, not from setChecked.
                connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
                row->addWidget(CheckBox3);
            } else if (page == TargetListPage::ByTcpa) {
                CheckBox2 = new QCheckBox(QStringLiteral("tpma = 0"), sheet);
                CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
                connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
                row->addWidget(CheckBox2);
            } else {
                Label14 = new QLabel(sheet);
                Label14->setObjectName(QStringLiteral("Label14"));
                row->addWidget(Label14);
            }
            pageLayout->addLayout(row);
        }
        if (page == TargetListPage::Overview) {
            auto* row = new QHBoxLayout;
            // The button goes straight into the member passed by reference. The inner lambda
            // copies the method pointer, because it runs long after this helper and its arguments
            // are gone.
            const auto button = [&](QPushButton*& b, int number, int text, void (TTargetsListDlg::*click)()) {
                b = new QPushButton(sheet);
                b->setObjectName(QStringLiteral("Button%1").arg(number));
                b->setText(LoadStr(text));
                row->addWidget(b);
                connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
            };
            button(Button3, 3, ViewText, &TTargetsListDlg::Button3Click);
            button(Button4, 4, RemoveText, &TTargetsListDlg::Button4Click);
            button(Button2, 2, EditText, &TTargetsListDlg::Button2Click);
            button(Button5, 5, ClearText, &TTargetsListDlg::Button5Click);
            button(Button6, 6, SaveText, &TTargetsListDlg::Button6Click);
            button(Button7, 7, LoadText, &TTargetsListDlg::Button7Click);
            button(Button8, 8, NavigateText, &TTargetsListDlg::Button8Click);
            Label1 = new QLabel(sheet);
            Label1->setObjectName(QStringLiteral("Label1"));
            row->addWidget(Label1);
            row->addStretch(1);
            pageLayout->addLayout(row);
        }
        TabSheets[static_cast<std::size_t>(i)] = sheet;
        StringGrids[static_cast<std::size_t>(i)] = grid;
        PageControl1->addTab(sheet, QString());
        // Tables start empty and stale, so a page costs nothing until it is first shown.
        stale_[static_cast<std::size_t>(i)] = true;
    }

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Tot."), this));
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    bottom->addWidget(Label16);
    CheckBox1 = new QCheckBox(QStringLiteral("refresh"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    bottom->addWidget(CheckBox1);
    bottom->addStretch(1);
    Button9 = new QPushButton(LoadStr(ViewText), this);
    Button9->setObjectName(QStringLiteral("Button9"));
    Button1 = new QPushButton(LoadStr(CloseText), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter
    // pressed in a table could close the list through Button1.
    Button1->setAutoDefault(false);
    Button9->setAutoDefault(false);
    bottom->addWidget(Button9);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { close(); });

    // A page shows the targets of the moment it is shown: one built earlier
    // (while the dialog opened, or before it was left) would show reports
    // seconds old under a busy channel.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0 && index < kTargetListPageCount)
            RefreshAll();
    });

    // The timer ticks once a second whether or not "refresh" is checked; Timer1Timer decides if a
    // tick does anything.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();

    // The tabs were added with empty titles, so the captions must be set before the tab bar and
    // window are sized below.
    SetCaptions();
    RefreshAll();
    // nine tabs: every title shows, the window as wide as they need
    ShowEveryTab(*PageControl1);
    GrowToContent(*this);
}

TTargetsListDlg::~TTargetsListDlg() = default;

// Without a chart view no dialog opens at all. The source is tested before it is moved into the
// dialog, and exec returns only when the dialog has closed, so a local object is enough.
void TTargetsListDlg::Alvos1Click(QWidget* owner, CanvasSource canvas, std::function<void()> repaint)
{
    if (!canvas || !canvas())
        return;
    TTargetsListDlg dialog(owner, std::move(canvas), std::move(repaint));
    // The tab is hidden, not removed: removing it would shift the tabs after it, and Index would
    // then point at the wrong pages.
    dialog.PageControl1->setTabVisible(Index(TargetListPage::Overview), false);
    dialog.ShowPage(TargetListPage::Dangerous);
    dialog.exec();
}

void TTargetsListDlg::SetCaptions()
{
    setWindowTitle(LoadStr(CaptionText));
    for (int i = 0; i < kTargetListPageCount; ++i)
        PageControl1->setTabText(i, TargetListPageCaption(static_cast<TargetListPage>(i)));
}

TargetListModel* TTargetsListDlg::Model(TargetListPage page) const
{
    return models_[static_cast<std::size_t>(Index(page))];
}

QTableView* TTargetsListDlg::Grid(TargetListPage page) const
{
    return StringGrids[static_cast<std::size_t>(Index(page))];
}

TargetListPage TTargetsListDlg::ShownPage() const
{
    // The tab widget reports -1 when it has no current tab; clamped to 0, the result can still
    // index the arrays.
    return static_cast<TargetListPage>(std::clamp(PageControl1->currentIndex(), 0, kTargetListPageCount - 1));
}

void TTargetsListDlg::ShowPage(TargetListPage page)
{
    PageControl1->setCurrentIndex(Index(page));
    // A real tab change has already rebuilt the page through currentChanged. This covers a page
    // that was already current, where no signal is sent, and one whose rebuild did not succeed.
    if (stale_[static_cast<std::size_t>(Index(page))])
        BuildPage(page);
}

// The input points at the global target and approach lists instead of copying them, so it is meant
// for immediate use and not for keeping across events.
TargetListInput TTargetsListDlg::Input(TargetListPage page) const
{
    TargetListInput input;
    input.targets = &TargetList;
    input.cpas = &TargetCpas;
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    // With no view the test stops early and hasOwn is false; own is filled in by VesselPosition.
    input.hasOwn = canvas && canvas->VesselPosition(input.own);
    input.minPma = Settings.MinPMA;
    input.minTpma = Settings.MinTPMA;
    // Each box affects its own page alone: checking CheckBox3 changes nothing on the ByTcpa page,
    // and for the other pages the flag is false.
    input.tpmaZero = (page == TargetListPage::ByCpa && CheckBox3 && CheckBox3->isChecked())
                     || (page == TargetListPage::ByTcpa && CheckBox2 && CheckBox2->isChecked());
    return input;
}

void TTargetsListDlg::RefreshAll()
{
    // Marked before building, so that a build that returns early leaves the page stale and a later
    // ShowPage tries again.
    stale_.fill(true);
    BuildPage(ShownPage());
}

void TTargetsListDlg::BuildPage(TargetListPage page)
{
    const TargetListInput input = Input(page);
    const bool viewed = canvas_ && canvas_();
    if (!viewed)
        return; // without a chart view every list keeps what it showed
    // The totals change only while the own position is known; otherwise the labels keep their last
    // numbers.
    if (input.hasOwn) {
        const QString count = QString::number(TargetList.Count());
        Label16->setText(count);
        Label1->setText(count);
    }
    TargetListModel* model = Model(page);
    // Read before Rebuild, since afterwards the selected row number may belong to a different
    // target.
    const TargetHandle selected = SelectedTarget(page);
    // When the model reports no rebuild, the page stays stale and selection, count and column
    // widths are left as they were.
    if (!model->Rebuild(input))
        return;
    stale_[static_cast<std::size_t>(Index(page))] = false;
    SelectTarget(page, selected);
    // Rows listed against approach entries held: 3 rows out of 40 entries read "3 / 40".
    if (page == TargetListPage::Dangerous)
        Label14->setText(QStringLiteral("%1 / %2").arg(model->rowCount()).arg(TargetCpas.Entries().size()));
    // Columns are fitted on the first build that has rows, because an empty one would size them to
    // the headers alone. Later refreshes leave widths the user has dragged.
    if (!fitted_[static_cast<std::size_t>(Index(page))] && model->rowCount() > 0) {
        FitColumns(page);
        fitted_[static_cast<std::size_t>(Index(page))] = true;
    }
}

void TTargetsListDlg::FitColumns(TargetListPage page)
{
    // Measured once per opening, from a sample of rows: measuring every cell
    // of thousands of rows each second would stall the window.
    QTableView* grid = Grid(page);
    TargetListModel* model = Model(page);
    const QFontMetrics metrics = grid->fontMetrics();
    const QFontMetrics headerMetrics = grid->horizontalHeader()->fontMetrics();
    // the letter X beyond the text, and the cell's own text margins
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    // With a margin of 3 and an X of 8 pixels, extra is 14, so a column whose widest text takes 50
    // pixels becomes 64 wide.
    const int extra = metrics.horizontalAdvance(QLatin1Char('X')) + 2 * margin;
    const std::vector<int> rows = model->SampleRows(kMeasuredRows);
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString header = model->headerData(c, Qt::Horizontal).toString();
        int width = headerMetrics.horizontalAdvance(header.isEmpty() ? QStringLiteral(" ") : header);
        // A longer text outside the sampled rows does not widen the column.
        for (int r : rows)
            width = std::max(width, metrics.horizontalAdvance(model->data(model->index(r, c)).toString()));
        grid->setColumnWidth(c, width + extra);
    }
}

TargetHandle TTargetsListDlg::SelectedTarget(TargetListPage page) const
{
    const QItemSelectionModel* selection = Grid(page)->selectionModel();
    if (!selection)
        return {};
    const QModelIndexList rows = selection->selectedRows();
    if (rows.isEmpty())
        return {};
    // The tables allow one selected row, so this normally yields that row; given several, the
    // topmost wins.
    int top = rows.first().row();
    for (const QModelIndex& index : rows)
        top = std::min(top, index.row());
    return Model(page)->HandleAt(top);
}

void TTargetsListDlg::SelectTarget(TargetListPage page, TargetHandle handle)
{
    QTableView* grid = Grid(page);
    const int row = Model(page)->RowOf(handle);
    if (row < 0) {
        grid->clearSelection();
        // Clearing the selection leaves the current cell in place, so it is reset too; NoUpdate
        // keeps that from selecting anything.
        grid->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex index = Model(page)->index(row, 0);
    // The index names only column 0; the Rows flag extends the selection over the full row, which
    // selectedRows needs in order to report it.
    grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Runs after each rebuild, so a selected target that moved out of sight in the new order is
    // scrolled back into view.
    grid->scrollTo(index);
}

void TTargetsListDlg::Repaint()
{
    // Calling an empty std::function throws, so a dialog made without a repaint callback must skip
    // it.
    if (repaint_)
        repaint_();
}

QString TTargetsListDlg::TargetsFolder() const
{
    // A folder given to the constructor wins; otherwise the path is worked out at each call and
    // follows the current work area.
    return targetsFolder_.isEmpty() ? QDir(WorkAreaDataFolder()).filePath(QStringLiteral("Targets")) : targetsFolder_;
}

void TTargetsListDlg::StringGridDblClick(TargetListPage page)
{
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    const TargetHandle handle = SelectedTarget(page);
    if (!canvas || !handle.IsSet())
        return;
    canvas->EditTarget(handle);
    Repaint();
}

void TTargetsListDlg::Button9Click()
{
    const TargetListPage page = ShownPage();
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    const TargetHandle handle = SelectedTarget(page);
    // This button sits below the tabs and serves whichever page is shown, except the overview,
    // which has Button3 for the same action.
    if (page == TargetListPage::Overview || !canvas || !handle.IsSet())
        return;
    canvas->CenterOnTarget(handle);
    Repaint();
}

void TTargetsListDlg::Button3Click()
{
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    const TargetHandle handle = SelectedTarget(TargetListPage::Overview);
    if (!canvas || !handle.IsSet())
        return;
    canvas->CenterOnTarget(handle);
    Repaint();
}

void TTargetsListDlg::Button2Click()
{
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    const TargetHandle handle = SelectedTarget(TargetListPage::Overview);
    if (!canvas || !handle.IsSet())
        return;
    canvas->EditTarget(handle);
    Repaint();
}

void TTargetsListDlg::Button4Click()
{
    const TargetHandle handle = SelectedTarget(TargetListPage::Overview);
    if (!handle.IsSet())
        return;
    if (ShowMessage(LoadStr(RemoveQuestion), LoadStr(RemoveCaption), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    // the question ran the event loop: the view and the target are looked up again
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    // A target that vanished while the question was open makes RemoveTarget fail, and then neither
    // the list nor the chart is refreshed.
    if (!canvas || !canvas->RemoveTarget(handle))
        return;
    RefreshAll();
    Repaint();
}

void TTargetsListDlg::Button5Click()
{
    // Anything but Yes, closing the box included, leaves the targets alone. The view is fetched
    // only after the answer.
    if (ShowMessage(LoadStr(ClearQuestion), LoadStr(ClearCaption), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return;
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    if (!canvas)
        return;
    canvas->ClearTargets();
    RefreshAll();
    Repaint();
}

void TTargetsListDlg::Button6Click()
{
    const TargetHandle handle = SelectedTarget(TargetListPage::Overview);
    const Target* target = ResolveTarget(handle);
    if (!target || !chooser_)
        return;
    // Only the last part of the stored path is proposed, so "a/b/x.trg" offers "x.trg" in the
    // targets folder and not in its old place.
    QString proposed = QFileInfo(target->GetFileName()).fileName();
    if (proposed.isEmpty()) {
        // a name such as "S/Y MOMO" is no file name as it stands
        QString name = target->GetName();
        proposed = QStringLiteral("%1.%2").arg(Utilities().CleanFileName(name), LoadStr(TargetExtension));
    }
    const QString folder = TargetsFolder();
    // Creates the folder and any missing parents, so the dialog has somewhere to open; an existing
    // folder counts as success.
    QDir().mkpath(folder);
    const QString path = chooser_(this, true, folder, QDir(folder).filePath(proposed), DialogFilter());
    // the file dialog ran the event loop: the target may be gone
    Target* still = ResolveTarget(handle);
    // The order matters: MayWriteChosenPath is asked only once there is a path and the target
    // still exists.
    if (path.isEmpty() || !still || !MayWriteChosenPath(path))
        return;
    if (still->SaveToFile(path))
        RefreshAll();
}

void TTargetsListDlg::Button7Click()
{
    if (!chooser_)
        return;
    const QString folder = TargetsFolder();
    const QString path = chooser_(this, false, folder, QString(), DialogFilter());
    // Looked up after the chooser returns, since the view may have closed while the file dialog
    // was open.
    GeoCanvas* canvas = canvas_ ? canvas_() : nullptr;
    if (path.isEmpty() || !canvas || !canvas->LoadTarget(path))
        return;
    RefreshAll();
    Repaint();
}

void TTargetsListDlg::Button8Click()
{
    Target* target = ResolveTarget(SelectedTarget(TargetListPage::Overview));
    // Flips the flag on the target itself, without going through the chart view.
    if (target)
        target->SetAutonomous(!target->IsAutonomous());
}

void TTargetsListDlg::CheckBox2Click()
{
    RefreshAll();
}

void TTargetsListDlg::Timer1Timer()
{
    if (CheckBox1->isChecked())
        RefreshAll();
}

void TTargetsListDlg::closeEvent(QCloseEvent* event)
{
    // Unchecked first because the base handler goes on to reject a visible dialog, which leads
    // into done.
    CheckBox1->setChecked(false);
    QDialog::closeEvent(event);
}

void TTargetsListDlg::done(int result)
{
    // Esc and "Fecha" alike stop the refresh
    CheckBox1->setChecked(false);
    // Only the constructor starts this timer, so one dialog object is good for one opening;
    // Alvos1Click makes a new one each time.
    Timer1->stop();
    QDialog::done(result);
}
