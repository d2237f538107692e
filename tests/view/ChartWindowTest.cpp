// The chart window: its readout texts, the back buffer that shows the chart's
// own pixels, dragging, and which view the dialogs are handed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QWheelEvent>
#include <GeographicLib/UTMUPS.hpp>
#include <cmath>
#include <numbers>

#include "KapCharts.h"
#include "ObjectListsReset.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/ChartReadouts.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "view/ui/ChildWin.h"

using namespace viewfakes;

namespace {

// ---- the texts

TEST(ChartWindowReadouts, DistanceAndBearingTextsFollowTheDisplaySettings)
{
    FillSettingsDefaults(Settings);
    const struct {
        double factor;
        int decimals;
        const char* label;
        double nm;
        bool blank;
        const char* text;
    } cases[] = {
        {1, 2, "M", 1.255, true, " 1.25 M"}, // printf's rounding of the binary value
        {1, 0, "M", 0.4, false, "0 M"},
        {1.852, 1, "km", 10, true, " 18.5 km"},
        {1852, 0, "m", 0.01, false, "19 m"},
    };
    for (const auto& c : cases) {
        Settings.DistanceFactor = c.factor;
        Settings.DistancesDecPlaces = c.decimals;
        Settings.DistanceUnitLabel = c.label;
        EXPECT_EQ(ReadoutDistanceText(c.nm, c.blank), QString::fromUtf8(c.text)) << c.text;
    }
    Settings.CourseRefLabel = "M";
    const GeoPoint from(-23, -43);
    const struct {
        double lat, lon, declination;
        int shown;
    } bearings[] = {
        {-22, -43, 0, 0},     // due north
        {-22, -42, 0, 42},    // 42.7 on the rhumb line: truncated
        {-22, -43, 21.5, 21}, // declination added, truncated
        {-22, -43, -0.5, 359},
        {-24, -43, 200, 20},  // wraps past 360
    };
    for (const auto& b : bearings) {
        Settings.MagneticDeclination = b.declination;
        EXPECT_EQ(ShownBearing(from, GeoPoint(b.lat, b.lon)), b.shown) << b.lat << " " << b.lon;
    }
    EXPECT_EQ(ReadoutBearingText(7), QString::fromUtf8(" 007° M "));
    EXPECT_EQ(WithDecimalSeparator(QStringLiteral(" 1.25 M  2.5"), QLatin1Char(',')), QStringLiteral(" 1,25 M  2,5"));
    FillSettingsDefaults(Settings);
}

// The texts over a drawing in progress: bearing and length of the rubber
// line, the whole length once the drawing has length of its own, and the
// radius of a circle; the numbers take the separator, the labels do not.
TEST(ChartWindowReadouts, RubberLineAndRadiusTexts)
{
    FillSettingsDefaults(Settings);
    Settings.DistanceFactor = 1;
    Settings.DistancesDecPlaces = 2;
    Settings.DistanceUnitLabel = "M";
    Settings.CourseRefLabel = "T";
    Settings.MagneticDeclination = 0;
    const GeoPoint a(-23, -43), b(-22.5, -43); // 30 M apart on the meridian
    const GeoPoint east(-22.5, -43 + 0.25 / std::cos(22.5 * std::numbers::pi / 180)); // about 15 M east of b
    const struct {
        std::vector<GeoPoint> vertices;
        GeoPoint pointer;
        QChar separator;
        const char* text;
    } cases[] = {
        {{}, b, QLatin1Char('.'), ""},                          // nothing drawn yet: no text
        {{a}, b, QLatin1Char('.'), "000° T   30.00 M"},          // one vertex: no total
        {{a}, a, QLatin1Char(','), "000° T   0,00 M"},           // on the vertex itself
        {{a, b}, a, QLatin1Char('.'), "180° T   30.00 M ( 60.00 M)"},
        {{a, b}, east, QLatin1Char(','), "090° T   15,00 M ( 45,00 M)"},
        {{a, a}, b, QLatin1Char('.'), "000° T   30.00 M"},       // two vertices on one point: no length yet
    };
    for (const auto& c : cases)
        EXPECT_EQ(RubberLineText(c.vertices, c.pointer, c.separator), QString::fromUtf8(c.text)) << c.text;

    Settings.DistanceUnitLabel = "km";
    Settings.DistanceFactor = 1.852;
    Settings.DistancesDecPlaces = 1;
    EXPECT_EQ(CircleRadiusText(10, QLatin1Char(',')), QStringLiteral("R = 18,5 km"));
    EXPECT_EQ(CircleRadiusText(0, QLatin1Char('.')), QStringLiteral("R = 0.0 km"));

    // the hint of a target: a dotted name keeps its dots
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8, 9));
    EXPECT_EQ(TargetHintText(QStringLiteral("M.V. SANTOS"), 710000001, time, 12.345, QLatin1Char(',')),
              QStringLiteral("M.V. SANTOS - 710000001\n07:08:09\n12,35 kts"));
    FillSettingsDefaults(Settings);
}

// The name of the object under the pointer stays until it is more than two
// seconds old; an object without a description takes it away at once.
TEST(ChartWindowReadouts, ObjectNameExpiresAfterItsTime)
{
    const struct {
        const char* step; // "show <text>" or "expire"
        qint64 at;
        bool changed;
        const char* shown; // null: no name
    } steps[] = {
        {"expire", 0, false, nullptr},
        {"show 001", 1000, true, "001"},
        {"show 001", 1500, false, "001"}, // the same name again: seen anew
        {"expire", 3500, false, "001"},   // exactly its lifetime after: still there
        {"expire", 3501, true, nullptr},
        {"expire", 9000, false, nullptr},
        {"show ALV1", 10000, true, "ALV1"},
        {"show 002", 10100, true, "002"},
        {"show ", 10200, true, nullptr}, // an object without a description
        {"show ", 10300, false, nullptr},
    };
    NameReadout readout;
    for (const auto& s : steps) {
        const QString step = QString::fromUtf8(s.step);
        const bool changed = step == QStringLiteral("expire") ? readout.Expire(s.at)
                                                              : readout.Show(step.mid(5), s.at);
        EXPECT_EQ(changed, s.changed) << s.step << " " << s.at;
        EXPECT_EQ(readout.IsSet(), s.shown != nullptr) << s.step << " " << s.at;
        EXPECT_EQ(readout.Text(), QString::fromUtf8(s.shown ? s.shown : "")) << s.step << " " << s.at;
    }
    // a long description is cut to the readout's length
    readout.Show(QString(300, QLatin1Char('x')), 0);
    EXPECT_EQ(readout.Text().size(), 255);
}

// On a chart of a datum shift the position line gives the chart's datum and
// its shift in seconds, while the UTM line, labelled WGS-84, converts the
// WGS-84 position; every '.' takes the separator.
TEST(ChartWindowReadouts, UtmLineConvertsTheWgs84PositionOnAShiftedChart)
{
    FakeScene scene;
    ChartSpec spec = AreaChart(QStringLiteral("/c/dtm.kap"), -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    spec.Datum = DatumUnknown;
    spec.ShiftLat = 1.6 / 3600;
    spec.ShiftLon = -0.6 / 3600;
    scene.factory.Files[spec.Path] = spec;
    auto view = scene.MakeView(640, 480);
    ASSERT_TRUE(view->OpenChart(spec.Path, false));
    view->UpdateScrollLimits(view->ClientRect());
    ASSERT_TRUE(view->CenterOn(-22.9, -43.15));
    Settings.CoordinateFormat = 0;
    Settings.CoordinatesDecPlaces = 3;
    double wgsLat = 0, wgsLon = 0, chartLat = 0, chartLon = 0;
    ASSERT_TRUE(view->ScreenToGeo(100, 120, wgsLat, wgsLon, view->ClientRect(), DatumShift::On));
    ASSERT_TRUE(view->ScreenToGeo(100, 120, chartLat, chartLon, view->ClientRect(), DatumShift::Off));

    ReadoutOptions options;
    options.CursorInUtm = true;
    options.DecimalSeparator = QLatin1Char(',');
    PointerReadouts r = ReadoutsAt(*view, 100, 120, options);
    ASSERT_TRUE(r.Converted);
    ASSERT_TRUE(r.ChartFound);
    EXPECT_DOUBLE_EQ(r.Latitude, wgsLat);
    EXPECT_DOUBLE_EQ(r.Longitude, wgsLon);
    const QString wgsLine = WithDecimalSeparator(UtmLineText(wgsLat, wgsLon), QLatin1Char(','));
    EXPECT_EQ(r.PositionLine, wgsLine);
    EXPECT_NE(r.PositionLine, WithDecimalSeparator(UtmLineText(chartLat, chartLon), QLatin1Char(',')));
    EXPECT_TRUE(r.PositionLine.endsWith(QStringLiteral("WGS-84")));
    EXPECT_FALSE(r.PositionLine.contains(QLatin1Char('.')));
    double northing = 0, easting = 0;
    QString zone;
    GeoPoint(wgsLat, wgsLon).ToUtm(northing, easting, zone);
    EXPECT_TRUE(r.PositionLine.contains(FormatDecimalText(northing, 1).replace('.', ',')));

    options.CursorInUtm = false;
    r = ReadoutsAt(*view, 100, 120, options);
    // the position line reads the chart's own datum
    EXPECT_TRUE(r.PositionLine.startsWith(QStringLiteral(" ") + Latitude(chartLat).Format(3).replace('.', ',')))
        << r.PositionLine.toStdString();
    EXPECT_TRUE(r.PositionLine.contains(QStringLiteral("[1,600'' -0,600'']"))) << r.PositionLine.toStdString();
    EXPECT_TRUE(r.Caption.contains(QStringLiteral("dtm"))) << r.Caption.toStdString();
    // the caption's height of the view reads as every other readout
    EXPECT_TRUE(r.Caption.contains(QRegularExpression(QStringLiteral("^\\s*\\d+,\\d+ M")))) << r.Caption.toStdString();
}

// ---- the window

// Degrees of a display text "23°30.000' S" (coordinate format 0).
bool ParseDegrees(const QString& degrees, const QString& minutes, const QString& hemisphere, double& value)
{
    bool ok1 = false, ok2 = false;
    value = degrees.toInt(&ok1) + QString(minutes).replace(',', '.').toDouble(&ok2) / 60.0;
    if (hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W"))
        value = -value;
    return ok1 && ok2;
}

bool ParsePositionLine(const QString& line, double& lat, double& lon)
{
    static const QRegularExpression form(
        QString::fromUtf8(R"(^ (\d+)°(\d+[.,]\d+)' ([NS])  (\d+)°(\d+[.,]\d+)' ([EW])  \[)"));
    const QRegularExpressionMatch m = form.match(line);
    return m.hasMatch() && ParseDegrees(m.captured(1), m.captured(2), m.captured(3), lat)
           && ParseDegrees(m.captured(4), m.captured(5), m.captured(6), lon);
}

// A chart window over real charts, the chart alone: no grid, scale bar,
// quilt or objects.
struct RealWindow {
    RealWindow()
    {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        Settings.GridVisible = false;
        Settings.PaintScale = false;
        Settings.CoordinateFormat = 0;
        Settings.CoordinatesDecPlaces = 3;
        testsupport::EmptyObjectLists();
        services.Charts = &factory;
        services.Tiles = &tiles;
    }
    ~RealWindow() { FillSettingsDefaults(Settings); }
    RealWindow(const RealWindow&) = delete;
    RealWindow& operator=(const RealWindow&) = delete;

    std::unique_ptr<TMDIChild> Open(const QString& path, int width, int height)
    {
        auto window = std::make_unique<TMDIChild>(nullptr, services, path);
        window->ChartArea()->setFixedSize(width, height);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(window->Canvas()->ClientRect(), (ViewRect{0, 0, width, height}));
        window->Canvas()->CenterOnChart();
        window->Repaint();
        return window;
    }

    MapChartFactory factory;
    TileCache tiles;
    ViewServices services;
};

TEST(ChartWindowRealCharts, PositionLineReadsEachReferenceWithinTheChartsOwnError)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    RealWindow fixture;
    // half a shown unit: three decimals of the minutes
    const double halfUnit = 0.0005 / 60.0;
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        const std::vector<testsupport::KapRef> refs = testsupport::KapRefPoints(chart.path);
        ASSERT_FALSE(refs.empty());
        auto window = fixture.Open(chart.path, 400, 300);
        GeoCanvas& view = *window->Canvas();
        ASSERT_NE(view.CurrentChart(), nullptr);
        const ViewChart& map = *view.CurrentChart();
        int read = 0;
        for (const testsupport::KapRef& ref : refs) {
            double pixelLat = 0, pixelLon = 0;
            ASSERT_TRUE(map.PixelToGeo(ref.x, ref.y, pixelLat, pixelLon));
            ASSERT_TRUE(view.CenterOn(pixelLat, pixelLon));
            const double r = view.Resampling();
            ViewPoint p{ref.x / r, ref.y / r};
            view.ChartPixelToScreen(p, view.ClientRect());
            const int sx = int(std::floor(p.X + 0.5)), sy = int(std::floor(p.Y + 0.5));
            if (sx < 0 || sy < 0 || sx >= 400 || sy >= 300)
                continue; // a corner the scroll limits keep out of the window
            // a move to where the pointer already is would not be told
            QTest::mouseMove(window->ChartArea(), QPoint(sx == 0 ? 1 : 0, 0));
            QTest::mouseMove(window->ChartArea(), QPoint(sx, sy));
            QCoreApplication::processEvents();
            double lat = 0, lon = 0;
            ASSERT_TRUE(ParsePositionLine(window->StatusCopy, lat, lon)) << window->StatusCopy.toStdString();
            EXPECT_EQ(window->StatusBar1->currentMessage(), window->StatusCopy);
            // the chart's own error at the REF, and where the whole screen pixel lies
            ViewPoint under{double(sx), double(sy)};
            view.ScreenToChartPixel(under, view.ClientRect());
            double underLat = 0, underLon = 0;
            ASSERT_TRUE(map.PixelToGeo(under.X * r, under.Y * r, underLat, underLon));
            const double latTolerance =
                std::fabs(pixelLat - ref.lat) + std::fabs(underLat - pixelLat) + 1e-5 + halfUnit;
            const double lonTolerance =
                std::fabs(pixelLon - ref.lon) + std::fabs(underLon - pixelLon) + 1e-5 + halfUnit;
            EXPECT_NEAR(lat, ref.lat, latTolerance) << ref.x << "," << ref.y;
            EXPECT_NEAR(lon, ref.lon, lonTolerance) << ref.x << "," << ref.y;
            ++read;
        }
        EXPECT_GT(read, 0);
        std::printf("%s: %d of %zu references read at the pointer\n", chart.name.toUtf8().constData(), read,
                    refs.size());
    }
}

// The chart at resampling 1 is the reference decode's pixels exactly; a drag
// shows the same picture moved by the pointer's offset over white, and the
// release scrolls the chart by exactly that offset, under a banner too.
TEST(ChartWindowRealCharts, BackBufferIsTheReferenceDecodeAndADragShiftsItExactly)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString name = QStringLiteral("11361_3");
    const QString path = testsupport::ListedKapChartPath(name);
    if (path.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    const QImage reference =
        QImage(QDir(QFileInfo(path).dir().filePath(QStringLiteral("reference"))).filePath(name + QStringLiteral(".rgb.png")))
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    RealWindow fixture;
    const int width = 400, height = 300;
    auto window = fixture.Open(path, width, height);
    GeoCanvas& view = *window->Canvas();
    ASSERT_EQ(view.Resampling(), 1.0);

    auto crop = [&] {
        ViewPoint origin{0, 0};
        view.ScreenToChartPixel(origin, view.ClientRect());
        EXPECT_EQ(origin.X, std::floor(origin.X));
        EXPECT_EQ(origin.Y, std::floor(origin.Y));
        return reference.copy(int(origin.X), int(origin.Y), width, height);
    };
    const QImage before = TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(before.size(), QSize(width, height));
    EXPECT_TRUE(before == crop());

    const int dx = 37, dy = -23;
    QWidget* area = window->ChartArea();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(200 + dx, 150 + dy));
    QCoreApplication::processEvents();
    const QImage dragged = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(dragged.size(), QSize(width, height));
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int fx = x - dx, fy = y - dy;
            const QRgb expected = fx >= 0 && fy >= 0 && fx < width && fy < height ? before.pixel(fx, fy) : qRgb(255, 255, 255);
            wrong += dragged.pixel(x, y) != expected ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0);
    // the buffer itself is not redrawn while the chart is dragged
    EXPECT_TRUE(TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32) == before);

    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200 + dx, 150 + dy));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Logic.GetMode(), 0);
    const QImage after = TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(after == crop());
    EXPECT_TRUE(after.copy(std::max(dx, 0), std::max(dy, 0), width - std::abs(dx), height - std::abs(dy))
                == before.copy(std::max(-dx, 0), std::max(-dy, 0), width - std::abs(dx), height - std::abs(dy)));

    // a banner over the bottom keeps its strip out of the window's updates:
    // after a scroll the buffer still holds the chart under it, so that the
    // next drag up brings the chart, not an old picture, out from under it
    QWidget banner(area);
    banner.setAutoFillBackground(true);
    banner.setGeometry(0, height - 40, width, 40);
    banner.show();
    QCoreApplication::processEvents();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(200, 150));
    QTest::mouseMove(area, QPoint(200 + dx, 150 + dy));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200 + dx, 150 + dy));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->Logic.GetMode(), 0);
    EXPECT_TRUE(TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32) == crop());
}

// Opened on a chart file alone (no catalogue) with quilting on, the window
// still shows that chart, and finds it at its centre.
// The UTM line over a real chart of the southern hemisphere gives what
// GeographicLib's UTM gives for the same WGS-84 position, to a tenth of a
// metre, in the zone of the position, with the separator chosen.
TEST(ChartWindowRealCharts, UtmLineMatchesGeographicLibOnNZ61401)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("NZ61401"));
    if (path.isEmpty())
        GTEST_SKIP() << "NZ61401 is not in the data set";
    RealWindow real;
    auto window = real.Open(path, 640, 480);
    const GeoCanvas& view = *window->Canvas();
    static const QRegularExpression form(QStringLiteral(R"(^(\d+)([C-X])  N=(\d+),(\d)  E=(\d+),(\d)  WGS-84$)"));
    ReadoutOptions options;
    options.CursorInUtm = true;
    options.DecimalSeparator = QLatin1Char(',');
    int read = 0;
    for (const QPoint p : {QPoint(0, 0), QPoint(320, 240), QPoint(639, 479), QPoint(17, 455), QPoint(600, 33)}) {
        const PointerReadouts r = ReadoutsAt(view, p.x(), p.y(), options);
        if (!r.ChartFound)
            continue;
        ++read;
        const QRegularExpressionMatch m = form.match(r.PositionLine);
        ASSERT_TRUE(m.hasMatch()) << r.PositionLine.toStdString();
        int zone = 0;
        bool northp = true;
        double easting = 0, northing = 0;
        GeographicLib::UTMUPS::Forward(r.Latitude, r.Longitude, zone, northp, easting, northing);
        EXPECT_EQ(m.captured(1).toInt(), zone) << r.PositionLine.toStdString();
        EXPECT_FALSE(northp);
        // a tenth of a metre, and half of the tenth the line shows
        EXPECT_NEAR((m.captured(3) + '.' + m.captured(4)).toDouble(), northing, 0.1 + 0.05) << r.PositionLine.toStdString();
        EXPECT_NEAR((m.captured(5) + '.' + m.captured(6)).toDouble(), easting, 0.1 + 0.05) << r.PositionLine.toStdString();
    }
    EXPECT_GE(read, 3);
}

TEST(ChartWindowRealCharts, AChartWithoutCatalogueIsItsOwnQuilt)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("11361_3"));
    if (path.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    RealWindow fixture;
    const int width = 400, height = 300;
    const QImage alone = [&] {
        auto window = fixture.Open(path, width, height);
        return TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32);
    }();
    Settings.ChartQuilt = true;
    auto window = fixture.Open(path, width, height);
    GeoCanvas& view = *window->Canvas();
    ASSERT_TRUE(view.GetQuilt());
    const QImage quilted = TMDIChild::BackBuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(quilted.size(), alone.size());
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            same += quilted.pixel(x, y) == alone.pixel(x, y) ? 1 : 0;
    // the same chart at the same scale: only the rounding of its origin may differ
    EXPECT_GT(same, width * height * 9 / 10);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.ScreenToGeo(width / 2, height / 2, lat, lon, view.ClientRect(), DatumShift::Off));
    const ViewChart* atCentre = view.ChartAt(lat, lon);
    ASSERT_NE(atCentre, nullptr);
    EXPECT_EQ(QFileInfo(atCentre->GetFilePath()).fileName(), QFileInfo(path).fileName());
}

// From the chart's own scale, alone or quilted, each notch of the wheel zooms
// by the step of End (forward) or Home (back), the chart point under the
// pointer staying under it, and the title says "(zoom)" from the first notch.
TEST(ChartWindowRealCharts, WheelZoomsFromTheChartsOwnScale)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("11361_3"));
    if (path.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    for (const bool quilt : {false, true}) {
        SCOPED_TRACE(quilt ? "quilted" : "alone");
        RealWindow fixture;
        Settings.ChartQuilt = quilt;
        auto window = fixture.Open(path, 640, 480);
        GeoCanvas& view = *window->Canvas();
        ASSERT_EQ(view.GetQuilt(), quilt);
        ASSERT_FALSE(view.CanZoomNative());
        QWidget* area = window->ChartArea();
        const QPoint at(430, 150);
        double lat = 0, lon = 0;
        ASSERT_TRUE(view.ScreenToGeo(at.x(), at.y(), lat, lon, view.ClientRect(), DatumShift::Off));
        double expected = view.Resampling();
        for (const int notch : {120, -120, -120, -120}) {
            QWheelEvent event(QPointF(at), area->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, notch), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &event);
            expected *= notch > 0 ? 0.9 : 1.1;
            EXPECT_NEAR(view.Resampling(), expected, 1e-9) << notch;
            ViewPoint shown;
            ASSERT_TRUE(view.GeoToScreen(lat, lon, shown, view.ClientRect(), DatumShift::Off));
            EXPECT_NEAR(shown.X, at.x(), 1.0) << notch;
            EXPECT_NEAR(shown.Y, at.y(), 1.0) << notch;
            EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("(zoom)")))
                << window->windowTitle().toStdString();
        }
    }
}

// The start reopens the saved work area as its own window (the user flag
// clear): its chart opens where the view was left, away from the ship, and
// following the ship stays on; the first frame with the ship shows it, and
// the next fixes keep it where that frame put it.
TEST(ChartWindow, AWorkAreaReopenedAtStartShowsTheFollowedShip)
{
    testsupport::EmptyObjectLists();
    FakeScene scene;
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.RelativeMove = true;
    Vessel vessel;
    ASSERT_TRUE(vessel.SetPosition(-22.82, -43.02, 4));
    scene.services.Vessel = &vessel;
    ChartSpec spec = AreaChart(QStringLiteral("/c/area.kap"), -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    scene.factory.Files[spec.Path] = spec;
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.wka"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Chart]\r\nFileName=/c/area.kap\r\nLatitude=-22.950000\r\nLongitude=-43.280000\r\n");
    file.close();

    TMDIChild window(nullptr, scene.services, saved);
    GeoCanvas& view = *window.Canvas();
    ASSERT_NE(view.CurrentChart(), nullptr);
    EXPECT_TRUE(Settings.RelativeMove);
    window.ChartArea()->setFixedSize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Repaint();
    ViewPoint ship;
    ASSERT_TRUE(view.GeoToScreen(-22.82, -43.02, ship, view.ClientRect(), DatumShift::On));
    EXPECT_TRUE(ship.X >= 0 && ship.X < 640 && ship.Y >= 0 && ship.Y < 480) << ship.X << "," << ship.Y;
    ASSERT_TRUE(vessel.SetPosition(-22.83, -43.04, 4));
    window.Repaint();
    ViewPoint next;
    ASSERT_TRUE(view.GeoToScreen(-22.83, -43.04, next, view.ClientRect(), DatumShift::On));
    EXPECT_NEAR(next.X, ship.X, 1.0);
    EXPECT_NEAR(next.Y, ship.Y, 1.0);
    FillSettingsDefaults(Settings);
}

// The dialogs' view is always a living window's: the newest one still open.
TEST(ChartWindow, LatestCanvasPassesToTheNewestRemainingWindow)
{
    FakeScene scene;
    auto first = std::make_unique<TMDIChild>(nullptr, scene.services, QString());
    EXPECT_EQ(LatestChartCanvas, first->Canvas());
    auto second = std::make_unique<TMDIChild>(nullptr, scene.services, QString());
    auto third = std::make_unique<TMDIChild>(nullptr, scene.services, QString());
    EXPECT_EQ(LatestChartCanvas, third->Canvas());
    second.reset(); // not the newest: nothing changes
    EXPECT_EQ(LatestChartCanvas, third->Canvas());
    third.reset();
    EXPECT_EQ(LatestChartCanvas, first->Canvas());
    // a dialog acting through it now reaches a living view
    LatestChartCanvas->SetForceRender();
    first.reset();
    EXPECT_EQ(LatestChartCanvas, nullptr);
}

// The wheel zooms about the pointer, the chart point under it staying there;
// Home and End about the centre: the view's own geometry converts without
// the datum shift, which on this chart is some 40 pixels.
TEST(ChartWindow, WheelAndKeysZoomAboutTheChartPointUnderThePointer)
{
    FakeScene scene;
    ChartSpec spec = AreaChart(QStringLiteral("/c/dtm.kap"), -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    spec.Datum = DatumUnknown;
    spec.ShiftLat = 0.004;
    spec.ShiftLon = -0.003;
    scene.factory.Files[spec.Path] = spec;
    TMDIChild window(nullptr, scene.services, spec.Path);
    QWidget* area = window.ChartArea();
    area->setFixedSize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GeoCanvas& view = *window.Canvas();
    ASSERT_NE(view.CurrentChart(), nullptr);
    ASSERT_TRUE(view.CenterOn(-22.9, -43.15));
    const struct {
        int wheel; // angle delta, or 0 for the key
        int key;
        int x, y;
        double factor;
    } cases[] = {
        {120, 0, 150, 100, 0.9},
        {-120, 0, 500, 400, 1.1},
        {0, Qt::Key_Home, 320, 240, 1.1},
        {0, Qt::Key_End, 320, 240, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wheel != 0 ? "wheel" : "key");
        double lat = 0, lon = 0;
        ASSERT_TRUE(view.ScreenToGeo(c.x, c.y, lat, lon, view.ClientRect()));
        const double before = view.Resampling();
        if (c.wheel != 0) {
            QWheelEvent event(QPointF(c.x, c.y), area->mapToGlobal(QPointF(c.x, c.y)), QPoint(), QPoint(0, c.wheel),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(area, &event);
        } else {
            QTest::keyClick(area, Qt::Key(c.key));
        }
        EXPECT_NEAR(view.Resampling(), before * c.factor, 1e-9);
        ViewPoint p;
        ASSERT_TRUE(view.GeoToScreen(lat, lon, p, view.ClientRect()));
        EXPECT_NEAR(p.X, c.x, 1.0);
        EXPECT_NEAR(p.Y, c.y, 1.0);
    }
    // with the pointer outside the chart area the readouts stay
    window.StatusText(QStringLiteral("antes"));
    for (const QPoint& outside : {QPoint(-1, 10), QPoint(640, 10), QPoint(10, 480)}) {
        window.ShowReadouts(outside.x(), outside.y());
        EXPECT_EQ(window.StatusCopy, QStringLiteral("antes"));
    }
    window.ShowReadouts(10, 10);
    EXPECT_NE(window.StatusCopy, QStringLiteral("antes"));
}

} // namespace
