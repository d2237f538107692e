// Labels are drawn from text laid out once and kept; the pictures must be the ones a plain
// measure-then-draw of the same text gives, pixel for pixel, in the view's own fonts.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/DeviceContext.h"
#include "platform/ViewFont.h"

namespace {

// The straightforward way: a fresh font and metrics, the width measured, then drawText.
void DrawPlainly(QImage& image, const Font& font, int x, int y, int align, bool opaque, const QString& text)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont f = DeviceContext::ToQFont(font);
    const QFontMetrics metrics(f);
    const int width = metrics.horizontalAdvance(text);
    int dx = 0;
    if ((align & TextCenter) == TextCenter)
        dx = -width / 2;
    else if (align & TextRight)
        dx = -width;
    int dy = 0;
    if ((align & TextBaseline) == TextBaseline)
        dy = -metrics.ascent();
    else if (align & TextBottom)
        dy = -metrics.height();
    p.translate(x, y);
    if (font.escapement != 0)
        p.rotate(-font.escapement / 10.0);
    if (opaque)
        p.fillRect(QRect(dx, dy, width, metrics.height()), QColor(255, 255, 255));
    p.setFont(f);
    p.setPen(QColor(255, 0, 0));
    p.drawText(QPoint(dx, dy + metrics.ascent()), text);
}

void DrawThroughContext(QImage& image, const Font& font, int x, int y, int align, bool opaque, const QString& text)
{
    {
        // an earlier label of the same text, so that this one is drawn from what was kept
        DeviceContext earlier(64, 64);
        SelectedFont selected(earlier, font);
        earlier.TextOut(0, 0, text);
    }
    DeviceContext dc(&image);
    SelectedFont selected(dc, font);
    dc.SetTextAlign(align);
    dc.SetBkMode(opaque ? BackgroundMode::Opaque : BackgroundMode::Transparent);
    dc.SetBkColor(QColor(255, 255, 255));
    dc.SetTextColor(QColor(255, 0, 0));
    dc.TextOut(x, y, text);
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

TEST(LabelText, DrawnAsAPlainMeasureAndDrawWouldDrawIt)
{
    // ship names as received (AIS reference decodings), the view's fonts as the view selects them
    const QStringList names = {QStringLiteral("EVER DIADEM"), QStringLiteral("CAPT.J.RIMES"),
                               QStringLiteral("GOZDEM-1"), QStringLiteral("HEALTH CONTROL 13"),
                               QStringLiteral("PROGUY"), QStringLiteral("Ação São João"), QStringLiteral("W12"),
                               QStringLiteral("i"), QStringLiteral("two\nlines"), QStringLiteral("tab\there")};
    struct Case {
        const char* what;
        Font font;
        int align;
        bool opaque;
    };
    Font underlined = ViewFont(12, 0, 700);
    underlined.underline = true;
    const Case cases[] = {
        {"target name", ViewFont(12, 0, 500), TextLeft | TextTop, true},
        {"negative height, bold", ViewFont(-14, 0, 700), TextLeft | TextTop, false},
        {"condensed, centred on the baseline", ViewFont(16, 5, 400), TextCenter | TextBaseline, false},
        {"right and bottom aligned", ViewFont(11, 0, 400), TextRight | TextBottom, true},
        {"turned", ViewFont(12, 0, 400, 450), TextLeft | TextTop, true},
        {"underlined", underlined, TextLeft | TextTop, false},
    };
    for (const Case& c : cases)
        for (const QString& name : names)
            for (const QPoint at : {QPoint(60, 40), QPoint(3, 77)}) {
                QImage plain(200, 120, QImage::Format_RGB32);
                plain.fill(QColor(20, 60, 120));
                QImage laid = plain;
                DrawPlainly(plain, c.font, at.x(), at.y(), c.align, c.opaque, name);
                DrawThroughContext(laid, c.font, at.x(), at.y(), c.align, c.opaque, name);
                EXPECT_EQ(DifferingPixels(plain, laid), 0) << c.what << ": " << name.toStdString();
                EXPECT_NE(plain, [&] {
                    QImage blank(200, 120, QImage::Format_RGB32);
                    blank.fill(QColor(20, 60, 120));
                    return blank;
                }()) << c.what << ": nothing drawn";
            }
}

TEST(LabelText, ExtentFollowsTheSelectedFont)
{
    // the kept widths belong to one font: another font must not be answered from them
    DeviceContext dc(10, 10);
    const QString text = QStringLiteral("EVER DIADEM");
    dc.SelectFont(ViewFont(12, 0, 400));
    const QSize small = dc.TextExtent(text);
    dc.SelectFont(ViewFont(24, 0, 400));
    const QSize large = dc.TextExtent(text);
    dc.SelectFont(ViewFont(12, 0, 400));
    EXPECT_EQ(dc.TextExtent(text), small);
    EXPECT_GT(large.width(), small.width() * 3 / 2);
    EXPECT_GT(large.height(), small.height() * 3 / 2);
    EXPECT_EQ(small.width(), QFontMetrics(DeviceContext::ToQFont(ViewFont(12, 0, 400))).horizontalAdvance(text));
}
