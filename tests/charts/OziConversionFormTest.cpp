// The OZI conversion window's rules, and the window driven offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "MessagesDouble.h"
#include "TestSupport.h"
#include "charts/Atlas.h"
#include "charts/Kapgen.h"
#include "charts/OziConversionRules.h"
#include "charts/ui/TOziMap2KapForm.h"
#include "platform/AppDir.h"

namespace {

TEST(OziConversionRules, Scales)
{
    // The defaults let a refused row leave out its scale, which is not compared in that case.
    struct Case {
        const char* text;
        bool ok = false;
        int scale = 0;
    };
    // Blanks around the number are accepted, blanks within it are not. The largest 32-bit value,
    // 2147483647, passes, and one more is refused instead of wrapping to a negative scale. Zero,
    // signs, thousands points, ratios and exponents are refused too.
    const Case cases[] = {
        {"100000", true, 100000}, {" 50000 ", true, 50000}, {"1", true, 1},
        {"2147483647", true, 2147483647},
        {"50.000", false}, {"1:50000", false}, {"", false}, {"0", false}, {"-5", false},
        {"2147483648", false}, {"12345678901", false}, {"50 000", false}, {"5e4", false},
    };
    for (const Case& c : cases) {
        int scale = -1;
        EXPECT_EQ(ParseScaleDenominator(QString::fromLatin1(c.text), scale), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(scale, c.scale) << c.text;
        }
    }
}

TEST(OziConversionRules, FoldersIdsAndTexts)
{
    // The program folder's final slash must not be doubled in the result.
    EXPECT_EQ(OziMapsFolder(QStringLiteral("/opt/velmora/")), QStringLiteral("/opt/velmora/Data/OziMaps"));
    EXPECT_EQ(OziKapPath(QStringLiteral("/a/Data/OziMaps"), QStringLiteral("MAP0001")),
              QStringLiteral("/a/Data/OziMaps/MAP0001_1.kap"));
    // Final slashes, doubled slashes and ".." steps do not count as differences, but letter case
    // does. An empty path equals nothing, not even the root.
    EXPECT_TRUE(SameDirectory(QStringLiteral("/a/Data/OziMaps/"), QStringLiteral("/a/Data/OziMaps")));
    EXPECT_TRUE(SameDirectory(QStringLiteral("/a//Data/x/../OziMaps"), QStringLiteral("/a/Data/OziMaps")));
    EXPECT_FALSE(SameDirectory(QStringLiteral("/a/Data/ozimaps"), QStringLiteral("/a/Data/OziMaps")));
    EXPECT_FALSE(SameDirectory(QString(), QStringLiteral("/")));
    // The id becomes part of a file name, so a dot or blank inside it is fine. Either kind of
    // slash could lead to another folder and is refused, as are the names "." and "..".
    for (const char* id : {"MAP0001", "a b", "X.1"})
        EXPECT_TRUE(IsChartIdFileName(QString::fromLatin1(id))) << id;
    for (const char* id : {"", ".", "..", "../x", "a/b", "a\\b"})
        EXPECT_FALSE(IsChartIdFileName(QString::fromLatin1(id))) << id;

    // The event decides how data is read: as text for a tag, as a pointer to a 32-bit integer for
    // a row, and not at all for the events that pass null.
    struct Status {
        int event;
        const void* data;
        const char* text;
    };
    const std::int32_t row = 17;
    // The row count and the end of the work are recognised events with an empty text, so they wipe
    // the previous status.
    const Status statuses[] = {
        {KapGen::EventTag, "KNP", "KNP"},
        {KapGen::EventRow, &row, "17"},
        {KapGen::EventRowCount, &row, ""},
        {KapGen::EventDone, "IMG", ""},
        {KapGen::EventReadingJpeg, nullptr, "Lendo JPG..."},
        {KapGen::EventConvertingJpeg, nullptr, "Convertendo JPG para BMP..."},
        {KapGen::EventSavingBitmap, nullptr, "Salvando bitmap..."},
        {KapGen::EventReducingColours, nullptr, "Reduzindo cores..."},
    };
    for (const Status& s : statuses) {
        // The preset "old" separates a text that was cleared from one left untouched; the unknown
        // event below must return false and keep it.
        QString text = QStringLiteral("old");
        EXPECT_TRUE(OziStatusText(s.event, s.data, text)) << s.event;
        EXPECT_EQ(text, QString::fromUtf8(s.text)) << s.event;
    }
    QString text = QStringLiteral("old");
    EXPECT_FALSE(OziStatusText(12345, nullptr, text));
    EXPECT_EQ(text, QStringLiteral("old"));
    // the converter's code, then what it means
    EXPECT_EQ(OziErrorMessage(41, "GEN_ERROR_OZIMAP2KAPERRORINVALIDPLL"),
              QStringLiteral("Error #41 - GEN_ERROR_OZIMAP2KAPERRORINVALIDPLL\nO arquivo .MAP não traz os cantos "
                             "da carta (MMPLL) dentro dos limites de latitude e longitude."));
    EXPECT_EQ(OziErrorMessage(46, "GEN_ERROR_OZIMAP2KAPBADSCALE"),
              QStringLiteral("Error #46 - GEN_ERROR_OZIMAP2KAPBADSCALE\nA escala deve ser um número inteiro maior "
                             "que zero, sem pontos (ex.: 50000)."));
    // every code the converter gives says something in Portuguese
    for (int code = 1; code <= KapGen::ErrOziImageTooLarge; ++code) {
        // The message must split into exactly two lines, the code with its name and then the
        // explanation. The loop ends at ErrOziImageTooLarge, so a code numbered above it would not
        // be checked here.
        const QStringList lines = OziErrorMessage(code, "X").split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << code;
        EXPECT_FALSE(lines[1].isEmpty()) << code;
    }
    // a datum or projection that cannot be converted is named
    EXPECT_EQ(OziErrorMessage(43, "GEN_ERROR_OZIMAP2KAPUNKNOWNDATUM", "Pulkovo 1942 (2)"),
              QStringLiteral("Error #43 - GEN_ERROR_OZIMAP2KAPUNKNOWNDATUM\nO datum \"Pulkovo 1942 (2)\" do "
                             "arquivo .MAP não pode ser convertido para WGS-84."));
    EXPECT_EQ(OziErrorMessage(44, "GEN_ERROR_OZIMAP2KAPUNKNOWNPROJECTION", "Polyconic (American)"),
              QStringLiteral("Error #44 - GEN_ERROR_OZIMAP2KAPUNKNOWNPROJECTION\nA projeção \"Polyconic "
                             "(American)\" do arquivo .MAP não pode ser convertida."));
}

// Gives each test its own program folder, map folder, catalogue and message recorder. The program
// folder is a process-wide setting, so it is redirected in SetUp and put back in TearDown.
class OziConversionForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ozi_ = testsupport::DataDir(QStringLiteral("ozi"));
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (ozi_.isEmpty())
            GTEST_SKIP() << "no ozi data";
        previousAppDir_ = AppDir();
        SetAppDir(program_.path());
        // Only the file name is kept, so "02-merc/merc-wgs84" lands in the map folder as
        // merc-wgs84.map and .jpg. The picture must lie beside the .map that names it.
        for (const char* stem : {"02-merc/merc-wgs84", "04-utm/utm11-nad27"}) {
            const QString name = QFileInfo(QLatin1String(stem)).fileName();
            ASSERT_TRUE(QFile::copy(ozi_ + "/" + stem + ".map", maps_.filePath(name + ".map")));
            ASSERT_TRUE(QFile::copy(ozi_ + "/" + stem + ".jpg", maps_.filePath(name + ".jpg")));
        }
    }
    void TearDown() override
    {
        // Empty when SetUp skipped before saving the folder; there is nothing to restore then.
        if (!previousAppDir_.isEmpty())
            SetAppDir(previousAppDir_);
    }
    // Fills in the map path and the scale and presses the convert button. An empty map name leaves
    // the path field blank instead of naming the folder. Id and title are left as they are, so a
    // test sets them beforehand. The callers check results straight after the click, without
    // waiting.
    void Run(TOziMap2KapForm& form, const QString& map, const QString& scale = QStringLiteral("50000"))
    {
        form.Memo1->setPlainText(map.isEmpty() ? QString() : maps_.filePath(map));
        form.Edit3->setText(scale);
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    }
    // Matches the id MAP0001 that a new form offers; a test that types another id gets another
    // file.
    QString Kap() const { return program_.filePath("Data/OziMaps/MAP0001_1.kap"); }

    QString ozi_, previousAppDir_;
    QTemporaryDir program_, maps_;
    // Records the messages shown and returns the queued answers, so no message box waits for a
    // user.
    MessagesDouble messages_;
    Atlas atlas_;
};

TEST_F(OziConversionForm, ConvertsIntoTheProgramFolderAndCataloguesOnce)
{
    TOziMap2KapForm form(atlas_);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Converte .MAP em .KAP"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("MAP0001"));
    EXPECT_TRUE(form.CheckBox1->isChecked());

    // Without a map the form reports this and goes no further: one message, no question about
    // replacing a file.
    Run(form, QString());
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_EQ(messages_.Questions()[0].text, QStringLiteral("Indique o arquivo .map primeiro!"));
    messages_.Clear();

    // The folder is already a catalogue directory, written otherwise.
    atlas_.AddDirectory(program_.path() + "//Data/OziMaps/");
    Run(form, QStringLiteral("merc-wgs84.map"));
    EXPECT_TRUE(messages_.Questions().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(Kap()));
    // Still one directory: the path with the doubled and the final slash was taken for the same
    // folder and not added again.
    EXPECT_EQ(atlas_.DirectoryCount(), 1);
    ASSERT_EQ(atlas_.ChartCount(), 1);
    const int index = 0;
    // No title was typed, so the chart carries the form's own default.
    EXPECT_STREQ(atlas_.GetChart(index)->GetTitle(), "Carta MAP convertida para KAP");
    GeoRegion outline;
    ASSERT_TRUE(atlas_.GetChart(index)->GetOutline(outline));
    double lat = 0, lon = 0;
    ASSERT_TRUE(outline.GetPoint(0, lat, lon));
    EXPECT_NEAR(lat, 0, 0.01); // merc-wgs84 starts at the equator

    // Converted again from another calibration: asked first, then the
    // catalogue lists the new chart, not the first one seen.
    messages_.QueueAnswer(IDYES);
    // The id is unchanged, so this run aims at the same output file and must ask before replacing
    // it.
    Run(form, QStringLiteral("utm11-nad27.map"));
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_EQ(messages_.Questions()[0].text, QStringLiteral("Arquivo MAP0001_1.kap já existe. Substitui?"));
    EXPECT_EQ(messages_.Questions()[0].caption, QStringLiteral("Atenção"));
    EXPECT_EQ(messages_.Questions()[0].buttons, MB_YESNOCANCEL);
    EXPECT_EQ(atlas_.DirectoryCount(), 1);
    ASSERT_EQ(atlas_.ChartCount(), 1);
    // The first corner moves from latitude 0 to 33.9. That shows the catalogue read the replaced
    // file again and did not keep the outline loaded before, which the count of 1 alone could not
    // tell.
    ASSERT_TRUE(atlas_.GetChart(0)->GetOutline(outline));
    ASSERT_TRUE(outline.GetPoint(0, lat, lon));
    EXPECT_NEAR(lat, 33.9, 0.01);
}

TEST_F(OziConversionForm, RefusalsLeaveTheOldChart)
{
    TOziMap2KapForm form(atlas_);
    Run(form, QStringLiteral("merc-wgs84.map"));
    ASSERT_TRUE(QFileInfo::exists(Kap()));
    QFile f(Kap());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole file is kept so that the end of the test can compare it byte by byte with what the
    // refused runs left behind.
    const QByteArray before = f.readAll();
    f.close();

    // A chart put into the folder meanwhile shows only when the catalogue is
    // built again, which a failed conversion does not do.
    ASSERT_EQ(atlas_.ChartCount(), 1);
    // This copy acts as a marker: the folder then holds two files, while the catalogue must go on
    // counting one chart.
    ASSERT_TRUE(QFile::copy(Kap(), program_.filePath("Data/OziMaps/OTHER_1.kap")));

    // No and Cancel both stop after the question, with no error message following it.
    for (int answer : {IDNO, IDCANCEL}) {
        messages_.Clear();
        messages_.QueueAnswer(answer);
        Run(form, QStringLiteral("utm11-nad27.map"));
        EXPECT_EQ(messages_.Questions().size(), 1);
    }
    // Bad scales reach the user as the converter's error.
    for (const char* scale : {"50.000", "1:50000", ""}) {
        messages_.Clear();
        // Yes gets past the question about replacing, so the second message is the converter's
        // refusal of the scale. The old file must survive even though the user agreed to replace
        // it.
        messages_.QueueAnswer(IDYES);
        Run(form, QStringLiteral("utm11-nad27.map"), QString::fromLatin1(scale));
        ASSERT_EQ(messages_.Questions().size(), 2) << scale;
        EXPECT_TRUE(messages_.Questions()[1].text.startsWith(
            QStringLiteral("Error #46 - GEN_ERROR_OZIMAP2KAPBADSCALE\nA escala deve ser")));
        // The button must be usable again after a failure, or the user could not try a second
        // time.
        EXPECT_TRUE(form.Button2->isEnabled());
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(program_.filePath("Data/OziMaps")).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(atlas_.ChartCount(), 1);

    // An id that would leave the folder is no id.
    messages_.Clear();
    form.Edit1->setText(QStringLiteral("../escaped"));
    Run(form, QStringLiteral("utm11-nad27.map"));
    // Only the refusal appears, without a question about replacing, so the id is rejected before
    // any output file is considered.
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_TRUE(messages_.Questions()[0].text.startsWith(QStringLiteral("Error #32 - GEN_ERROR_OZIMAP2KAPNOID\n")));
    // Joined to the output folder, "../escaped" would have led to Data/escaped_1.kap, one level
    // above OziMaps.
    EXPECT_FALSE(QFileInfo::exists(program_.filePath("Data/escaped_1.kap")));
}

// A refused conversion leaves the window open with what the user typed, so
// that he mends the one entry the message named; a success closes it.
TEST_F(OziConversionForm, StaysOpenWithItsEntriesOnAFailure)
{
    // The form is shown here because a dialog never shown would report itself invisible whatever
    // the conversion did.
    TOziMap2KapForm form(atlas_);
    form.show();
    form.Edit2->setText(QStringLiteral("Baía de teste"));
    form.Edit1->setText(QStringLiteral("BAIA1"));
    // No file exists yet for the id BAIA1, so nothing is asked first and the scale error is the
    // only message.
    Run(form, QStringLiteral("merc-wgs84.map"), QStringLiteral("-5"));
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_TRUE(messages_.Questions()[0].text.contains(QStringLiteral("A escala deve ser")));
    EXPECT_TRUE(form.isVisible());
    // 0 is also the result of a dialog not yet finished, so it is checked together with the
    // visibility.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(form.Edit2->text(), QStringLiteral("Baía de teste"));
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("BAIA1"));
    EXPECT_EQ(form.Edit3->text(), QStringLiteral("-5"));
    EXPECT_EQ(form.Memo1->toPlainText(), maps_.filePath(QStringLiteral("merc-wgs84.map")));

    // the picture the .map names is gone
    messages_.Clear();
    ASSERT_TRUE(QFile::remove(maps_.filePath(QStringLiteral("utm11-nad27.jpg"))));
    // Run puts the scale back to 50000, which leaves the missing picture as the only reason to
    // fail.
    Run(form, QStringLiteral("utm11-nad27.map"));
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_TRUE(messages_.Questions()[0].text.startsWith(QStringLiteral("Error #34 - ")));
    EXPECT_TRUE(messages_.Questions()[0].text.contains(QStringLiteral("não foi encontrada")));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Edit1->text(), QStringLiteral("BAIA1"));
    // Neither failed run has added a chart to the catalogue.
    EXPECT_EQ(atlas_.ChartCount(), 0);

    messages_.Clear();
    // The same form succeeds after two failures, still with the id BAIA1, so nothing from the
    // refused runs blocks a later one.
    Run(form, QStringLiteral("merc-wgs84.map"));
    EXPECT_TRUE(messages_.Questions().isEmpty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Compared with the bar's own maximum, so the check holds whatever range the conversion sets.
    EXPECT_EQ(form.ProgressBar1->value(), form.ProgressBar1->maximum());
}

} // namespace
