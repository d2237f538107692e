// One "+" step of the instrument windows (every window 3 px wider and 1 px
// taller, its value font fitted again, then the column regrouped) beside the
// floor of measuring the thirteen readout texts once in the value font, in
// the same run: times and their ratio.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <array>

#include "BenchMain.h"
#include "shell/InstrumentLayout.h"

namespace {

// Readouts as a run shows them, the Lat/Lon window's two lines first.
const std::array<QStringList, kInstrumentWindows>& Texts()
{
    static const std::array<QStringList, kInstrumentWindows> texts = {{
        {QStringLiteral("22°54,123'S"), QStringLiteral("043°06,456'W")},
        {QStringLiteral("077°")},
        {QStringLiteral("12,5 m")},
        {QStringLiteral("- 1,2 m")},
        {QStringLiteral("079°")},
        {QStringLiteral("5,20 nós")},
        {QStringLiteral("Ilha Grande Sul")},
        {QStringLiteral("Angra - Paraty")},
        {QStringLiteral("231°")},
        {QStringLiteral("12,34 M")},
        {QStringLiteral("02:22:16s")},
        {QStringLiteral("25/03/2024 14:23")},
        {QStringLiteral("0,12 M")},
    }};
    return texts;
}

InstrumentBoxes DefaultBoxes()
{
    InstrumentBoxes boxes;
    const QSize screen(1920, 1080);
    for (int i = 0; i < kInstrumentWindows; ++i)
        boxes[static_cast<std::size_t>(i)] = {QRect(QPoint(1500, 46 + 40 * i), DefaultInstrumentSize(i, screen)),
                                              true, true};
    Regroup(boxes);
    return boxes;
}

void PlusStep(benchmark::State& state)
{
    const BoldValueMeasure measure;
    const PlainTextMeasure titles;
    const int title = titles.LineHeight(PixelSizeForCell(titles, 9));
    InstrumentBoxes boxes = DefaultBoxes();
    int sizes = 0;
    for (auto _ : state) {
        // alternate "+" and "-" so that the windows keep their sizes over the run
        GrowInstrumentBoxes(boxes, (state.iterations() & 1) ? -1 : 1);
        for (int i = 0; i < kInstrumentWindows; ++i) {
            const QRect& r = boxes[static_cast<std::size_t>(i)].Bounds;
            const QStringList& texts = Texts()[static_cast<std::size_t>(i)];
            sizes += FitValueFont(measure, texts, r.width() - 8, r.height() - 8 - title, int(texts.size()));
        }
    }
    benchmark::DoNotOptimize(sizes);
    state.SetItemsProcessed(state.iterations());
}

void MeasureTextsOnce(benchmark::State& state)
{
    const BoldValueMeasure measure;
    int widths = 0;
    for (auto _ : state)
        for (const QStringList& texts : Texts())
            for (const QString& text : texts)
                widths += measure.TextWidth(24, text);
    benchmark::DoNotOptimize(widths);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(PlusStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeasureTextsOnce)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintFloorRatio("\"+\" step, 13 windows refitted and regrouped", "PlusStep", "MeasureTextsOnce",
                                 "measuring the 13 texts once", "under 20: a handful of measurements per window");
    });
}
