// Symbol outlines are drawn from stamps stroked once per shape: every target symbol, at every
// heading and wherever it lies on the picture, must set the pixels a direct stroke of the same
// polyline sets.
#include "shell/Globals.h"
#include "traffic/Target.h"

#include "TestSupport.h"
#include "platform/DeviceContext.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QColor kChart(250, 235, 180);

QString SymbolsFile()
{
    return QDir(testsupport::SourceDir()).filePath(QStringLiteral("resources/symbols.ini"));
}

// Keeps every polyline it is asked to draw, and draws it as any context does.
class KeepingContext : public DeviceContext {
public:
    using DeviceContext::DeviceContext;
    void Polyline(const QPoint* points, int count) override
    {
        lines.push_back({std::vector<QPoint>(points, points + count), CurrentPen()});
        DeviceContext::Polyline(points, count);
    }
    struct Line {
        std::vector<QPoint> points;
        Pen pen;
    };
    std::vector<Line> lines;
};

// The direct stroke: the same pen as the context makes of a wide solid pen.
void StrokeDirectly(QImage& image, const KeepingContext::Line& line)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(line.pen.colour, std::max(line.pen.width, 1));
    pen.setCapStyle(line.pen.width > 1 ? Qt::RoundCap : Qt::SquareCap);
    pen.setJoinStyle(line.pen.width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    p.setPen(pen);
    p.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
}

} // namespace

TEST(OutlineStroke, EveryTargetSymbolAtEveryHeadingMatchesADirectStroke)
{
    const SettingsRecord saved = Settings;
    Settings.NightMode = false;
    Settings.ShowTargetName = false;
    const QStringList sections = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("20"),
                                  QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("30")};
    int outlines = 0;
    for (const QString& section : sections) {
        Target t(QStringLiteral("STAMP"), section, SymbolsFile(), QString(), 57.0, 11.0, 0.0, 0.0, 10, 1, 'N');
        t.SetOrientedSymbol(true);
        t.SetProtectedSymbol(false); // its disc is not a polyline, and the stroke is opaque over it
        // positions on both sides of the picture's edges, where the stamp is clipped
        for (const QPoint at : {QPoint(40, 40), QPoint(157, 203), QPoint(2, 3), QPoint(318, 237)})
            for (int heading = 0; heading < 360; heading += 7) {
                t.SetCourse(heading);
                KeepingContext dc(320, 240);
                dc.FillRect(0, 0, 320, 240, Brush::Solid(kChart));
                QImage direct = *dc.Image();
                ASSERT_TRUE(t.DrawSymbol(dc, at.x(), at.y(), 0, 0, 319, 239, 0, 0.0));
                dc.Flush();
                if (dc.lines.empty())
                    continue; // a filled symbol: drawn as a polygon, no stroke to compare
                for (const KeepingContext::Line& line : dc.lines) {
                    ASSERT_EQ(line.pen.style, PenStyle::Solid);
                    StrokeDirectly(direct, line);
                    outlines += line.pen.width > 1 ? 1 : 0;
                }
                int differing = 0;
                for (int y = 0; y < direct.height(); ++y)
                    for (int x = 0; x < direct.width(); ++x)
                        differing += dc.Image()->pixel(x, y) != direct.pixel(x, y) ? 1 : 0;
                ASSERT_EQ(differing, 0) << dc.lines.size() << " lines, symbol " << section.toStdString() << " heading " << heading
                                               << " at " << at.x() << "," << at.y();
            }
    }
    EXPECT_GT(outlines, 0) << "no wide outline was drawn: the comparison means nothing";
    Settings = saved;
}

TEST(OutlineStroke, ShapesOfOnePenInTwoColoursStayApart)
{
    // two targets of one shape and different colours: the second must not reuse the first's stamp
    const QPoint triangle[4] = {{10, 10}, {30, 10}, {20, 30}, {10, 10}};
    DeviceContext dc(80, 40);
    {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(255, 0, 0)));
        dc.Polyline(triangle, 4);
    }
    QPoint moved[4];
    for (int i = 0; i < 4; ++i)
        moved[i] = triangle[i] + QPoint(40, 0);
    {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(0, 0, 255)));
        dc.Polyline(moved, 4);
    }
    dc.Flush();
    EXPECT_EQ(dc.GetPixel(20, 10), QColor(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(60, 10), QColor(0, 0, 255));
}
