/*
 * Drives the chart dialogs as a user would, through clicks, selections and keys, and checks the
 * lists, texts and results that follow. Several tests build a dialog on a small set of three
 * charts and read quilting flags or stored directories back from the atlas behind it. A dialog
 * opened by a button runs its own event loop inside click(), so its part of the test is queued
 * with a zero timer beforehand and must close the window for click() to return. Settings, the
 * shell opener and the log path are process-wide, so tests that change them put them back.
 */
#include "BmpIndexHash.h"
#include "KapCharts.h"
#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "ThreeCharts.h"
#include "charts/Noaamap.h"
#include "charts/ui/ChartPropertiesDialogs.h"
#include "charts/ui/TChartDirectoriesDlg.h"
#include "charts/ui/TMapCfgDlg.h"
#include "charts/ui/TOpenChartDlg.h"
#include "charts/ui/TSaveAsBitmapForm.h"
#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "platform/AppDir.h"
#include "platform/Log.h"
#include "platform/ShellOpen.h"
#include "shell/Globals.h"
#include "vector/ui/VectorChartDialogs.h"
#include "view/MapViewChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStringList Lines(const QListWidget& box)
{
    QStringList lines;
    for (int i = 0; i < box.count(); ++i)
        lines << box.item(i)->text();
    return lines;
}

// Needs exactly one match and makes it current, which sets off the dialog's selection handling. A
// failed assertion leaves only this helper; the calling test goes on with the selection it had.
void Select(QListWidget& box, const QString& text)
{
    const auto found = box.findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    box.setCurrentItem(found.front());
}

// Stands in for the system opener and records each path in place of opening it. The constructor
// installs it and keeps the opener it displaced, which the destructor puts back, so nested
// instances must end in reverse order of creation. Its address is registered, so it must stay
// where it was built.
class ShellOpenDouble final : public ShellOpener {
public:
    ShellOpenDouble() : previous_(SetShellOpener(this)) {}
    ~ShellOpenDouble() override { SetShellOpener(previous_); }
    bool Open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;

private:
    ShellOpener* previous_;
};

// The member initialisers copy the settings at construction, so it has to be declared before the
// test changes either one. Declared first, it is also destroyed last, and the dialogs go away
// while the test's own values are still in force.
struct SettingsScope {
    bool quilt = Settings.ChartQuilt;
    int format = Settings.CoordinateFormat;
    ~SettingsScope()
    {
        Settings.ChartQuilt = quilt;
        Settings.CoordinateFormat = format;
    }
};

} // namespace

// The position filter: ticking it lists only the charts holding the ship,
// unticking lists all again; without a position it filters nothing; the
// quilting lists keep each chart once however often the list is refilled.
TEST(OpenChartDialog, PositionFilter)
{
    SettingsScope keep;
    fixtures::ThreeCharts c;
    const QStringList all{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    {
        const GeoPoint ship(1.5, 10.5);
        TOpenChartDlg dialog(nullptr, &ship, &c.atlas);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Carta"));
        EXPECT_FALSE(dialog.CheckBox2->isChecked());
        EXPECT_EQ(dialog.CheckBox2->text(), QStringLiteral("só lista cartas que contêm a posição atual"));
        EXPECT_EQ(Lines(*dialog.ListBox1), all);
        EXPECT_EQ(dialog.Label5->text(), QStringLiteral("3"));
        // Two rounds give four refills after the first fill. Appending without clearing, or adding
        // to a quilting list without looking for the chart first, would show up as more than three
        // entries in ListBox1 or ListBox2.
        for (int round = 0; round < 2; ++round) {
            dialog.CheckBox2->click();
            EXPECT_EQ(Lines(*dialog.ListBox1), QStringList{QStringLiteral("beta")});
            EXPECT_EQ(dialog.Label5->text(), QStringLiteral("1"));
            dialog.CheckBox2->click();
            EXPECT_EQ(Lines(*dialog.ListBox1), all);
        }
        EXPECT_EQ(Lines(*dialog.ListBox2), (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"),
                                                         QStringLiteral("gamma")}));
        EXPECT_TRUE(Lines(*dialog.ListBox3).isEmpty());
    }
    {
        // A position outside all three charts empties the list, and with no chart left to select,
        // the pane and the bitmap button have to be blank and disabled too.
        const GeoPoint outside(30, 30);
        TOpenChartDlg dialog(nullptr, &outside, &c.atlas);
        dialog.CheckBox2->click();
        EXPECT_EQ(dialog.ListBox1->count(), 0);
        EXPECT_EQ(dialog.Label5->text(), QStringLiteral("0"));
        EXPECT_TRUE(dialog.RichEdit1->toPlainText().isEmpty());
        EXPECT_FALSE(dialog.Button8->isEnabled());
    }
    {
        TOpenChartDlg dialog(nullptr, nullptr, &c.atlas);
        dialog.CheckBox2->click();
        EXPECT_TRUE(dialog.CheckBox2->isChecked());
        EXPECT_EQ(Lines(*dialog.ListBox1), all);
    }
    {
        TOpenChartDlg dialog(nullptr, nullptr, nullptr);
        EXPECT_EQ(dialog.ListBox1->count(), 0);
        EXPECT_EQ(dialog.Label5->text(), QStringLiteral("0"));
    }
}

// Selecting a chart fills the pane and enables Button8 for KAP files only;
// Enter and a double click close with result 1.
TEST(OpenChartDialog, InformationAndBitmapButton)
{
    SettingsScope keep;
    Settings.CoordinateFormat = 0;
    fixtures::ThreeCharts c;
    // The charts are made to differ in kind or extension: gamma becomes a vector cell with a .000
    // path, Alpha gets a .nos path and beta stays as it was made. Only beta may enable Button8.
    c.Chart("gamma").Kind = KindVectorCell;
    c.Chart("gamma").Path = QDir(c.dir.path()).filePath(QStringLiteral("GAMMA.000")).toUtf8().constData();
    c.Chart("Alpha").Path = QDir(c.dir.path()).filePath(QStringLiteral("alpha.nos")).toUtf8().constData();
    TOpenChartDlg dialog(nullptr, nullptr, &c.atlas);
    EXPECT_FALSE(dialog.Button8->isEnabled());
    Select(*dialog.ListBox1, QStringLiteral("beta"));
    EXPECT_TRUE(dialog.Button8->isEnabled());
    const QString pane = dialog.RichEdit1->toPlainText();
    EXPECT_TRUE(pane.startsWith(QStringLiteral("\nbeta\n1:25000\nMercator\n"))) << pane.toStdString();
    EXPECT_TRUE(pane.endsWith(QString::fromUtf8(c.Chart("beta").GetFilePath())));
    // the title alone is bold
    QTextCursor title(dialog.RichEdit1->document()->findBlockByNumber(1));
    // A cursor reports the format of the character before it, so it steps past the first character
    // of the block. Block 0 is the empty line that opens the pane, which puts the title in block 1
    // and the scale in block 2.
    title.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
    QTextCursor scale(dialog.RichEdit1->document()->findBlockByNumber(2));
    scale.movePosition(QTextCursor::NextCharacter);
    EXPECT_NE(scale.charFormat().fontWeight(), QFont::Bold);
    Select(*dialog.ListBox1, QStringLiteral("gamma"));
    EXPECT_FALSE(dialog.Button8->isEnabled());
    EXPECT_TRUE(dialog.RichEdit1->toPlainText().startsWith(QStringLiteral("\ngamma\nMercator\n")));
    Select(*dialog.ListBox1, QStringLiteral("Alpha"));
    EXPECT_FALSE(dialog.Button8->isEnabled());

    dialog.show();
    dialog.ListBox1->setFocus();
    QTest::keyClick(dialog.ListBox1, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.ListBox1->currentItem()->text(), QStringLiteral("Alpha"));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_FALSE(dialog.isVisible());
}

// The quilting tab: shown only while quilting is on; moving a chart either
// way, all on, and all off only after a yes.
TEST(OpenChartDialog, QuiltLists)
{
    SettingsScope keep;
    fixtures::ThreeCharts c;
    Settings.ChartQuilt = false;
    {
        TOpenChartDlg dialog(nullptr, nullptr, &c.atlas);
        EXPECT_FALSE(dialog.PageControl1->isTabVisible(1));
        for (QPushButton* b : {dialog.Button4, dialog.Button5, dialog.Button6, dialog.Button7})
            EXPECT_FALSE(b->isEnabled());
    }
    Settings.ChartQuilt = true;
    TOpenChartDlg dialog(nullptr, nullptr, &c.atlas);
    EXPECT_TRUE(dialog.PageControl1->isTabVisible(1));
    EXPECT_EQ(dialog.PageControl1->tabText(1), QStringLiteral("Emenda Cartas"));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Abre"));
    dialog.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Fecha"));

    // nothing selected: nothing moves
    dialog.Button5->click();
    EXPECT_EQ(dialog.ListBox2->count(), 3);
    Select(*dialog.ListBox2, QStringLiteral("beta"));
    // Moving a chart to ListBox3 writes straight through to the chart: its QuiltFlag is 0 as soon
    // as the click returns, with no need to close the dialog. Button4 does the reverse below.
    dialog.Button5->click();
    EXPECT_EQ(Lines(*dialog.ListBox3), QStringList{QStringLiteral("beta")});
    EXPECT_EQ(c.Chart("beta").QuiltFlag, 0);
    Select(*dialog.ListBox3, QStringLiteral("beta"));
    dialog.Button4->click();
    EXPECT_EQ(dialog.ListBox3->count(), 0);
    EXPECT_EQ(c.Chart("beta").QuiltFlag, 1);

    MessagesDouble messages;
    // Answers are used in the order queued, one per question. No and Cancel both have to leave the
    // three charts in ListBox2, and only the Yes queued later empties it.
    messages.QueueAnswer(IDNO);
    messages.QueueAnswer(IDCANCEL);
    dialog.Button7->click();
    dialog.Button7->click();
    EXPECT_EQ(dialog.ListBox2->count(), 3);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions().front().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages.Questions().front().buttons, MB_YESNOCANCEL);
    EXPECT_TRUE(messages.Questions().front().text.startsWith(QStringLiteral("Nenhuma carta será visível")));
    messages.QueueAnswer(IDYES);
    dialog.Button7->click();
    EXPECT_EQ(dialog.ListBox2->count(), 0);
    EXPECT_EQ(dialog.ListBox3->count(), 3);
    dialog.Button6->click();
    EXPECT_EQ(dialog.ListBox2->count(), 3);
    EXPECT_EQ(c.Chart("gamma").QuiltFlag, 1);
}

// Button8 hands the chart's path and its bitmap in the program folder to the
// bitmap window.
TEST(OpenChartDialog, Button8OpensTheBitmapWindow)
{
    SettingsScope keep;
    QTemporaryDir dir;
    fixtures::WriteThreeCharts(dir.path());
    // The global atlas outlives the test, so it is emptied before the scan, to start from just
    // these three charts, and again at the end, when their folder is about to be deleted.
    ChartAtlas.Clear();
    ChartAtlas.ScanDirectory(dir.path(), KindNoaa);
    TOpenChartDlg dialog(nullptr, nullptr, &ChartAtlas);
    Select(*dialog.ListBox1, QStringLiteral("beta"));
    QString chart, bitmap;
    bool seen = false;
    // Queued before the click because Button8's click does not return while the bitmap window is
    // up. The zero timer fires inside that window's event loop, where it is the active modal
    // widget. The texts are copied out for the checks after the click, and reject() lets the click
    // return.
    QTimer::singleShot(0, [&] {
        auto* form = dynamic_cast<TSaveAsBitmapForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        seen = true;
        chart = form->Memo1->toPlainText();
        bitmap = form->Memo2->toPlainText();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("KAP2BMP"));
        EXPECT_EQ(form->Button1->text(), QStringLiteral("Salvar"));
        form->reject();
    });
    dialog.Button8->click();
    // If no window had opened, the lambda would not have run and its checks would have been passed
    // over; the flag turns that into a failure.
    EXPECT_TRUE(seen);
    EXPECT_EQ(chart, QDir(dir.path()).filePath(QStringLiteral("beta.kap")));
    EXPECT_EQ(bitmap, QDir(AppDir()).filePath(QStringLiteral("beta.BMP")));
    ChartAtlas.Clear();
}

// The directory dialog: the catalogue's folders listed; ">>" adds the
// highlighted folder (its charts listed beside it), "<<" and Delete remove;
// Ok rebuilds the catalogue from the list and the chart list shows it.
TEST(OpenChartDialog, DirectoryRebuild)
{
    SettingsScope keep;
    QTemporaryDir logDir;
    const QString previousLog = LogFilePath();
    SetLogFilePath(QDir(logDir.path()).filePath(QStringLiteral("log.txt")));
    MessageWindowDouble windows;
    fixtures::ThreeCharts c;
    c.atlas.AddDirectory(c.dir.path());
    QTemporaryDir other;
    fixtures::KapHeaderSpec spec;
    spec.name = QStringLiteral("OTHER1");
    fixtures::WriteKapHeader(other.path(), spec);
    // This folder holds one chart file and, in charthdr, an empty M1.HDR. Both names show in the
    // folder's file list, but the empty header gives no chart: the rebuilt list has OTHER1 alone.
    ASSERT_TRUE(QDir(other.path()).mkdir(QStringLiteral("charthdr")));
    { QFile f(QDir(other.path()).filePath(QStringLiteral("charthdr/M1.HDR"))); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }

    TOpenChartDlg dialog(nullptr, nullptr, &c.atlas);
    c.Chart("beta").QuiltFlag = 0;
    // cancelled: nothing changes
    QTimer::singleShot(0, [] {
        if (auto* d = dynamic_cast<TChartDirectoriesDlg*>(QApplication::activeModalWidget()))
            d->Button3->click();
    });
    dialog.Button3->click();
    EXPECT_EQ(dialog.ListBox1->count(), 3);

    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<TChartDirectoriesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        seen = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Diretório de Cartas"));
        EXPECT_EQ(Lines(*d->ListBox1), QStringList{c.dir.path()});
        d->HighlightFolder(other.path());
        EXPECT_EQ(Lines(*d->FileListBox1), (QStringList{QStringLiteral("charthdr/M1.HDR"), QStringLiteral("OTHER1.kap")}));
        // The rows are now the first folder and then the other one twice, as a repeated add is
        // kept. Removing row 2 with Button4 leaves one of each, and Delete on row 0 leaves the
        // other folder alone.
        d->Button1->click();
        d->Button1->click(); // added again
        EXPECT_EQ(Lines(*d->ListBox1), (QStringList{c.dir.path(), other.path(), other.path()}));
        d->ListBox1->setCurrentRow(2);
        d->Button4->click();
        d->ListBox1->setCurrentRow(0);
        d->ListBox1->setFocus();
        QTest::keyClick(d->ListBox1, Qt::Key_Delete);
        EXPECT_EQ(Lines(*d->ListBox1), QStringList{other.path()});
        d->HighlightFolder(QStringLiteral("/"));
        d->Button1->click();
        EXPECT_EQ(d->ListBox1->item(1)->text(), QStringLiteral("/"));
        // takeItem() removes the row from the widget and hands over its ownership, hence the
        // delete. The root folder must be off the list before Ok, or the rebuild would take it in
        // along with the other folder.
        delete d->ListBox1->takeItem(1);
        d->Button2->click();
    });
    dialog.Button3->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Lines(*dialog.ListBox1), QStringList{QStringLiteral("OTHER1")});
    EXPECT_EQ(c.atlas.DirectoryCount(), 1);
    QString stored;
    ASSERT_TRUE(c.atlas.GetDirectory(0, stored));
    EXPECT_EQ(stored, other.path());
    EXPECT_EQ(Lines(*dialog.ListBox2), QStringList{QStringLiteral("OTHER1")});
    SetLogFilePath(previousLog);
}

// The bitmap window on every listed chart: the bitmap's colour values hash
// to the reference; the progress bar followed the rows; No opens nothing.
TEST(SaveAsBitmapForm, EveryListedChartGivesTheReferenceRaster)
{
    const auto charts = testsupport::ListedKapCharts();
    if (charts.empty())
        GTEST_SKIP() << "no listed KAP charts";
    QTemporaryDir dir;
    ShellOpenDouble shell;
    MessagesDouble messages;
    for (const auto& c : charts) {
        SCOPED_TRACE(c.name.toStdString());
        NoaaMap chart;
        ASSERT_TRUE(chart.Load(c.path.toUtf8().constData()));
        const QString out = dir.filePath(c.name + QStringLiteral(".BMP"));
        TSaveAsBitmapForm form;
        form.Memo1->setPlainText(c.path);
        form.Memo2->setPlainText(out);
        int maximum = 0;
        // Connected before the click, since the whole conversion runs inside it. The recorded
        // maximum reaches the height only if the bar signalled its way there; it stays 0 if no
        // signal came.
        QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [&](int) {
            maximum = std::max(maximum, form.ProgressBar1->value());
        });
        messages.Clear();
        messages.QueueAnswer(IDNO);
        form.Button1->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions().front().text, QStringLiteral("Arquivo bitmap gerado. Abrir?"));
        EXPECT_EQ(messages.Questions().front().caption, QStringLiteral("KAP2BMP"));
        EXPECT_EQ(messages.Questions().front().buttons, MB_YESNO);
        const int height = static_cast<int>(chart.GetImageHeight());
        EXPECT_EQ(form.ProgressBar1->maximum(), height);
        EXPECT_EQ(maximum, height);
        EXPECT_EQ(form.ProgressBar1->value(), height) << "full at the end";
        // From depth 2 on the chart numbers its values from 1 and the bitmap from 0, so 1 is added
        // before hashing. In a 4-bit bitmap the byte 0x2A holds values 2 and 10, hashed as 3 and
        // 11; at depth 1 the values are hashed unchanged. A file that is not a BMP of this size
        // gives an empty result, which cannot match a listed hash.
        EXPECT_EQ(fixtures::BmpIndexSha256(out, static_cast<int>(chart.GetImageWidth()), height,
                                           chart.Depth >= 2 ? 1 : 0),
                  c.indexSha256.toLatin1());
        QFile::remove(out);
    }
    EXPECT_TRUE(shell.opened.isEmpty());
}

// Yes opens the bitmap; a chart that does not load writes nothing, keeps an
// earlier file and says so.
TEST(SaveAsBitmapForm, OpenOnYesAndFailures)
{
    QTemporaryDir dir;
    ShellOpenDouble shell;
    MessagesDouble messages;
    fixtures::KapHeaderSpec spec;
    spec.name = QStringLiteral("SMALL");
    spec.width = 20;
    spec.height = 10;
    spec.colours = 3;
    // Values run 1, 2, 3, 1 along a row and shift by one per line, inside the three colours
    // declared. Neighbours always differ, so every pixel is coded as a run of its own.
    spec.pixel = [](int x, int y) { return static_cast<std::uint8_t>(1 + (x + y) % 3); };
    const QString kap = fixtures::WriteKapHeader(dir.path(), spec);
    const QString out = dir.filePath(QStringLiteral("SMALL.BMP"));
    {
        TSaveAsBitmapForm form;
        form.Memo1->setPlainText(kap);
        form.Memo2->setPlainText(out);
        messages.QueueAnswer(IDYES);
        form.Button1->click();
        EXPECT_EQ(shell.opened, QStringList{out});
        EXPECT_TRUE(QFile::exists(out));
    }
    struct Case {
        QString chart;
        bool earlier;
    };
    const QString broken = dir.filePath(QStringLiteral("broken.kap"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("VER/3.0\r\nBSB/NA=X,RA=50,50\r\n\x1a", 27);
    }
    // Three ways to fail: no chart file, a file with header text but no raster, and no chart file
    // again with a bitmap already at the target. The last shows that a failed load leaves the
    // target's bytes as they were.
    for (const Case& k : {Case{dir.filePath(QStringLiteral("missing.kap")), false}, Case{broken, false},
                          Case{dir.filePath(QStringLiteral("missing.kap")), true}}) {
        SCOPED_TRACE(k.chart.toStdString());
        const QString target = dir.filePath(QStringLiteral("failed.BMP"));
        // All rounds share one target name, so whatever an earlier round left is cleared before
        // the file that this case wants is put there.
        QFile::remove(target);
        if (k.earlier) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        messages.Clear();
        TSaveAsBitmapForm form;
        form.Memo1->setPlainText(k.chart);
        form.Memo2->setPlainText(target);
        form.show();
        form.Button1->click();
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions().front().text, QStringLiteral("Erro ao salvar bitmap!"));
        EXPECT_TRUE(form.isVisible()) << "open with its paths";
        EXPECT_EQ(form.Memo1->toPlainText(), k.chart);
        EXPECT_EQ(QFile::exists(target), k.earlier);
        if (k.earlier) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("earlier"));
        }
    }
    EXPECT_EQ(shell.opened.size(), 1);
}

// The properties dialog shows the texts of the chart it is made with.
TEST(ChartPropertiesDialog, ShowsTheChartTexts)
{
    SettingsScope keep;
    fixtures::ThreeCharts c;
    Map& beta = c.Chart("beta");
    TMapCfgDlg dialog(nullptr, beta);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades da Carta"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("Título:"));
    EXPECT_EQ(dialog.Label10->text(), QStringLiteral("Datum -> WGS84: "));
    EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("beta"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("1:25000"));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("Mercator"));
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("WGS-84"));
    EXPECT_EQ(dialog.Edit6->text(), QStringLiteral("NOAA"));
    EXPECT_EQ(dialog.Memo2->toPlainText(), QString::fromUtf8(beta.GetFilePath()));
    EXPECT_FALSE(dialog.Memo3->toPlainText().isEmpty());
    EXPECT_FALSE(dialog.Label13->text().isEmpty());
    EXPECT_TRUE(dialog.Label11->text().isEmpty());
    EXPECT_TRUE(dialog.Edit1->isReadOnly());
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), 1);
}

// Editing at a bare point of a raster chart opens the properties of the
// chart behind the view's chart, also through the vector-cell dialogs.
TEST(ChartPropertiesDialog, OpensForTheViewsChart)
{
    fixtures::ThreeCharts c;
    // The request enters at the vector-cell dialogs, which were given the properties dialogs to
    // pass it on to, and has to arrive at the chart this view was made with. The text stays empty
    // if no window opens, which fails the last check.
    MapViewChart held(&c.Chart("gamma"));
    ChartPropertiesDialogs properties(nullptr);
    VectorChartDialogs dialogs(nullptr, &properties);
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TMapCfgDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->Edit5->text();
        dialog->Button1->click();
    });
    dialogs.ShowChartProperties(held);
    EXPECT_EQ(shown, QStringLiteral("gamma"));
}
