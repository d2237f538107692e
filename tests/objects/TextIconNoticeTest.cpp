// The text, icon and notice dialogs: their rules, and the dialogs driven
// through their controls offscreen.
#include "config/ui/MaskedEdit.h"
#include "geo/CoordinateDisplay.h"
#include "objects/Anota.h"
#include "objects/Anotacfg.h"
#include "objects/Icone.h"
#include "objects/Iconecfg.h"
#include "objects/Notice.h"
#include "objects/Noticecfg.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/TAnotaCfgDlg.h"
#include "objects/ui/TIconeCfgDlg.h"
#include "objects/ui/TEstimatedPositionsListDlg.h"
#include "objects/ui/TIconesListDlg.h"
#include "objects/ui/TNoticeCfgDlg.h"
#include "objects/ui/TTextsListDlg.h"
#include "objects/Estimatedposition.h"
#include "objects/Iconeslist.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"
#include "platform/AppDir.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "objects/ObjectFiles.h"
#include "platform/Numbers.h"

#include "GridEditing.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "WaypointSettings.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The tests check the text, icon and notice dialogs in two ways: the rule functions are called
// directly with tables of typed texts, and the dialogs are built on real objects and worked
// through their buttons, masks and grids. Message boxes are answered by MessagesDouble from a
// queue, and file, font and print choosers are replaced by lambdas, so no test waits for a user.
// Settings, the program folder and the object lists are global, so fixtures and helper classes set
// them up and put them back. Later tests cover the list dialogs over a GeoCanvas and notice saves
// killed halfway.
bool SameBits(double a, double b)
{
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A program folder whose working settings name a data folder with a symbol
// library, put back when the test ends.
class DataFolder
{
public:
    // Everything is written before SetAppDir names the folder, so code that looks up the settings
    // finds the ini file and the symbol library complete.
    DataFolder()
    {
        data = dir.filePath(QStringLiteral("dados"));
        QDir().mkpath(data + QStringLiteral("/SYMBOLS/Boias"));
        QDir().mkpath(data + QStringLiteral("/SYMBOLS/Faroes"));
        QDir().mkpath(data + QStringLiteral("/Content"));
        WriteBytes(dir.filePath(QStringLiteral("redov.ini")), "[Directories]\r\nData=" + data.toUtf8() + "\r\n");
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // "b" is saved before "a", so a list that shows "a" first has been sorted and does not
        // merely follow the order of creation.
        for (const char* name : {"Boias/b.bmp", "Boias/a.bmp", "Faroes/f.bmp"})
            picture.save(data + QStringLiteral("/SYMBOLS/") + QLatin1String(name), "BMP");
        // The information file shares its base name with the picture b.bmp. Its title and path are
        // what the icon dialog must suggest once that picture is picked.
        WriteBytes(data + QStringLiteral("/SYMBOLS/Boias/b.inf"),
                   "[IconInfo]\r\nTitle=Boia B\r\nPath=c:\\docs\\b.txt\r\n");
        SetAppDir(dir.path());
    }
    // The destructor's body runs before the members are destroyed, so the program folder is unset
    // while the temporary directory still exists.
    ~DataFolder() { SetAppDir(QString()); }

    QTemporaryDir dir;
    QString data;
};

// gtest builds a new fixture for each test and constructs its members before SetUp, so the units
// are applied after `settings` has been created.
class TextIconNotice : public ::testing::Test
{
protected:
    void SetUp() override { UseWaypointTestUnits(); }

    DefaultObjectSettings settings;
    MessagesDouble messages;
};

} // namespace

// Angles run from -360 to 360 and zooms from 1 to 1000. The degree sign is accepted by the angle
// alone and the percent sign by the zoom alone, while a bare number such as 1 suits both; 361 is
// too large for an angle but a valid zoom.
TEST(TypedFields, AngleAndZoomReadWhole)
{
    struct Case {
        const char* text;
        bool angleOk;
        int angle;
        bool zoomOk;
        int zoom;
    };
    // The last text is larger than a 64-bit integer can hold and has to be refused, not wrapped
    // round into the range.
    const Case cases[] = {
        {"45 °", true, 45, false, 0},   {"45°", true, 45, false, 0},     {"  -30 ", true, -30, false, 0},
        {"150 %", false, 0, true, 150}, {"150%", false, 0, true, 150},   {"1", true, 1, true, 1},
        {"360", true, 360, true, 360},  {"361", false, 0, true, 361},    {"1000 %", false, 0, true, 1000},
        {"0 %", false, 0, false, 0},    {"1001 %", false, 0, false, 0},  {"-30 %", false, 0, false, 0},
        {"°", false, 0, false, 0},      {"", false, 0, false, 0},        {"+12x", false, 0, false, 0},
        {"5x", false, 0, false, 0},     {"1,5", false, 0, false, 0},     {"99999999999999999999", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        // -7 is expected by no row, so finding it after a refusal proves that the output was left
        // alone. A caller can keep its earlier value when the function returns false.
        int angle = -7, zoom = -7;
        EXPECT_EQ(TypedAnotaAngle(QString::fromUtf8(c.text), angle), c.angleOk) << c.text;
        EXPECT_EQ(angle, c.angleOk ? c.angle : -7) << c.text;
        EXPECT_EQ(TypedIconZoom(QString::fromUtf8(c.text), zoom), c.zoomOk) << c.text;
        EXPECT_EQ(zoom, c.zoomOk ? c.zoom : -7) << c.text;
    }
    AnotaCfgFields text;
    // The words themselves are acceptable, so any refusal below comes from the angle. Text that is
    // no number is quoted as typed, whereas a number out of range is named with its limits.
    text.text = QStringLiteral("Pedra");
    for (const auto& [angle, why] : {
             std::pair<const char*, const char*>{"30 °", ""},
             {"5x", "Ângulo: \"5x\" não é um número (vírgula ou ponto como separador decimal)."},
             {"400 °", "Ângulo: 400 ° fora da faixa de -360 a 360."},
         }) {
        text.angle = QString::fromUtf8(angle);
        EXPECT_EQ(AnotaCfgRefusal(text), QString::fromUtf8(why)) << angle;
    }
}

TEST(TypedFields, TextsTheFilesCanHold)
{
    // Windows-1252 is wider than Latin-1: it has the euro and per mille signs, but neither ≈ nor
    // the flag. An empty text fits.
    const std::pair<const char*, bool> cases[] = {
        {"Pedra a 2 m", true}, {"Ilha São João € ‰", true}, {"Pedra ≈ 2 m", false}, {"Boia 🚩", false}, {"", true}};
    for (const auto& [text, fits] : cases)
        EXPECT_EQ(FitsCp1252(QString::fromUtf8(text)), fits) << text;
    AnotaCfgFields text;
    text.text = QStringLiteral("Pedra ≈ 2 m");
    EXPECT_FALSE(AnotaCfgRefusal(text).isEmpty());
    IconeCfgFields icon;
    // Zoom and position are filled with good values so that the content path alone decides the
    // answer.
    icon.zoom = QStringLiteral("100 %");
    icon.latitude = QStringLiteral("2255000S");
    icon.longitude = QStringLiteral("04310000W");
    icon.contentPath = QStringLiteral("/home/u/≈.pdf");
    // The first argument holds the fields as they were, the second as they are now. Against empty
    // fields each filled one counts as changed and is checked.
    EXPECT_FALSE(IconeCfgRefusal(IconeCfgFields(), icon).isEmpty());
    icon.contentPath = QStringLiteral("/home/u/ação.pdf");
    EXPECT_TRUE(IconeCfgRefusal(IconeCfgFields(), icon).isEmpty());
}

// The icon's zoom and position are read whole on OK: letters, a zoom out of
// range or a latitude past the pole are named, never taken as 1 % or 89°54'.
TEST(TypedFields, IconZoomAndPositionAreReadWhole)
{
    DefaultObjectSettings settings;
    struct Case {
        const char* zoom;
        const char* latitude;
        const char* longitude;
        const char* why;
    };
    // Positions are written as the mask holds them, without signs between the parts: 2255000S is
    // 22°55.000' S and 04310000W is 043°10.000' W. 2275000S fails on 75 minutes, 18030000W on
    // being half a degree past 180, while exactly 180 is accepted.
    const Case cases[] = {
        {"100 %", "2255000S", "04310000W", ""},
        {"250", "0000000N", "18000000E", ""},
        {"abc", "2255000S", "04310000W", "Zoom: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {"1,5 %", "2255000S", "04310000W", "Zoom: \"1,5 %\" não é um número (vírgula ou ponto como separador decimal)."},
        {"5000 %", "2255000S", "04310000W", "Zoom: 5000 % fora da faixa de 1 a 1000."},
        {"0", "2255000S", "04310000W", "Zoom: 0 fora da faixa de 1 a 1000."},
        {"100 %", "9100000N", "04310000W", "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
        {"100 %", "2275000S", "04310000W", "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
        {"100 %", "2255000S", "18030000W", "Longitude inválida: de 0 a 180 graus, minutos abaixo de 60, E ou W."},
    };
    for (const Case& c : cases) {
        IconeCfgFields icon;
        icon.zoom = QString::fromUtf8(c.zoom);
        icon.latitude = QString::fromUtf8(c.latitude);
        icon.longitude = QString::fromUtf8(c.longitude);
        EXPECT_EQ(IconeCfgRefusal(IconeCfgFields(), icon), QString::fromUtf8(c.why)) << c.zoom << " " << c.latitude;
        // With the same fields on both sides even "abc" draws no refusal: a field is judged only
        // when it was changed.
        EXPECT_EQ(IconeCfgRefusal(icon, icon), QString()) << "untouched fields are not read again";
    }
}

// OK with untouched masks leaves the position bit for bit, in every format;
// an edited mask moves it.
TEST_F(TextIconNotice, UntouchedPositionMasksKeepEveryBit)
{
    for (int format = 0; format < 2; ++format)
        for (int decimals : {0, 3}) {
            Settings.CoordinateFormat = format;
            Settings.CoordinatesDecPlaces = decimals;
            // The masks are built from Settings, so this has to follow each change of format or
            // decimals and come before the dialog is created.
            BuildEditMasks(Settings);
            // These values carry more digits than a mask can show. 0.91234567891° is 54.7407407
            // minutes, so reading three decimals back would move the point; the dialog must keep
            // the original number unless the mask was edited.
            const double lat0 = -22.91234567891, lon0 = -43.15432198765;
            Anota text(QStringLiteral("Pedra"), lat0, lon0);
            TAnotaCfgDlg textDialog(nullptr, &text);
            // Button2 is OK in both dialogs, and clicking it directly leaves the masks as they
            // were filled.
            textDialog.Button2->click();
            EXPECT_EQ(textDialog.result(), QDialog::Accepted);
            double lat = 0, lon = 0;
            text.GetPoint(0, lat, lon);
            EXPECT_TRUE(SameBits(lat, lat0) && SameBits(lon, lon0)) << format << " " << decimals;

            Icone icon(lat0, lon0);
            TIconeCfgDlg iconDialog(nullptr, &icon);
            iconDialog.Button2->click();
            icon.GetPoint(0, lat, lon);
            EXPECT_TRUE(SameBits(lat, lat0) && SameBits(lon, lon0)) << format << " " << decimals;
        }
    Settings.CoordinateFormat = 0;
    Settings.CoordinatesDecPlaces = 3;
    BuildEditMasks(Settings);
    Anota text(QStringLiteral("Pedra"), -22.91234567891, -43.15432198765);
    TAnotaCfgDlg dialog(nullptr, &text);
    // Typing has to start at the first digit, since a mask is overwritten from the cursor onwards.
    dialog.MaskEdit1->setCursorPosition(0);
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("2215500"));
    dialog.Button2->click();
    double lat = 0, lon = 0;
    text.GetPoint(0, lat, lon);
    // The seven digits read 22°15.500', and the S already in the mask still makes the latitude
    // negative: -(22 + 15.5/60) = -22.258333.
    EXPECT_NEAR(lat, -(22 + 15.5 / 60), 1e-12);
    // Each mask is judged by itself: editing the latitude must not cause the longitude to be read
    // back from its rounded text.
    EXPECT_TRUE(SameBits(lon, -43.15432198765)) << "the untouched longitude keeps its bits";
}

TEST_F(TextIconNotice, TextDialogCouplings)
{
    Anota text(QString(), -23.0, -43.0);
    TAnotaCfgDlg dialog(nullptr, &text);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades do Texto"));
    EXPECT_FALSE(dialog.Button2->isEnabled()) << "a new text starts without words";
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    // Keys are sent one by one, so the edit's filter sees each character and drops the slash, the
    // question mark and the asterisk while the letters pass.
    QTest::keyClicks(dialog.Edit1, QStringLiteral("P/e?d*ra"));
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("Pedra"));
    EXPECT_TRUE(dialog.Button2->isEnabled());
    dialog.Edit2->setText(QStringLiteral("45 °"));
    dialog.CheckBox3->setChecked(true);
    dialog.RadioButton3->setChecked(true);
    // The lambda stands for the font dialog; returning true means the user accepted. Style 1 | 2
    // is the 3 expected from the text after OK.
    dialog.ChooseFont = [](AnotaFont& font) {
        font.height = 22;
        font.style = 1 | 2;
        font.colour = 0x00ff00;
        return true;
    };
    dialog.Button1->click();
    // The dialog holds the words, angle and font by itself and writes them to the text only on OK,
    // so leaving it another way has nothing to undo.
    EXPECT_EQ(text.GetName(), QString()) << "nothing before OK";
    dialog.Button2->click();
    EXPECT_EQ(text.GetName(), QStringLiteral("Pedra"));
    EXPECT_EQ(text.GetAngle(), 45);
    EXPECT_TRUE(text.HasEtiquette());
    EXPECT_EQ(text.GetAlignment(), 3);
    EXPECT_EQ(text.fontHeight, 22) << "pixels as chosen, never rounded to points";
    // The chosen height goes into the settings as well as into the text.
    EXPECT_EQ(Settings.FontHeight, 22);
    EXPECT_EQ(text.style, 3);
    EXPECT_EQ(text.colour, 0x00ff00u);

    // a text the file cannot hold is refused and the dialog stays open
    Anota other(QStringLiteral("Pedra"), -23.0, -43.0);
    TAnotaCfgDlg refusing(nullptr, &other);
    refusing.Edit1->setText(QStringLiteral("Pedra ≈ 2 m"));
    refusing.Button2->click();
    // QDialog's result stays 0 until the dialog is finished, so 0 together with one message means
    // that OK was refused.
    EXPECT_EQ(refusing.result(), 0);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(other.GetName(), QStringLiteral("Pedra"));
}

TEST_F(TextIconNotice, IconKeepsAPictureTheLibraryDoesNotList)
{
    DataFolder folder;
    const QString inLibrary = folder.data + QStringLiteral("/SYMBOLS/Boias/b.bmp");
    struct Case {
        QString own;
        int category;   // ListBox1 row shown
        int picture;    // ListBox2 row selected, -1 none
    };
    // Categories and pictures are sorted, so Boias is row 0 and Faroes row 1, and b.bmp is row 1
    // after a.bmp. A path is matched by its category and file name, whatever the root, separators
    // or case. One that matches nothing shows the first category with no picture selected.
    const Case cases[] = {
        {inLibrary, 0, 1},
        {QStringLiteral("C:\\Nav\\Dados\\SYMBOLS\\BOIAS\\B.BMP"), 0, 1}, // another system's path, any case
        {QStringLiteral("/srv/moved/SYMBOLS/Faroes/f.bmp"), 1, 0},        // a moved library
        {QStringLiteral("/home/u/pictures/boat.bmp"), 0, -1},             // outside any library
        {QString(), 0, -1},
    };
    for (const Case& c : cases) {
        Icone icon(-23.0, -43.0);
        icon.SetBitmapPath(c.own);
        TIconeCfgDlg dialog(nullptr, &icon);
        EXPECT_EQ(dialog.ListBox1->currentRow(), c.category) << c.own.toStdString();
        EXPECT_EQ(dialog.ListBox2->currentRow(), c.picture) << c.own.toStdString();
        dialog.Button2->click();
        // The path must come back exactly as it was, even for another system's spelling that was
        // matched to a listed picture; rewriting it on OK would alter icons the user only looked
        // at.
        EXPECT_EQ(icon.GetBitmapPath(), c.own) << "untouched lists keep the picture";
    }
    // another category without a pick removes the picture; a pick takes it
    Icone icon(-23.0, -43.0);
    icon.SetBitmapPath(QStringLiteral("/home/u/pictures/boat.bmp"));
    {
        TIconeCfgDlg dialog(nullptr, &icon);
        dialog.ListBox1->setCurrentRow(1);
        // Setting the row from code is not a click, so the click handler is called by hand. It is
        // what marks the category as chosen by the user.
        dialog.ListBox1Click();
        dialog.Button2->click();
        // The icon had a picture outside the library. Choosing a category and no picture counts as
        // a choice, so the old path is dropped and not kept as with untouched lists.
        EXPECT_EQ(icon.GetBitmapPath(), QString());
    }
    TIconeCfgDlg dialog(nullptr, &icon);
    ASSERT_EQ(dialog.Pictures().size(), 2);
    EXPECT_EQ(dialog.ListBox2->item(0)->text(), QStringLiteral("a")) << "pictures sorted";
    dialog.ListBox2->setCurrentRow(1);
    dialog.ListBox2Click();
    // Picking b.bmp brings in the title and path that DataFolder wrote to b.inf; a title still
    // empty is filled this way.
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("Boia B")) << "the information file's suggestions";
    EXPECT_EQ(dialog.Memo2->toPlainText(), QStringLiteral("c:\\docs\\b.txt"));
    dialog.Edit1->setText(QStringLiteral("250 %"));
    dialog.Button2->click();
    EXPECT_EQ(icon.GetBitmapPath(), inLibrary);
    EXPECT_EQ(icon.GetName(), QStringLiteral("Boia B"));
    EXPECT_EQ(icon.GetZoomPercent(), 250);
    // The icon keeps whole percent and the settings a factor, so 250 % is stored as 2.5.
    EXPECT_DOUBLE_EQ(Settings.IcnSymbolZoom, 2.5);
}

namespace {

// A program folder with the icon pictures the program ships, installed as the
// build and the run command install them (Data/SYMBOLS), and the working
// settings naming Data as the start writes them.
class ShippedSymbols
{
public:
    // The pictures are copied so that the dialogs read them through the settings, as they would in
    // an installed program, and the source tree is not touched.
    ShippedSymbols()
    {
        const QString data = dir.filePath(QStringLiteral("Data"));
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path below the source folder is kept, so a file in Náutico lands in
            // Data/SYMBOLS/Náutico and its folder remains the category name.
            const QString to = data + QStringLiteral("/SYMBOLS/") + QDir(source).relativeFilePath(from);
            // QFile::copy does not create folders, so the category's folder has to be made before
            // its first file.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
        WriteBytes(dir.filePath(QStringLiteral("redov.ini")), "[Directories]\r\nData=" + data.toUtf8() + "\r\n");
        SetAppDir(dir.path());
    }
    ~ShippedSymbols() { SetAppDir(QString()); }

    // The members get their values before the constructor's body runs, which is why it can already
    // use both `source` and `dir`.
    const QString source = QStringLiteral(VELMORA_SOURCE_DIR "/resources/symbols");
    QTemporaryDir dir;
};

} // namespace

// The icon dialog lists every category and picture shipped, and a picture
// chosen gives the icon its file and its suggested title.
TEST_F(TextIconNotice, IconDialogListsTheShippedPictures)
{
    ShippedSymbols shipped;
    // The expected names come from the source tree while the dialog reads the installed copy, so a
    // category lost in the copy or in the dialog shows up as a difference.
    const QStringList categories = QDir(shipped.source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_GE(categories.size(), 2);
    Icone icon(-23.0, -43.0);
    TIconeCfgDlg dialog(nullptr, &icon);
    ASSERT_EQ(dialog.ListBox1->count(), categories.size());
    for (int c = 0; c < categories.size(); ++c) {
        SCOPED_TRACE(categories[c].toStdString());
        EXPECT_EQ(dialog.ListBox1->item(c)->text(), categories[c]);
        dialog.ListBox1->setCurrentRow(c);
        dialog.ListBox1Click();
        const QStringList pictures =
            QDir(shipped.source + u'/' + categories[c]).entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
        // Without this check a category with no pictures would agree with an empty list and pass
        // unnoticed.
        ASSERT_FALSE(pictures.isEmpty());
        ASSERT_EQ(dialog.ListBox2->count(), pictures.size());
        for (int p = 0; p < pictures.size(); ++p) {
            EXPECT_EQ(dialog.ListBox2->item(p)->text(), QFileInfo(pictures[p]).completeBaseName());
            EXPECT_FALSE(dialog.ListBox2->item(p)->icon().isNull()) << "each picture is drawn in the list";
        }
    }
    const QList<QListWidgetItem*> nautical = dialog.ListBox1->findItems(QStringLiteral("Náutico"), Qt::MatchExactly);
    // The list is indexed below, so exactly one match is required first; the same goes for the
    // anchor.
    ASSERT_EQ(nautical.size(), 1);
    dialog.ListBox1->setCurrentItem(nautical[0]);
    dialog.ListBox1Click();
    const QList<QListWidgetItem*> anchor = dialog.ListBox2->findItems(QStringLiteral("ancora"), Qt::MatchExactly);
    ASSERT_EQ(anchor.size(), 1);
    dialog.ListBox2->setCurrentItem(anchor[0]);
    dialog.ListBox2Click();
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("Âncora")) << "the title read from Windows-1252";
    dialog.Button2->click();
    // Only the end of the path is compared, since the beginning is a temporary directory with a
    // new name on each run.
    EXPECT_TRUE(icon.GetBitmapPath().endsWith(QStringLiteral("/SYMBOLS/Náutico/ancora.bmp")));
    EXPECT_EQ(icon.GetName(), QStringLiteral("Âncora"));
}

// Every shipped picture drawn as the chart draws an icon, over two grounds:
// where its mask is clear the ground shows, elsewhere the picture covers both
// alike, and it shows some colour of its own.
TEST_F(TextIconNotice, ShippedIconsDrawOverTheChartThroughTheirMasks)
{
    ShippedSymbols shipped;
    QDirIterator it(shipped.dir.filePath(QStringLiteral("Data/SYMBOLS")), {QStringLiteral("*.bmp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    int drawn = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        // The format is given outright, so loading the mask does not depend on its file extension.
        const QImage mask(IconMaskPath(path), "BMP");
        ASSERT_FALSE(mask.isNull()) << "every picture has its mask";
        ASSERT_EQ(mask.size(), QImage(path, "BMP").size());
        std::array<QImage, 2> grounds;
        // Two different grounds tell covered pixels from clear ones: a pixel the picture covers is
        // the same over both, and one that lets the ground through differs.
        const std::array<QRgb, 2> colours {qRgb(181, 213, 234), qRgb(200, 230, 180)};
        for (std::size_t g = 0; g < 2; ++g) {
            grounds[g] = QImage(64, 64, QImage::Format_RGB32);
            grounds[g].fill(colours[g]);
            DeviceContext dc(&grounds[g]);
            Icone icon(0, 0);
            icon.SetBitmapPath(path);
            icon.SetZoomPercent(100);
            EXPECT_TRUE(icon.DrawSymbol(dc, 32, 32, 0, 0, 63, 63, 0, 0));
        }
        // The symbol is drawn centred on 32, 32, so its top left corner lies half its size before
        // that. A mask of 32 by 32 pixels would begin at 16, 16.
        const QPoint corner(32 - mask.width() / 2, 32 - mask.height() / 2);
        int covered = 0, coloured = 0;
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                const QPoint at = corner + QPoint(x, y);
                // Light mask pixels are the clear ones. There the ground must keep its colour
                // exactly, and the pixel is left out of the counts below.
                if (qGray(mask.pixel(x, y)) > 128) {
                    EXPECT_EQ(grounds[0].pixel(at), colours[0]) << x << "," << y;
                    continue;
                }
                ++covered;
                EXPECT_EQ(grounds[0].pixel(at), grounds[1].pixel(at)) << x << "," << y;
                // The comparison adds 1 for a covered pixel that differs from the ground, so a
                // picture painted wholly in the ground's colour would not count as visible.
                coloured += grounds[0].pixel(at) != colours[0];
            }
        // The pixel checks alone would pass for a mask that is clear throughout; the two minimum
        // counts make sure there was something to check.
        EXPECT_GT(covered, 40);
        EXPECT_GT(coloured, 40);
        EXPECT_EQ(grounds[0].pixel(0, 0), colours[0]) << "nothing drawn outside the picture";
        ++drawn;
    }
    // If the folder were empty the loop would not run and nothing would fail, so a minimum number
    // of pictures is demanded.
    EXPECT_GE(drawn, 6);
}

// A zoom of no use is named and changes nothing: never a silent 1 %.
TEST_F(TextIconNotice, IconZoomNeverZeroNorOverflowing)
{
    // This local double hides the fixture's member of the same name, so the counts below are its
    // own.
    MessagesDouble messages;
    // The texts cover zero, the smallest 32-bit integer, a letter and the first value above the
    // limit.
    for (const char* typed : {"0 %", "-2147483648 %", "x", "1001"}) {
        Icone icon(-23.0, -43.0);
        icon.SetZoomPercent(150);
        const double settingsZoom = Settings.IcnSymbolZoom;
        TIconeCfgDlg dialog(nullptr, &icon);
        // The dialog is shown so that isVisible can tell whether the refused OK left it open; one
        // that was never shown would be invisible anyway.
        dialog.show();
        dialog.Edit1->setText(QString::fromUtf8(typed));
        // Messages are cleared in each round, so a size of 1 means this click raised exactly one.
        messages.Clear();
        dialog.Button2->click();
        EXPECT_EQ(icon.GetZoomPercent(), 150) << typed;
        EXPECT_EQ(Settings.IcnSymbolZoom, settingsZoom) << typed;
        EXPECT_TRUE(dialog.isVisible()) << typed;
        ASSERT_EQ(messages.Questions().size(), 1) << typed;
        EXPECT_TRUE(messages.Questions()[0].text.startsWith(QStringLiteral("Zoom: "))) << typed;
    }
}

TEST_F(TextIconNotice, NoticeGridDistanceBeforeBearingAndAreaClosingLeg)
{
    EXPECT_EQ(NoticeGridHeaders(), (QStringList{"NumPt", "Latitude", "Longitude", "DTG próx.", "BRG próx."}));
    // The first leg runs due east and the second due north, so their bearings are known without
    // calculation: 090° and 000°.
    const std::vector<GeoPoint> square = {{-23.0, -43.0}, {-23.0, -42.9}, {-22.9, -42.9}};
    const std::vector<QStringList> open = NoticeGridRows(square, false);
    ASSERT_EQ(open.size(), 3u);
    EXPECT_TRUE(open[0][NoticeColumnDistance].endsWith(QStringLiteral(" M")));
    EXPECT_EQ(open[0][NoticeColumnBearing], QStringLiteral("090° T"));
    EXPECT_EQ(open[1][NoticeColumnBearing], QStringLiteral("000° T"));
    // Each row describes the leg to the next point. The last point of an open line has none and
    // shows a dash in both columns.
    EXPECT_EQ(open[2][NoticeColumnDistance], QStringLiteral("-"));
    EXPECT_EQ(open[2][NoticeColumnBearing], QStringLiteral("-"));
    const std::vector<QStringList> area = NoticeGridRows(square, true);
    // For an area the last point leads back to the first, so its row gets a distance in place of
    // the dash.
    EXPECT_NE(area[2][NoticeColumnDistance], QStringLiteral("-"));
    double leg = square[2].RhumbDistance(square[0]);
    double openTotal = square[0].RhumbDistance(square[1]) + square[1].RhumbDistance(square[2]);
    EXPECT_EQ(NoticeTotalText(square, false), DisplayDecimalText(openTotal, 3) + QStringLiteral(" M"));
    // The same closing leg is part of an area's total: two sides for the open line, all three for
    // the triangle.
    EXPECT_EQ(NoticeTotalText(square, true), DisplayDecimalText(openTotal + leg, 3) + QStringLiteral(" M"));
    const std::vector<GeoPoint> one = {{-23.0, -43.0}};
    EXPECT_EQ(NoticeGridRows(one, false)[0][NoticeColumnDistance], QStringLiteral("-"));
    // With a single point there is no leg, yet the total is written as zero with its unit and not
    // as a dash.
    EXPECT_EQ(NoticeTotalText(one, false), DisplayDecimalPoint(QStringLiteral("0.000 M")));
}

TEST(NoticePoints, InsertAndRemoveWithinWhatTheTypeNeeds)
{
    // Rows count from 1 in these functions and 0 means that none is selected, while the vector is
    // indexed from 0.
    std::vector<GeoPoint> points = {{-23.0, -43.0}, {-23.1, -43.1}, {-23.2, -43.2}};
    // The new point goes right after the given row and the function returns the row it now
    // occupies, here 4, so the caller can select it.
    EXPECT_EQ(InsertNoticePoint(points, 3), 4);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[3].Lat.Degrees(), -23.2) << "a copy of the selected point after it";
    // With no row selected there is nothing to copy, so a point at 0, 0 is placed at the front and
    // becomes row 1.
    EXPECT_EQ(InsertNoticePoint(points, 0), 1);
    EXPECT_EQ(points[0].Lat.Degrees(), 0.0);
    EXPECT_EQ(points[0].Lon.Degrees(), 0.0);
    struct Case {
        int count;
        bool area;
        bool removes;
    };
    // An area needs at least three points and other notices one. Four may fall to three and two to
    // one, but neither goes lower, and a refused removal leaves the list as long as it was.
    for (const Case& c : {Case{4, true, true}, Case{3, true, false}, Case{2, false, true}, Case{1, false, false}}) {
        std::vector<GeoPoint> list(c.count, GeoPoint(-23.0, -43.0));
        EXPECT_EQ(RemoveNoticePoint(list, 1, c.area), c.removes) << c.count << c.area;
        EXPECT_EQ(static_cast<int>(list.size()), c.removes ? c.count - 1 : c.count);
    }
    std::vector<GeoPoint> list(2, GeoPoint(-23.0, -43.0));
    EXPECT_FALSE(RemoveNoticePoint(list, 0, false)) << "no row selected";
    // Row 3 of a list of two is past the end and is refused like row 0, before anything is erased.
    EXPECT_FALSE(RemoveNoticePoint(list, 3, false));
}

TEST(NoticeChecks, RefusalsInOrder)
{
    struct Case {
        const char* number;
        const char* from;
        const char* until;
        const char* text;
        const char* message; // empty: accepted
    };
    // Equal start and end times are accepted, since only a start after the end is refused, and so
    // is an empty text. 31/02 and 25:00 have the right shape but do not exist, so the shape of a
    // date is not enough.
    const Case cases[] = {
        {"S0001/2026", "01/03/2026 10:00", "02/03/2026 10:00", "Boia apagada", ""},
        {"S0001/2026", "01/03/2026 10:00", "01/03/2026 10:00", "", ""},
        {"S0001 2026", "01/03/2026 10:00", "02/03/2026 10:00", "",
         "Número de aviso inválido : caractere espaço detectado"},
        {"S0001/2026", "02/03/2026 10:00", "01/03/2026 10:00", "", "Datas inválidas : início > fim"},
        {"S0001/2026", "31/02/2026 10:00", "01/03/2026 10:00", "", "Data inválida : use dd/mm/aaaa hh:mm"},
        {"S0001/2026", "01/03/2026 25:00", "01/03/2026 10:00", "", "Data inválida : use dd/mm/aaaa hh:mm"},
        {"S0001/2026", "01/03/2026 10:00", "02/03/2026 10:00", "Pedra ≈ 2 m",
         "O aviso tem caracteres que não podem ser gravados."},
    };
    for (const Case& c : cases) {
        // The -1 marks an output not yet written.
        double from = -1, until = -1;
        const NoticeCfgRefusal r = CheckNoticeCfg(
            {QString::fromUtf8(c.number), QString::fromUtf8(c.text), QString::fromUtf8(c.from),
             QString::fromUtf8(c.until)},
            from, until);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.from;
        if (r.message.isEmpty()) {
            EXPECT_EQ(NoticeDateText(from), QString::fromUtf8(c.from));
            EXPECT_EQ(NoticeDateText(until), QString::fromUtf8(c.until));
        } else {
            EXPECT_EQ(r.caption, QStringLiteral("Atenção"));
            // In the rows refused for the order of dates or for the text, both dates can be read,
            // yet `from` is still -1: the start is handed out only when the whole form is
            // accepted.
            EXPECT_EQ(from, -1);
        }
    }
    EXPECT_EQ(NewNoticeNumber(QDateTime(QDate(2026, 12, 13), QTime(11, 0))), QStringLiteral("S0001/2026"));
}

TEST_F(TextIconNotice, NoticeDialogEnterAppliesTabAndEscDoNot)
{
    NoticeEdit edit;
    edit.type = Notice::TypeArea;
    edit.number = QStringLiteral("S0007/2026");
    edit.validFrom = DateTimeToDays(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    // Dates are counted in days, so adding 1 gives the same hour on the next day.
    edit.validUntil = edit.validFrom + 1;
    edit.points = {{-23.0, -43.0}, {-23.0, -42.9}, {-22.9, -42.9}};
    edit.selectedPoint = 1;
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        // The dialog works on the NoticeEdit it is given, so each key gets a copy of its own;
        // otherwise the latitude changed by one key would be the starting point of the next.
        NoticeEdit copy = edit;
        TNoticeCfgDlg dialog(nullptr, copy, false);
        QLineEdit* editor = OpenCellEditor(*dialog.StringGrid1, 0, NoticeColumnLatitude);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("2230000S"));
        QTest::keyClick(editor, static_cast<Qt::Key>(key));
        // Closing a cell editor may leave events in the queue, so they are processed before the
        // point is looked at.
        QCoreApplication::processEvents();
        // Only Return takes the typed 22°30.000' S, which is -22.5. It reaches the edit's points
        // at once, without waiting for OK.
        const double expected = key == Qt::Key_Return ? -22.5 : -23.0;
        EXPECT_NEAR(copy.points[0].Lat.Degrees(), expected, 1e-12) << key;
        EXPECT_EQ(dialog.result(), 0) << "Enter in a cell does not close the dialog";
    }
    TNoticeCfgDlg dialog(nullptr, edit, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edita Aviso"));
    // selectedPoint is a grid row counted from 0, unlike the rows of InsertNoticePoint and
    // RemoveNoticePoint.
    EXPECT_EQ(dialog.StringGrid1->currentRow(), 1);
    EXPECT_EQ(dialog.MaskEdit2->text(), QStringLiteral("01/03/2026 10:00"));
    // an area keeps three points
    dialog.StringGrid1->setCurrentCell(0, NoticeColumnLatitude);
    // Button2 removes the selected point. With three points in an area it must do nothing,
    // although a row is selected.
    dialog.Button2->click();
    EXPECT_EQ(edit.points.size(), 3u);
    dialog.MaskEdit3->setText(QStringLiteral("31/02/2026 10:00"));
    dialog.Button3->click();
    EXPECT_EQ(dialog.result(), 0) << "a date that does not exist keeps the dialog open";
    // The one message belongs to the date, so the removal refused above was silent.
    ASSERT_EQ(messages.Questions().size(), 1);
    dialog.MaskEdit3->setText(QStringLiteral("05/03/2026 12:30"));
    dialog.Memo1->setPlainText(QStringLiteral("Boia apagada"));
    dialog.RadioButton1->setChecked(true);
    dialog.Button3->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The type follows the radio buttons, so the edit that began as an area is a standard notice
    // after OK.
    EXPECT_EQ(edit.type, Notice::TypeStandard);
    EXPECT_EQ(edit.text, QStringLiteral("Boia apagada"));
    EXPECT_EQ(NoticeDateText(edit.validUntil), QStringLiteral("05/03/2026 12:30"));
}

TEST_F(TextIconNotice, NewNoticeProposesNumberAndOneDay)
{
    NoticeEdit edit;
    edit.points = {{-23.0, -43.0}};
    TNoticeCfgDlg dialog(nullptr, edit, true);
    // Only the beginning is compared, because the year comes from the clock.
    EXPECT_TRUE(dialog.Edit1->text().startsWith(QStringLiteral("S0001/")));
    double from = 0, until = 0;
    ASSERT_TRUE(ReadNoticeDate(dialog.MaskEdit2->text(), from));
    ASSERT_TRUE(ReadNoticeDate(dialog.MaskEdit3->text(), until));
    // Both dates are read back from the text of the masks, so this checks what the user sees and
    // not an internal value.
    EXPECT_NEAR(until - from, 1.0, 1e-9);
    dialog.StringGrid1->setCurrentCell(0, NoticeColumnLatitude);
    dialog.Button2->click();
    EXPECT_EQ(edit.points.size(), 1u) << "a one-point notice keeps its point";
}

namespace {

// Dialogs that answer the notice dialog as a user would.
class NoticeAnswer final : public ObjectDialogs
{
public:
    // Returning false is the answer of a user who cancels. The notice tests need only EditNotice,
    // which changes the text and returns true as OK would.
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditNotice(NoticeEdit& edit) override
    {
        edit.text = text;
        return true;
    }
    QString text;
};

} // namespace

TEST_F(TextIconNotice, NoticeOkWritesItsFile)
{
    DataFolder folder;
    NoticeAnswer answer;
    // The previous dialogs are kept and put back at the end, because `answer` is a local object
    // and must not stay registered after the test.
    ObjectDialogs* before = SetObjectDialogs(&answer);
    Notice notice(Notice::TypeStandard, {GeoPoint(-23.0, -43.0)}, QStringLiteral("S0002/2026"), QString(),
                  DateTimeToDays(QDateTime(QDate(2026, 3, 1), QTime(10, 0))),
                  DateTimeToDays(QDateTime(QDate(2026, 3, 2), QTime(10, 0))));
    answer.text = QStringLiteral("Boia apagada");
    EXPECT_TRUE(notice.EditProperties(0));
    // The file is named after the number without its slash, S0002/2026 giving S00022026.not, and
    // lies in the data folder named by the settings.
    const QString path = folder.data + QStringLiteral("/S00022026.not");
    ASSERT_TRUE(FileExists(path)) << notice.GetFileName().toStdString();
    EXPECT_EQ(notice.GetFileName(), path);
    Notice read;
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.GetText(), QStringLiteral("Boia apagada"));
    // the next edit goes to the same file
    answer.text = QStringLiteral("Boia reacesa");
    EXPECT_TRUE(notice.EditProperties(0));
    ASSERT_TRUE(read.LoadFromFile(path));
    EXPECT_EQ(read.GetText(), QStringLiteral("Boia reacesa"));
    // The text changed but the number did not, so the second edit must overwrite its file and not
    // add another.
    EXPECT_EQ(QDir(folder.data).entryList({QStringLiteral("*.not")}).size(), 1);
    SetObjectDialogs(before);
}

// A save killed at any moment leaves the old file or the new one, whole.
TEST_F(TextIconNotice, KilledNoticeSaveLeavesAWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.not"));
    // Two thousand points make each save long enough for a kill to land in the middle of it.
    std::vector<GeoPoint> many;
    for (int i = 0; i < 2000; ++i)
        many.emplace_back(-23.0 + i * 1e-4, -43.0);
    const double from = DateTimeToDays(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    Notice old(Notice::TypeArea, many, QStringLiteral("OLD"), QStringLiteral("velho"), from, from + 1);
    // A complete old file exists before the first child starts, so a kill that comes before its
    // first save still leaves something to load.
    ASSERT_TRUE(old.SaveToFile(path));
    // The waits are in microseconds. They start at 0 and grow, so that the kill falls at different
    // stages of the saving.
    for (int delay : {0, 200, 1000, 3000, 8000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Notice fresh(Notice::TypeArea, many, QStringLiteral("NEW"), QStringLiteral("novo"), from, from + 1);
            // The child saves without end and must never leave this loop: returning would let a
            // second copy of the test program run on. It ends only by SIGKILL, which gives it no
            // chance to clean up.
            for (;;)
                fresh.SaveToFile(path);
        }
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // waitpid has already returned, so no process is writing any more when the file is read.
        Notice read;
        ASSERT_TRUE(read.LoadFromFile(path)) << delay;
        // Either number is right, as a save may or may not have finished and an earlier round may
        // have left NEW. Both notices have the same points, so the count of 2000 shows a complete
        // file in either case.
        EXPECT_TRUE(read.GetNumber() == QStringLiteral("OLD") || read.GetNumber() == QStringLiteral("NEW"));
        EXPECT_EQ(read.GetPointCount(), 2000) << delay;
    }
}

TEST_F(TextIconNotice, RemovedNoticeAsksAboutItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("S0003.not"));
    WriteBytes(path, "[Notice]\r\n");
    // The answer has to be queued before the call, because the question is asked and answered
    // inside it.
    messages.QueueAnswer(IDNO);
    AskToDeleteNoticeFile(path);
    EXPECT_TRUE(FileExists(path));
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions()[0].text.contains(QStringLiteral("S0003.not")));
    messages.QueueAnswer(IDYES);
    AskToDeleteNoticeFile(path);
    EXPECT_FALSE(FileExists(path));
    AskToDeleteNoticeFile(QString());
    // The count still stands at the two questions from above, so an empty path returned before
    // asking.
    EXPECT_EQ(messages.Questions().size(), 2) << "no file, no question";
}

namespace {

class ObjectLists : public TextIconNotice
{
protected:
    // The lists are emptied here while the canvas still exists, since fixture members are
    // destroyed only after TearDown.
    void TearDown() override { testsupport::EmptyObjectLists(); }
    ViewServices services;
    // The canvas is built on `services`, so `services` must stay declared before it: members are
    // created in this order and destroyed in reverse.
    GeoCanvas canvas{services};
};

} // namespace

TEST_F(ObjectLists, TextListShowsRemovesAndClears)
{
    {
        TTextsListDlg empty(nullptr, &canvas);
        EXPECT_EQ(empty.Label1->text(), QStringLiteral("0"));
        EXPECT_EQ(empty.StringGrid1->rowCount(), 0);
        // The handler is called directly. With no text in the list it has to return before asking,
        // as a question would be recorded.
        empty.Button4Click();
        EXPECT_TRUE(messages.Questions().isEmpty()) << "clearing nothing asks nothing";
    }
    canvas.AddText(new Anota(QStringLiteral("Pedra"), -23.0, -43.0));
    canvas.AddText(new Anota(QStringLiteral("Laje"), -23.5, -43.25));
    TTextsListDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lista de Textos"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.StringGrid1->item(1, 2)->text(), QStringLiteral("Laje"));
    EXPECT_EQ(dialog.StringGrid1->item(1, 0)->text(), DisplayCoordinate(Latitude(-23.5), 3));
    dialog.StringGrid1->selectRow(1);
    // Removal asks first: with No the list keeps both texts, and with Yes the selected row alone
    // goes, which is why "Pedra" is the one left.
    messages.QueueAnswer(IDNO);
    dialog.Button2->click();
    EXPECT_EQ(canvas.Texts().Count(), 2);
    messages.QueueAnswer(IDYES);
    dialog.Button2->click();
    ASSERT_EQ(canvas.Texts().Count(), 1);
    EXPECT_EQ(canvas.Texts().Get(0)->GetName(), QStringLiteral("Pedra"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("1"));
    messages.QueueAnswer(IDYES);
    dialog.Button4->click();
    EXPECT_EQ(canvas.Texts().Count(), 0);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 0);
}

TEST_F(ObjectLists, EstimatedPositionListShowsCentresRemovesAndLoads)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("registros"));
    QDir().mkpath(log);
    WriteBytes(dir.filePath(QStringLiteral("redov.ini")), "[Directories]\r\nLog=" + log.toUtf8() + "\r\n");
    SetAppDir(dir.path());
    {
        TEstimatedPositionsListDlg empty(nullptr, &canvas);
        EXPECT_EQ(empty.StringGrid1->rowCount(), 0);
        int asked = 0;
        // The comma expression counts the call and then returns an empty path, which is what a
        // cancelled file chooser gives.
        empty.ChooseLoadFile = [&](const QString&) { return ++asked, QString(); };
        for (QPushButton* b : {empty.Button2, empty.Button1})
            b->click();
        EXPECT_TRUE(messages.Questions().isEmpty()) << "no entry, nothing asked";
        TEstimatedPositionsListDlg without(nullptr, nullptr);
        // The copied function still refers to the same counter, so `asked` would also grow if the
        // dialog without a view opened its chooser.
        without.ChooseLoadFile = empty.ChooseLoadFile;
        without.Button3->click();
        EXPECT_EQ(asked, 0) << "no chart view, no file asked for";
    }
    canvas.AddEstimatedPosition(-23.0, -43.0, 10.0, 5.0);
    canvas.AddEstimatedPosition(-23.5, -43.25, 123.4, 6.5);
    TEstimatedPositionsListDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lista de Fixos de Posições Visuais"));
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
    EXPECT_EQ(dialog.StringGrid1->currentRow(), 0) << "the first entry is selected";
    EXPECT_EQ(dialog.StringGrid1->item(1, 1)->text(), DisplayCoordinate(Latitude(-23.5), 3));
    EXPECT_EQ(dialog.StringGrid1->item(1, 3)->text(), DisplayDecimalPoint(QStringLiteral("123.40 T")));
    EXPECT_EQ(dialog.StringGrid1->item(1, 4)->text(), DisplayDecimalPoint(QStringLiteral("6.50 nós")));

    // "Visualiza" centres through the view, which turns automatic chart choice off
    canvas.SetAutoChart(true);
    dialog.StringGrid1->selectRow(1);
    dialog.Button2->click();
    EXPECT_FALSE(canvas.GetAutoChart());

    // Cancel has to act like No: only Yes removes the entry.
    for (int answer : {IDNO, IDCANCEL}) {
        messages.QueueAnswer(answer);
        dialog.Button1->click();
        EXPECT_EQ(canvas.EstimatedPositions().Count(), 2) << answer;
    }
    messages.QueueAnswer(IDYES);
    dialog.Button1->click();
    ASSERT_EQ(canvas.EstimatedPositions().Count(), 1);
    // The second row was selected, so the remaining position must be the first, with its course of
    // 10.
    EXPECT_EQ(canvas.EstimatedPositions().GetAt(0)->GetCourse(), 10.0);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 1);
    EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Tem certeza que deseja remover a posição estimada ?"));

    // "Carrega" opens in the log folder; a file without a longitude leaves the list as it was
    const QString bad = dir.filePath(QStringLiteral("sem.epo"));
    WriteBytes(bad, "[EstimatedPosition]\r\nLatitude=-22.000000\r\nLongitude=\r\n");
    const QString good = dir.filePath(QStringLiteral("boa.epo"));
    // This file has no speed line, which is allowed and reads as 0, and its course carries a unit
    // after the number that must not stop the reading.
    WriteBytes(good, "[EstimatedPosition]\r\nDateTime=46000.5\r\nLatitude=-22.000000\r\n"
                     "Longitude=-41.500000\r\nCourse=200.0 T\r\n");
    QStringList folders;
    for (const QString& path : {bad, good}) {
        // The comma expression records the proposed folder and then returns the path. Each lambda
        // is used within its own pass of the loop, so the reference to `path` is still good.
        dialog.ChooseLoadFile = [&](const QString& folder) { return folders << folder, path; };
        dialog.Button3->click();
    }
    EXPECT_EQ(folders, QStringList({log, log}));
    // One position was left after the removal and only the good file adds another, so 2 also
    // proves that the file without a longitude added nothing.
    ASSERT_EQ(canvas.EstimatedPositions().Count(), 2);
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
    EXPECT_EQ(dialog.StringGrid1->item(1, 2)->text(), DisplayCoordinate(Longitude(-41.5), 3));
    EXPECT_EQ(dialog.StringGrid1->item(1, 3)->text(), DisplayDecimalPoint(QStringLiteral("200.00 T")));
    EXPECT_EQ(dialog.StringGrid1->item(1, 4)->text(), DisplayDecimalPoint(QStringLiteral("0.00 nós"))) << "no speed reads 0";
    SetAppDir(QString());
}

TEST(IconListCells, CharactersEachColumnTakes)
{
    struct Case {
        char c;
        bool title;
        bool content;
    };
    // The two slashes tell the columns apart: the content cell holds a path and takes them, the
    // title does not. Wildcards and < are refused by both.
    for (const Case& k : {Case{'*', false, false}, Case{'?', false, false}, Case{'<', false, false},
                          Case{'/', false, true}, Case{'\\', false, true}, Case{'a', true, true}}) {
        EXPECT_EQ(IconCellTakes(IconColumnTitle, QChar(k.c)), k.title) << k.c;
        EXPECT_EQ(IconCellTakes(IconColumnContent, QChar(k.c)), k.content) << k.c;
    }
}

TEST_F(ObjectLists, IconListEnterAppliesTabAndEscDoNot)
{
    DataFolder folder;
    // The canvas is handed the pointer while the test keeps using it to look at the icon; it must
    // not be used after the list is cleared at the end.
    auto* icon = new Icone(-23.0, -43.0);
    icon->SetName(QStringLiteral("Boia"));
    canvas.AddIcon(icon);
    // Return comes last because it moves the icon itself. The earlier two keys must still find the
    // latitude at -23.
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        TIconesListDlg dialog(nullptr, &canvas);
        QLineEdit* editor = OpenCellEditor(*dialog.StringGrid1, 0, IconColumnLatitude);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("2230000S"));
        QTest::keyClick(editor, static_cast<Qt::Key>(key));
        QCoreApplication::processEvents();
        double lat = 0, lon = 0;
        icon->GetPoint(0, lat, lon);
        EXPECT_NEAR(lat, key == Qt::Key_Return ? -22.5 : -23.0, 1e-12) << key;
        EXPECT_EQ(lon, -43.0);
    }
    TIconesListDlg dialog(nullptr, &canvas);
    // A star marks an icon not yet written to a file.
    EXPECT_EQ(dialog.StringGrid1->item(0, IconColumnSaved)->text(), QStringLiteral("*"));
    QLineEdit* editor = OpenCellEditor(*dialog.StringGrid1, 0, IconColumnContent);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("c:\\docs/b?.txt"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(icon->GetContentPath(), QStringLiteral("c:\\docs/b.txt")) << "either separator, never '?'";
    editor = OpenCellEditor(*dialog.StringGrid1, 0, IconColumnTitle);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("Bo/i\\a 2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(icon->GetName(), QStringLiteral("Boia 2"));

    // "Salva" proposes the title in the icon folder; saved, the star goes
    QString proposed;
    // The lambda notes the proposed path and answers with a different one, so the proposal and the
    // saving are checked separately.
    dialog.ChooseSaveFile = [&](const QString& p) {
        proposed = p;
        return folder.dir.filePath(QStringLiteral("boia.icn"));
    };
    // The buttons act on the current row, so a cell of the icon is made current before saving.
    dialog.StringGrid1->setCurrentCell(0, IconColumnTitle);
    dialog.Button5->click();
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/Icones/Boia 2.icn"))) << proposed.toStdString();
    EXPECT_EQ(dialog.StringGrid1->item(0, IconColumnSaved)->text(), QString());
    // "Imprime" hands the grid, headers first, to the printed list
    QList<QStringList> printed;
    dialog.PrintList = [&](QWidget*, const QList<QStringList>& rows) { printed = rows; };
    dialog.Button9->click();
    // One row of headers and one for the only icon make two.
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0], IconListHeaders());
    EXPECT_EQ(printed[1][IconColumnTitle], QStringLiteral("Boia 2"));
    // "Novo" adds an icon at 0, 0; "Limpa" asks, then removes all
    dialog.Button4->click();
    ASSERT_EQ(canvas.Icons().Count(), 2);
    // One queued Yes clears both icons, the saved one and the one just added.
    messages.QueueAnswer(IDYES);
    dialog.Button3->click();
    EXPECT_EQ(canvas.Icons().Count(), 0);
}
