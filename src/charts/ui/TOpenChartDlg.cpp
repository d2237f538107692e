/*
 * Lets the user pick a chart from the catalogue, see its details and, on a second page, say which
 * charts may be quilted. FillChartList is the central refill: it rebuilds the chart list and,
 * through FillQuiltLists and ShowChartInfo, whatever depends on it. The filter box and the
 * directories dialog both end there, while the quilting buttons refill only their own two lists.
 * Changes to directories and quilting take effect at once, so closing with Button2 doesn't take
 * them back.
 */
#include "charts/ui/TOpenChartDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <QVBoxLayout>

#include "charts/Atlas.h"
#include "charts/ChartDirectoryChoice.h"
#include "charts/OpenChartList.h"
#include "charts/ui/TChartDirectoriesDlg.h"
#include "charts/ui/TSaveAsBitmapForm.h"
#include "config/Settings.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

// Both pointers are kept for later refills, so what they point to must outlive the dialog.
TOpenChartDlg::TOpenChartDlg(QWidget* owner, const GeoPoint* position, Atlas* atlas)
    : QDialog(owner), position_(position), atlas_(atlas)
{
    ListBox1 = new QListWidget;
    Button1 = new QPushButton;
    Button1->setDefault(true);
    Button2 = new QPushButton;
    Label1 = new QLabel;
    Button3 = new QPushButton;
    CheckBox2 = new QCheckBox;
    Label2 = new QLabel;
    RichEdit1 = new QTextEdit;
    RichEdit1->setReadOnly(true);
    Button4 = new QPushButton;
    Button5 = new QPushButton;
    PageControl1 = new QTabWidget;
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    ListBox2 = new QListWidget;
    ListBox3 = new QListWidget;
    Label3 = new QLabel;
    Label4 = new QLabel;
    Button6 = new QPushButton;
    Button7 = new QPushButton;
    Label5 = new QLabel;
    Button8 = new QPushButton;
    // Stays disabled until ShowChartInfo finds a chart that allows a bitmap.
    Button8->setEnabled(false);

    auto* chartPage = new QGridLayout(TabSheet1);
    chartPage->addWidget(Label1, 0, 0);
    chartPage->addWidget(Label2, 0, 1);
    chartPage->addWidget(ListBox1, 1, 0);
    chartPage->addWidget(RichEdit1, 1, 1);
    chartPage->addWidget(Label5, 2, 0);
    chartPage->addWidget(Button8, 2, 1);
    chartPage->addWidget(CheckBox2, 3, 0, 1, 2);
    chartPage->addWidget(Button3, 4, 0);

    auto* quiltPage = new QGridLayout(TabSheet2);
    quiltPage->addWidget(Label3, 0, 0);
    quiltPage->addWidget(Label4, 0, 2);
    quiltPage->addWidget(ListBox2, 1, 0, 2, 1);
    quiltPage->addWidget(Button4, 1, 1);
    quiltPage->addWidget(Button5, 2, 1);
    quiltPage->addWidget(ListBox3, 1, 2, 2, 1);
    quiltPage->addWidget(Button6, 3, 0, 1, 3);
    quiltPage->addWidget(Button7, 4, 0, 1, 3);

    // The order matters: Button1Click and PageControl1Change take index 0 for the chart page, and
    // the quilting page is hidden by its index 1.
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    setWindowTitle(LoadStr(1111));
    Label1->setText(LoadStr(1121));
    Label2->setText(LoadStr(1131));
    Button1->setText(LoadStr(1151));
    Button2->setText(LoadStr(161));
    Button3->setText(LoadStr(1161));
    CheckBox2->setText(LoadStr(1181));
    Button6->setText(LoadStr(1183));
    Button7->setText(LoadStr(1184));
    Button4->setText(LoadStr(1185));
    Button5->setText(LoadStr(1186));
    PageControl1->setTabText(0, LoadStr(1191));
    PageControl1->setTabText(1, LoadStr(1192));
    Label3->setText(LoadStr(1193));
    Label4->setText(LoadStr(1194));
    Button8->setText(LoadStr(1195));
    Label5->clear();

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { ShowChartInfo(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { Button1Click(); });
    ListBox1->installEventFilter(this);
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

    // Comes after the captions, because it writes the number of charts into Label5, which was
    // cleared above.
    FillChartList();
    const bool quilt = Settings.ChartQuilt;
    // With quilting off in the settings the page is hidden and its buttons disabled, though its
    // lists are still filled.
    for (QPushButton* b : {Button4, Button5, Button6, Button7})
        b->setEnabled(quilt);
    PageControl1->setTabVisible(1, quilt);
}

bool TOpenChartDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the list opens the chart. Returning true ends the key here; passed on, it
            // could reach the dialog's default button and run Button1Click again.
            Button1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TOpenChartDlg::SelectedId(const QListWidget* box) const
{
    // Goes by the current item, and gives an empty id when there is none.
    const QListWidgetItem* item = box->currentItem();
    return item ? item->text() : QString();
}

void TOpenChartDlg::FillChartList()
{
    // a refill (the filter, the directories) keeps the chart the user chose
    const QString chosen = SelectedId(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(ChartListIds(atlas_, position_, CheckBox2->isChecked()));
    if (!chosen.isEmpty()) {
        // If the chart is no longer listed, for instance because the filter now leaves it out,
        // nothing is chosen again.
        const auto found = ListBox1->findItems(chosen, Qt::MatchExactly);
        if (!found.isEmpty())
            ListBox1->setCurrentItem(found.front());
    }
    FillQuiltLists();
    Label5->setText(QString::number(ListBox1->count()));
    // Called outright so that the details and Button8 are also right when no chart was chosen
    // again.
    ShowChartInfo();
}

void TOpenChartDlg::FillQuiltLists()
{
    // Both boxes are filled from one reading, so a chart that changes sides leaves one box as it
    // enters the other.
    const QuiltLists lists = ChartQuiltLists(atlas_);
    ListBox2->clear();
    ListBox2->addItems(lists.Quiltable);
    ListBox3->clear();
    ListBox3->addItems(lists.NotQuiltable);
}

void TOpenChartDlg::ShowChartInfo()
{
    RichEdit1->clear();
    // With no chart chosen the id passed is empty.
    const ChartInfo info = ChartInfoOf(atlas_, SelectedId(ListBox1), CoordinateDecimals(Settings));
    QTextCursor cursor(RichEdit1->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (qsizetype i = 0; i < info.Lines.size(); ++i) {
        // A cleared document still holds one empty block, so the first line goes into that;
        // insertBlock here would leave a blank line on top. With three lines, insertBlock runs
        // twice. A BoldLine that matches no index leaves the text plain throughout.
        if (i == 0)
            cursor.setBlockFormat(centred);
        else
            cursor.insertBlock(centred);
        cursor.insertText(info.Lines.at(i), i == info.BoldLine ? bold : plain);
    }
    Button8->setEnabled(info.BitmapAllowed);
}

void TOpenChartDlg::Button1Click()
{
    // the quilting page's button only closes
    if (PageControl1->currentIndex() == 0 && !ListBox1->currentItem()) {
        ShowMessage(QStringLiteral("Nenhuma carta selecionada: escolha uma carta da lista para abrir."),
                    windowTitle(), MB_OK, MB_ICONWARNING);
        ListBox1->setFocus();
        return;
    }
    done(1);
}

void TOpenChartDlg::CheckBox2Click()
{
    FillChartList();
}

void TOpenChartDlg::Button3Click()
{
    if (atlas_) {
        TChartDirectoriesDlg dialog(this, *atlas_);
        if (dialog.exec() == 1) {
            // The wait cursor covers just the rebuild, and override cursors stack, so the set
            // needs its matching restore. RebuildCatalogue gets the complete new list of
            // directories, not the changes.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            RebuildCatalogue(*atlas_, dialog.Directories());
            QApplication::restoreOverrideCursor();
        }
    }
    // Runs after a cancel too, which does no harm to the user's choice: FillChartList selects the
    // same chart again if it is listed.
    FillChartList();
}

void TOpenChartDlg::Button4Click()
{
    // Moves the chart chosen among those not quiltable to the quiltable side. The lists are
    // rebuilt only when SetChartQuilt returns true; a rebuild loses the current line in both.
    if (SetChartQuilt(atlas_, SelectedId(ListBox3), true))
        FillQuiltLists();
}

void TOpenChartDlg::Button5Click()
{
    // The opposite move, from the quiltable list.
    if (SetChartQuilt(atlas_, SelectedId(ListBox2), false))
        FillQuiltLists();
}

void TOpenChartDlg::Button6Click()
{
    SetAllChartsQuilt(atlas_, true);
    FillQuiltLists();
}

void TOpenChartDlg::Button7Click()
{
    // Withdrawing the permission from the whole catalogue asks first, unlike Button6Click. Any
    // answer but Yes leaves the charts as they are.
    if (ShowMessage(LoadStr(1189), LoadStr(1190), MB_YESNOCANCEL, MB_ICONWARNING) != IDYES)
        return;
    SetAllChartsQuilt(atlas_, false);
    FillQuiltLists();
}

void TOpenChartDlg::Button8Click()
{
    // The UTF-8 text is a temporary that lasts until the end of this statement, so its pointer
    // must not be kept. A negative index means that no chart has this id.
    const int index = ChartAtlas.FindChart(SelectedId(ListBox1).toUtf8().constData());
    const Map* chart = index < 0 ? nullptr : ChartAtlas.GetChart(index);
    if (!chart)
        return;
    const QString path = QString::fromUtf8(chart->GetFilePath());
    TSaveAsBitmapForm form(this);
    // Fills the form before it opens, with the chart's own path and the target path worked out
    // from it and the program's folder.
    form.Memo1->setPlainText(path);
    form.Memo2->setPlainText(BitmapTargetPath(AppDir(), path));
    form.exec();
}

void TOpenChartDlg::PageControl1Change()
{
    // Button1 opens a chart on the first page but just closes the dialog on the second, so its
    // caption changes with the page.
    Button1->setText(LoadStr(PageControl1->currentIndex() == 0 ? 1151 : 1152));
}
