// The print and image export dialog: its rules as tables, and the dialog
// driven offscreen (enabling, refusal message, print question and printing).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "ChartExportScene.h"
#include "LayerFakes.h"
#include "MessagesDouble.h"
#include "ViewFakes.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "view/ScreenPrintRules.h"
#include "view/ui/TScreenPrintParmDlg.h"

using namespace viewfakes;

namespace {

TEST(ChartExportRules, EnablingFollowsTheArea)
{
    const struct {
        ExportArea area;
        ScreenPrintEnabling expected;
    } cases[] = {
        {ExportArea::Screen, {false, false, true, false, false}},
        {ExportArea::EnlargedScreen, {true, true, true, false, false}},
        {ExportArea::Chart, {false, false, false, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPrintEnablingFor(c.area), c.expected) << int(c.area);
}

TEST(ChartExportRules, EnlargementsAndTheirFactors)
{
    const QStringList items = EnlargementItems();
    ASSERT_EQ(items.size(), 11);
    EXPECT_EQ(items.first(), QStringLiteral("1:1"));
    EXPECT_EQ(items.last(), QStringLiteral("20:1"));
    const struct {
        const char* item;
        int k;
    } cases[] = {{"1:1", 1}, {"3:1", 3}, {"10:1", 10}, {"20:1", 20}, {"", 0}, {":1", 0}, {"99999999999:1", 0}};
    for (const auto& c : cases) {
        const int k = EnlargementOf(QString::fromLatin1(c.item));
        if (c.k == 0)
            EXPECT_TRUE(k == 0 || k > 20) << c.item;
        else
            EXPECT_EQ(k, c.k) << c.item;
    }
}

TEST(ChartExportRules, ThePointDefaultsToTheWindowCentreAndSizesRoundUp)
{
    EXPECT_EQ(ExportPointFor(std::nullopt, ViewRect{0, 0, 801, 601}).X, 400);
    EXPECT_EQ(ExportPointFor(std::nullopt, ViewRect{0, 0, 801, 601}).Y, 300);
    EXPECT_EQ(ExportPointFor(ScreenPoint{5, 7}, ViewRect{0, 0, 801, 601}).X, 5);
    const struct {
        qint64 bytes, kb;
    } sizes[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {220000000, 214844}};
    for (const auto& s : sizes)
        EXPECT_EQ(KilobytesRoundedUp(s.bytes), s.kb) << s.bytes;
    EXPECT_EQ(PrintQuestionText(QStringLiteral("chart.bmp"), 1025),
              QStringLiteral("O arquivo chart.bmp foi gerado com sucesso e tem 2 kbytes. A impressão "
                             "solicitada será realizada pelo Windows. Continua ?"));
}

struct ChartExportDialog : ::testing::Test, FakeScene {
    void SetUp() override
    {
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        ResetObjects();
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        exportcheck::AddExportChart(*this);
    }
    void TearDown() override
    {
        SetAppDir(QString());
        ResetObjects();
    }
    std::unique_ptr<GeoCanvas> ChartView(int width, int height)
    {
        return exportcheck::ExportChartView(*this, width, height);
    }
    QTemporaryDir dir;
    MessagesDouble messages;
};

TEST_F(ChartExportDialog, ControlsFollowTheAreaChosen)
{
    auto view = ChartView(400, 300);
    TScreenPrintParmDlg dlg(nullptr, true, std::nullopt, view.get());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Impressão e geração de arquivo"));
    EXPECT_EQ(dlg.Point().X, 200);
    EXPECT_TRUE(dlg.RadioButton1->isChecked());
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    EXPECT_FALSE(dlg.ComboBox1->isEnabled());
    EXPECT_FALSE(dlg.CheckBox2->isEnabled());
    EXPECT_FALSE(dlg.CheckBox4->isEnabled());
    EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("1:1"));
    dlg.show();
    QTest::mouseClick(dlg.RadioButton2, Qt::LeftButton);
    EXPECT_TRUE(dlg.ComboBox1->isEnabled());
    EXPECT_TRUE(dlg.CheckBox2->isEnabled());
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    QTest::mouseClick(dlg.RadioButton3, Qt::LeftButton);
    EXPECT_FALSE(dlg.CheckBox1->isChecked());
    EXPECT_FALSE(dlg.CheckBox1->isEnabled());
    EXPECT_TRUE(dlg.CheckBox4->isEnabled());
    EXPECT_FALSE(dlg.ComboBox1->isEnabled());
}

TEST_F(ChartExportDialog, ARefusedAreaSaysSoAndClosesWithOne)
{
    auto view = ChartView(1200, 900);
    TScreenPrintParmDlg dlg(nullptr, false, ScreenPoint{10, 10}, view.get());
    dlg.RadioButton2->setChecked(true);
    dlg.RadioButtonClick();
    dlg.ComboBox1->setCurrentText(QStringLiteral("20:1"));
    dlg.Button1Click();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(messages.Questions()[0].text.startsWith(QStringLiteral("Não foi possível imprimir")));
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_TRUE(dlg.Button1->isEnabled());
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.bmp")));
}

TEST_F(ChartExportDialog, PrintingAsksWithTheSizeAndPrintsOnYesOnly)
{
    auto view = ChartView(400, 300);
    const QString pdf = dir.filePath("out.pdf");
    for (int answer : {IDNO, IDYES}) {
        messages.Clear();
        TScreenPrintParmDlg dlg(nullptr, true, std::nullopt, view.get());
        dlg.PrinterSetup = [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        };
        messages.QueueAnswer(answer);
        dlg.Button1Click();
        ASSERT_EQ(messages.Questions().size(), 1);
        const qint64 bytes = QFile(dir.filePath("chart.bmp")).size();
        EXPECT_EQ(messages.Questions()[0].text, PrintQuestionText(QStringLiteral("chart.bmp"), bytes));
        EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("Impressão"));
        EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNOCANCEL);
        EXPECT_EQ(QFile::exists(pdf), answer == IDYES);
    }
}

} // namespace
