// The print and image export dialog: its rules as tables, and the dialog
// driven offscreen (enabling, refusal message, print question and printing).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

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

// Tests the export dialog in two layers. The first tests call the rule functions directly with
// tables of inputs; the later ones build the dialog over a fake chart view, press its buttons and
// look at the widgets, the recorded messages and the files left in a temporary folder. Printing
// runs through a real modal print dialog, answered from a timer because the button handler does
// not return until that dialog closes. The resulting PDF is rendered back to pixels and compared
// with the exported bitmap.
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
        // A k of 0 in the table marks text without a usable factor, such as a missing number or
        // one too big for an int. The function may then give 0 or anything above 20, the largest
        // factor offered, so the test accepts both.
        if (c.k == 0)
            EXPECT_TRUE(k == 0 || k > 20) << c.item;
        else
            EXPECT_EQ(k, c.k) << c.item;
    }
}

TEST(ChartExportRules, ThePointDefaultsToTheWindowCentreAndSizesRoundUp)
{
    // Halves are dropped: 801 by 601 gives the centre 400, 300.
    EXPECT_EQ(ExportPointFor(std::nullopt, ViewRect{0, 0, 801, 601}).X, 400);
    EXPECT_EQ(ExportPointFor(std::nullopt, ViewRect{0, 0, 801, 601}).Y, 300);
    EXPECT_EQ(ExportPointFor(ScreenPoint{5, 7}, ViewRect{0, 0, 801, 601}).X, 5);
    const struct {
        qint64 bytes, kb;
    } sizes[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {220000000, 214844}};
    // Any started kilobyte counts in full: 1025 bytes make 2, and 220000000 / 1024 = 214843.75
    // becomes 214844.
    for (const auto& s : sizes)
        EXPECT_EQ(KilobytesRoundedUp(s.bytes), s.kb) << s.bytes;
    EXPECT_EQ(PrintQuestionText(QStringLiteral("chart.bmp"), 1025),
              QStringLiteral("O arquivo chart.bmp foi gerado com sucesso e tem 2 kbytes. "
                             "Escolha a seguir a impressora ou um arquivo PDF. Continua ?"));
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// recorded messages.
struct ChartExportDialog : ::testing::Test, FakeScene {
    void SetUp() override
    {
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        ResetObjects();
        ASSERT_TRUE(dir.isValid());
        // The export writes chart.bmp into the application folder; pointing that at the temporary
        // folder lets the tests find the file and keeps it out of real data.
        SetAppDir(dir.path());
        exportcheck::AddExportChart(*this);
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the application folder stops naming
        // the temporary one before that is deleted.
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
    // No point was passed, so the middle of the 400 pixel wide view is taken.
    EXPECT_EQ(dlg.Point().X, 200);
    EXPECT_TRUE(dlg.RadioButton1->isChecked());
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    EXPECT_FALSE(dlg.ComboBox1->isEnabled());
    EXPECT_FALSE(dlg.CheckBox2->isEnabled());
    EXPECT_FALSE(dlg.CheckBox4->isEnabled());
    EXPECT_EQ(dlg.ComboBox1->currentText(), QStringLiteral("1:1"));
    dlg.show();
    // on the button's circle: a button the layout stretches past its text
    // takes a click only on its circle and text, as for the user
    const auto onCircle = [](QWidget* button) { return QPoint(8, button->height() / 2); };
    QTest::mouseClick(dlg.RadioButton2, Qt::LeftButton, {}, onCircle(dlg.RadioButton2));
    EXPECT_TRUE(dlg.ComboBox1->isEnabled());
    EXPECT_TRUE(dlg.CheckBox2->isEnabled());
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    QTest::mouseClick(dlg.RadioButton3, Qt::LeftButton, {}, onCircle(dlg.RadioButton3));
    // Choosing the whole chart clears this box as well as disabling it, whereas the enlarged
    // screen left it checked.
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
    // setChecked does not emit clicked, so the handler is called by hand to bring the controls in
    // line with the new choice.
    dlg.RadioButtonClick();
    dlg.ComboBox1->setCurrentText(QStringLiteral("20:1"));
    dlg.Button1Click();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("ERRO"));
    EXPECT_TRUE(messages.Questions()[0].text.startsWith(QStringLiteral("Não foi possível imprimir")));
    // A refusal closes the dialog with the same result as a finished export, so the result alone
    // does not tell a caller which one happened.
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_TRUE(dlg.Button1->isEnabled());
    EXPECT_FALSE(QFile::exists(dir.filePath("chart.bmp")));
}

// Answers the print dialog with step as soon as it shows, for as long as it lives.
class PrintDialogAnswer {
public:
    // The members are initialised before the body runs, so Alive_ already exists when Arm copies
    // it.
    explicit PrintDialogAnswer(std::function<void(QPrintDialog&)> step) : Step_(std::move(step)) { Arm(); }
    // A timer may still be pending here, for instance when no print dialog ever opened; the
    // cleared flag makes it do nothing.
    ~PrintDialogAnswer() { *Alive_ = false; }
    // The pending timer holds this object's address and a copy would share its flag, so destroying
    // one would silence the other.
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;

private:
    void Arm()
    {
        // The lambda holds its own share of the flag, and tests it before touching this, which may
        // be gone by then.
        QTimer::singleShot(0, [this, alive = Alive_] {
            if (!*alive)
                return;
            // The zero timer can fire before the print dialog is up, so it arms itself again until
            // one is the active modal widget. Once Step_ has run it is not armed again.
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
                Step_(*dialog);
            else
                Arm();
        });
    }
    std::function<void(QPrintDialog&)> Step_;
    std::shared_ptr<bool> Alive_ = std::make_shared<bool>(true);
};

// The print dialog's own "print to file" entry, with the file it proposes
// (on a machine without printers the only entry).
QString ChoosePdfEntry(QPrintDialog& dialog)
{
    // These are object names inside Qt's own print dialog. Where they are not found, the empty
    // string returned makes no choice in the dialog.
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !file)
        return QString();
    // The file entry is the last in the list, after any printers; the name is read only once it is
    // selected.
    printers->setCurrentIndex(printers->count() - 1);
    return file->text();
}

// The program's output, none when it fails.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // and a run over 60 seconds both give no value. The exit code means something only after a
    // normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The area must not be empty, since its pixel count is the divisor, and must lie inside the image.
// QRect's bottom and right are the last row and column, hence the inclusive loops.
QColor MeanColour(const QImage& image, const QRect& area)
{
    double r = 0, g = 0, b = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    const double n = double(area.width()) * area.height();
    // Adding 0.5 rounds to nearest: a mean of 99.5 gives 100.
    return QColor(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
}

TEST_F(ChartExportDialog, PrintingAsksWithTheSizeAndPrintsOnYesOnly)
{
    auto view = ChartView(400, 300);
    const QString pdf = dir.filePath("chart.pdf");
    for (int answer : {IDNO, IDYES}) {
        // Without this the second round would still hold the first round's question and the count
        // of one would fail.
        messages.Clear();
        TScreenPrintParmDlg dlg(nullptr, true, std::nullopt, view.get());
        bool asked = false;
        // Must be armed before Button1Click, which blocks while the print dialog is open. In the
        // IDNO round it never finds one, so asked stays false.
        const PrintDialogAnswer cancel([&](QPrintDialog& dialog) {
            asked = true;
            dialog.reject();
        });
        messages.QueueAnswer(answer);
        dlg.Button1Click();
        ASSERT_EQ(messages.Questions().size(), 1);
        // The expected text is built from the file's real size, so the question must report what
        // was written.
        const qint64 bytes = QFile(dir.filePath("chart.bmp")).size();
        EXPECT_EQ(messages.Questions()[0].text, PrintQuestionText(QStringLiteral("chart.bmp"), bytes));
        EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("Impressão"));
        EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNOCANCEL);
        EXPECT_EQ(asked, answer == IDYES) << "the print dialog follows a yes only";
        EXPECT_FALSE(QFile::exists(pdf)) << "a cancelled print dialog prints nothing";
        EXPECT_EQ(dlg.result(), 1);
    }
}

TEST_F(ChartExportDialog, ThePrintDialogSavesThePictureAsAPdfWithoutAPrinter)
{
    auto view = ChartView(400, 300);
    const QString pdf = dir.filePath("chart.pdf");
    TScreenPrintParmDlg dlg(nullptr, true, std::nullopt, view.get());
    QString proposed;
    const PrintDialogAnswer save([&](QPrintDialog& dialog) {
        proposed = ChoosePdfEntry(dialog);
        // With printers installed the proposed name is not relied on, so the path is typed in;
        // without them the proposal itself is under test.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            dialog.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(pdf);
        dialog.accept();
    });
    messages.QueueAnswer(IDYES);
    dlg.Button1Click();
    // An error message would be recorded as a second question.
    ASSERT_EQ(messages.Questions().size(), 1) << "no error after the question";
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(proposed, pdf) << "the PDF beside the picture is proposed";
    }
    ASSERT_TRUE(QFile::exists(pdf));

    // read back by poppler: one landscape page holding the picture, scaled
    const std::optional<QString> read = RunTool(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(read) << "pdfinfo";
    const QString& info = *read;
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "landscape for a wide picture";

    const QString stem = dir.filePath("page");
    // 50 dots per inch is enough for shape and mean colour and keeps the pixel loop short. With
    // -singlefile no page number is added, so the output is exactly page.png.
    ASSERT_TRUE(RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), pdf, stem}))
        << "pdftoppm";
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // Grows into the bounding box of all pixels that are not pure white; a null rectangle united
    // with a pixel gives that pixel.
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty()) << "the page is blank";
    // The tolerance leaves room for whole-pixel rounding: 400 by 300 is 1.333, and a box of 500 by
    // 374 would give 1.337.
    EXPECT_NEAR(double(ink.width()) / ink.height(), 400.0 / 300.0, 0.03) << "the picture keeps its shape";
    EXPECT_GT(ink.width(), page.width() * 3 / 4) << "the picture fills the page";

    const QImage bmp(dir.filePath("chart.bmp"));
    ASSERT_FALSE(bmp.isNull());
    // Two pixels are trimmed from each side because scaling can blend the picture's border with
    // the white page.
    const QColor printed = MeanColour(page, ink.adjusted(2, 2, -2, -2));
    const QColor exported = MeanColour(bmp, bmp.rect());
    // Scaling changes single pixels but hardly the average, so means are compared, within 6 of 255
    // levels per channel.
    EXPECT_NEAR(printed.red(), exported.red(), 6);
    EXPECT_NEAR(printed.green(), exported.green(), 6);
    EXPECT_NEAR(printed.blue(), exported.blue(), 6);
}

} // namespace
