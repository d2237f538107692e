// The chart view's texts are drawn from the faces compiled into the program, never from an
// installed face of a similar name, so that pictures are the same on every machine.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

#include "platform/DeviceContext.h"
#include "platform/ViewFont.h"

namespace {

// A face's identity: its 'head' table carries the file's checksum adjustment and revision.
QByteArray HeadOf(const QRawFont& font)
{
    return font.fontTable("head");
}

QByteArray HeadOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return HeadOf(QRawFont(file.readAll(), 12));
}

} // namespace

TEST(ViewFont, EveryWidthAndWeightTheViewAsksForIsAShippedFile)
{
    // The machine's own DejaVu faces, condensed and bold among them, are what a family name
    // match would pick instead of ours; the check means something only with them present.
    const QStringList systemStyles = QFontDatabase::styles(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(systemStyles.contains(QStringLiteral("Bold")) &&
                systemStyles.contains(QStringLiteral("Condensed")))
        << "the system's DejaVu faces are missing (fonts-dejavu-core and fonts-dejavu-extra); styles: "
        << systemStyles.join(QLatin1Char(',')).toStdString();

    const QString family = ViewFontFace();
    const QStringList& files = ViewFontFiles();
    ASSERT_EQ(files.size(), 3);
    const QByteArray regular = HeadOfFile(files[0]);
    const QByteArray bold = HeadOfFile(files[1]);
    const QByteArray condensed = HeadOfFile(files[2]);
    ASSERT_FALSE(regular.isEmpty());
    ASSERT_FALSE(bold.isEmpty());
    ASSERT_FALSE(condensed.isEmpty());
    EXPECT_FALSE(QFontDatabase::families().filter(family).isEmpty());

    struct Case {
        int height, width, weight;
        const QByteArray* face; // null: whichever shipped face the stretch is nearest
    };
    // Graticule labels (chart and world styles, at print scales too), scale bar, quilt box ids,
    // and the weights between that the font database rounds to the nearest face.
    const Case cases[] = {
        {14, 5, 400, &condensed}, {28, 10, 400, &condensed}, {7, 3, 400, nullptr},
        {16, 0, 700, &bold},      {32, 0, 700, &bold},       {8, 0, 700, &bold},
        {12, 0, 800, &bold},      {10, 5, 400, nullptr},     {12, 0, 400, &regular},
        {-12, 0, 0, &regular},    {12, 0, 900, &bold},       {13, 0, 500, &regular},
    };
    for (const Case& c : cases) {
        Font font;
        font.face = family;
        font.height = c.height;
        font.width = c.width;
        font.weight = c.weight;
        const QFont resolved = DeviceContext::ToQFont(font);
        const QRawFont raw = QRawFont::fromFont(resolved);
        const QString what = QStringLiteral("height %1 width %2 weight %3 resolved to %4 %5")
                                 .arg(c.height)
                                 .arg(c.width)
                                 .arg(c.weight)
                                 .arg(raw.familyName(), raw.styleName());
        EXPECT_EQ(raw.familyName(), family) << what.toStdString();
        const QByteArray head = HeadOf(raw);
        if (c.face)
            EXPECT_EQ(head, *c.face) << what.toStdString();
        else
            EXPECT_TRUE(head == regular || head == condensed) << what.toStdString();
    }
}
