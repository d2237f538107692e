// Zones and chart objects on their hot paths, each beside a floor: the alarm
// test of a 1,500-vertex zone beside a bare crossing test of its arrays; a
// transparent 1,500-vertex zone with 9 holes painted on 1920 x 1080 beside one
// odd-even path fill; a 5,000-vertex save and load beside one Parse and
// Serialize; the KML of water.shp beside `ogrinfo -q`; 200 icons a paint,
// cold (each picture read) and cached.
#include "geo/Utilities.h"
#include "objects/Icone.h"
#include "objects/Kmlreader.h"
#include "objects/Zone.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "shell/Globals.h"

#include "BenchMain.h"
#include "StarRing.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Builds the same zone for the alarm and paint benchmarks and for their floors, so that each pair
// works on equal shapes.
std::unique_ptr<Zone> BigZone(int holes)
{
    auto zone = std::make_unique<Zone>(Zone::KindPolygon, QStringLiteral("z"), Ring(1500, -23, -43, 1.0), 0xff, 0, 1,
                                       true, false, true, 128, false, true, true);
    // The hole centres lie on a circle of half a degree around the zone's centre, hole 0 at -23,
    // -42.5. The closest ones, such as holes 0 and 6, are about 0.14 apart. AddPoint names no
    // hole, so AddHole has to come before its points.
    for (int k = 0; k < holes; ++k) {
        zone->AddHole();
        for (const GeoPoint& p : Ring(12, -23 + 0.5 * std::sin(k), -43 + 0.5 * std::cos(k), 0.05))
            zone->AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    }
    return zone;
}

std::vector<QPointF> Queries()
{
    std::vector<QPointF> q;
    // The points fill a box reaching 1.2 degrees to each side of the zone's centre. 37 and 91
    // share no factor with 1000, so each coordinate takes 1,000 different values in scattered
    // order. Point 1 has longitude -43 + 0.0888 - 1.2 = -44.1112 and latitude -23.9816.
    for (int i = 0; i < 1000; ++i)
        q.emplace_back(-43 + 2.4 * ((i * 37) % 1000) / 1000.0 - 1.2, -23 + 2.4 * ((i * 91) % 1000) / 1000.0 - 1.2);
    return q;
}

// One item is one position, 1,000 to a turn. The queries hold longitude in x and latitude in y, so
// they are swapped in the call, which takes the latitude first.
void BM_ContainsPosition(benchmark::State& state)
{
    const auto zone = BigZone(0);
    const auto queries = Queries();
    int inside = 0;
    for (auto _ : state)
        for (const QPointF& q : queries)
            inside += zone->ContainsPosition(q.y(), q.x());
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_ContainsPosition);

// The floor for the alarm test. The vertices are copied to a plain array before the timing, so the
// loop holds nothing but the crossing tests. The zone has no holes, so its vertices form a single
// ring.
void BM_BareCrossingTest(benchmark::State& state)
{
    const auto zone = BigZone(0);
    std::vector<QPointF> ring;
    for (int i = 0; i < zone->VertexCount(); ++i)
        ring.emplace_back(zone->GetVertex(i)->Lon.Degrees(), zone->GetVertex(i)->Lat.Degrees());
    const auto queries = Queries();
    const Utilities util;
    int inside = 0;
    for (auto _ : state)
        for (const QPointF& q : queries)
            inside += util.PointInPolygon(ring.data(), static_cast<int>(ring.size()), q.x(), q.y());
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_BareCrossingTest);

// The zone's vertices on a 1920 x 1080 screen.
std::vector<QPoint> ScreenPoints(const Zone& zone)
{
    std::vector<QPoint> points;
    // The scale is 450 pixels a degree around the screen's centre, with latitude subtracted
    // because y grows downwards: -22, -42 lands on 1410, 90. Vertices of holes are included and
    // keep their index, which the ring ranges in BM_OddEvenPathFill rely on.
    for (int i = 0; i < zone.VertexCount(); ++i) {
        const GeoPoint& p = *zone.GetVertex(i);
        points.emplace_back(static_cast<int>(960 + (p.Lon.Degrees() + 43) * 450),
                            static_cast<int>(540 - (p.Lat.Degrees() + 23) * 450));
    }
    return points;
}

void BM_PaintTransparentZone(benchmark::State& state)
{
    const auto zone = BigZone(9);
    const auto points = ScreenPoints(*zone);
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        // A new context for each turn makes its setup part of a paint, and the flush inside the
        // loop makes sure that finishing the drawing is timed too. The image is not cleared in
        // between, so the colour builds up, which does not matter for a timing.
        DeviceContext dc(&image);
        zone->DrawShape(dc, points.data(), static_cast<int>(points.size()), 0, 0, 1919, 1079);
        dc.Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PaintTransparentZone)->Unit(benchmark::kMillisecond);

// The floor for the zone's paint: the path is built once before the timing, so the loop measures
// the painter's setup and a single fill.
void BM_OddEvenPathFill(benchmark::State& state)
{
    const auto zone = BigZone(9);
    const auto points = ScreenPoints(*zone);
    QPainterPath path;
    // All the rings go into one path. A pixel in a hole lies inside two rings, an even number, and
    // so stays unpainted.
    path.setFillRule(Qt::OddEvenFill);
    // Each range runs from begin up to but not including end. The index has to be valid in points,
    // which holds one entry for each vertex.
    for (const auto& [begin, end] : zone->Rings()) {
        QPolygonF ring;
        for (int i = begin; i < end; ++i)
            ring << QPointF(points[static_cast<size_t>(i)]);
        path.addPolygon(ring);
        path.closeSubpath();
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillPath(path, QColor(255, 0, 0, 128));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OddEvenPathFill)->Unit(benchmark::kMillisecond);

void BM_SaveLoadZone5000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.zon"));
    Zone zone(Zone::KindPolygon, QStringLiteral("z"), Ring(5000, -23, -43, 1.0), 0xff, 0, 1, true, false, false, 128,
              false, true, true);
    for (auto _ : state) {
        zone.SaveToFile(path);
        // A fresh zone for each load keeps one turn's vertices from mixing with the next. The file
        // is written again under the same name, so the folder does not grow.
        Zone back;
        back.LoadFromFile(path);
        benchmark::DoNotOptimize(back.VertexCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveLoadZone5000)->Unit(benchmark::kMillisecond);

// The floor for saving and loading. The zone is turned into bytes once before the timing, so the
// loop handles text in memory, with no disk access and no Zone object.
void BM_ParseSerialize5000(benchmark::State& state)
{
    Zone zone(Zone::KindPolygon, QStringLiteral("z"), Ring(5000, -23, -43, 1.0), 0xff, 0, 1, true, false, false, 128,
              false, true, true);
    IniDocument document;
    zone.ToDocument(document);
    const QByteArray bytes = document.Serialize();
    for (auto _ : state)
        benchmark::DoNotOptimize(IniDocument::Parse(bytes).Serialize().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseSerialize5000)->Unit(benchmark::kMillisecond);

QString WaterKml()
{
    // The conversion runs once, on the first call, and both KML benchmarks share its result. A
    // failure is kept as well: the path stays empty and ogr2ogr is not tried again.
    static const QString path = [] {
        // The folder is static because a local one would be deleted, with water.kml in it, when
        // the lambda returns.
        static QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("water.kml"));
        // the data root as the tests find it: beside the checkout, or one level further up
        QStringList roots{QString::fromLocal8Bit(qgetenv("VELMORA_TEST_DATA")),
                          QStringLiteral(VELMORA_SOURCE_DIR "/../shared/data"),
                          QStringLiteral(VELMORA_SOURCE_DIR "/../../shared/data")};
        for (const QString& root : roots) {
            const QString shp = root + QStringLiteral("/shp/water.shp");
            // An unset variable gives an empty root, which would turn the path into /shp/water.shp
            // at the top of the file system, so it is passed over. The first root that has the
            // file is used, even if its conversion then fails.
            if (!root.isEmpty() && QFile::exists(shp)) {
                QProcess::execute(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("KML"), out, shp});
                break;
            }
        }
        // The exit code of ogr2ogr is not read. The output file decides, which also covers the
        // case where the program could not be started.
        return QFile::exists(out) ? out : QString();
    }();
    return path;
}

void BM_ReadWaterKml(benchmark::State& state)
{
    const QString path = WaterKml();
    if (path.isEmpty()) {
        state.SkipWithError("no water.kml (ogr2ogr or the data missing)");
        return;
    }
    for (auto _ : state) {
        // The tables are new in each turn, so polygons from earlier loads cannot pile up in them.
        KmlTables tables;
        int status = 0;
        QString error;
        LoadKmlPolygons(path, tables, status, error);
        benchmark::DoNotOptimize(tables.polygons.size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadWaterKml)->Unit(benchmark::kMillisecond);

void BM_OgrinfoWaterKml(benchmark::State& state)
{
    const QString path = WaterKml();
    if (path.isEmpty()) {
        state.SkipWithError("no water.kml (ogr2ogr or the data missing)");
        return;
    }
    // The quotes keep a path with spaces in one piece. With -al ogrinfo lists the features of
    // every layer, so it has to go through the whole file, and the listing is thrown away.
    const std::string command = "ogrinfo -q -al '" + path.toStdString() + "' > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ogrinfo failed");
            return;
        }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OgrinfoWaterKml)->Unit(benchmark::kMillisecond);

// Shared body of the two icon benchmarks. All the icons point to the same picture file but are
// separate objects.
void PaintIcons(benchmark::State& state, bool cold)
{
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_RGB888);
    picture.fill(Qt::yellow);
    picture.save(dir.filePath(QStringLiteral("i.bmp")), "BMP");
    picture.fill(Qt::black);
    // The format is named because QImage cannot tell it from the ending .msk. The mask has the
    // picture's name and folder, and only the ending differs.
    picture.save(dir.filePath(QStringLiteral("i.msk")), "BMP");
    std::vector<std::unique_ptr<Icone>> icons;
    for (int i = 0; i < 200; ++i) {
        icons.push_back(std::make_unique<Icone>(0, 0));
        icons.back()->SetBitmapPath(dir.filePath(QStringLiteral("i.bmp")));
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        if (cold) {
            // New icons have read no picture yet, so the paint that follows has to read it for
            // each one. Making them, and destroying the old ones, happens while the clock is
            // stopped.
            state.PauseTiming();
            for (auto& icon : icons) {
                icon = std::make_unique<Icone>(0, 0);
                icon->SetBitmapPath(dir.filePath(QStringLiteral("i.bmp")));
            }
            state.ResumeTiming();
        }
        DeviceContext dc(&image);
        // The icons stand in 10 rows of 20. The last one, number 199, is at 40 + 19 * 90 = 1750
        // and 40 + 9 * 100 = 940, so every position lies within the 1920 x 1080 image.
        for (int i = 0; i < 200; ++i)
            icons[static_cast<size_t>(i)]->DrawSymbol(dc, 40 + (i % 20) * 90, 40 + (i / 20) * 100, 0, 0, 1919, 1079, 0,
                                                      0);
        dc.Flush();
    }
    // Items here are icons, not paints, to match the icons/s of the report.
    state.SetItemsProcessed(state.iterations() * 200);
}

void BM_IconsCold(benchmark::State& state)
{
    PaintIcons(state, true);
}
BENCHMARK(BM_IconsCold)->Unit(benchmark::kMillisecond);

void BM_IconsCached(benchmark::State& state)
{
    PaintIcons(state, false);
}
BENCHMARK(BM_IconsCached)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        // The names must match the benchmark functions exactly, since the results are found by
        // them.
        reporter.PrintRatio("Alarm test of a 1,500-vertex zone", "BM_ContainsPosition", "BM_BareCrossingTest",
                            "bare crossing test", "positions/s");
        reporter.PrintRatio("Transparent zone, 1,500 vertices, 9 holes, 1920 x 1080", "BM_PaintTransparentZone",
                            "BM_OddEvenPathFill", "odd-even path fill", "paints/s");
        reporter.PrintRatio("5,000-vertex zone saved and loaded", "BM_SaveLoadZone5000", "BM_ParseSerialize5000",
                            "Parse and Serialize", "files/s");
        reporter.PrintRatio("water.shp as KML", "BM_ReadWaterKml", "BM_OgrinfoWaterKml", "ogrinfo -q", "files/s");
        // The second figure here is no floor: it is the same paint with every picture read, so the
        // ratio shows what keeping the pictures saves.
        reporter.PrintRatio("200 icons a paint", "BM_IconsCached", "BM_IconsCold", "cold", "icons/s");
    });
}
