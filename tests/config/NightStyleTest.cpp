// The program's style at night, on real controls drawn offscreen: a button
// down and one up, a box ticked and one empty, differ as much as the level's
// text from its background, an empty box stands out from its window, and by
// day every control is drawn exactly as the style beneath draws it.
#include "config/ui/NightStyle.h"

#include "config/NightColours.h"
#include "config/Settings.h"
#include "platform/Contrast.h"

#include <QCheckBox>
#include <QHash>
#include <QImage>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QImage Drawn(QWidget& widget, QStyle& style, int level)
{
    widget.setStyle(&style);
    if (level > 0)
        widget.setPalette(NightPalette(level));
    widget.resize(widget.sizeHint().expandedTo(QSize(40, 30)));
    return widget.grab().toImage();
}

// Over the style the program shows under X, whose down button is a few per
// cent darker than an up one.
std::unique_ptr<NightStyle> OverFusion()
{
    return std::make_unique<NightStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
}

// The commonest colour of a rectangle of a picture.
QColor Commonest(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best))
            best = it.key();
    return QColor::fromRgb(best);
}

double Lightest(const QImage& image, const QRect& rect)
{
    double lightest = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            lightest = std::max(lightest, RelativeLuminance(QColor::fromRgb(image.pixel(x, y))));
    return lightest;
}

// Where the style puts a check box's or radio button's indicator.
QRect Indicator(const QAbstractButton& button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    return button.style()->subElementRect(element, &option, &button);
}

TEST(NightStyleTest, StatesDifferAsMuchAsTheLevelsTextAndAnEmptyBoxStandsOut)
{
    const auto night = OverFusion();
    NightStyle& style = *night;
    for (int level = 1; level <= kNightLevels; ++level) {
        SCOPED_TRACE(level);
        const QScopedValueRollback<bool> mode(Settings.NightMode, true);
        // the vector palettes 2 to 4 are the levels 1 to 3
        const QScopedValueRollback<int> scheme(Settings.ColourScheme, level + 1);
        const double text = NightTextContrast(level);

        QToolButton up, down;
        for (QToolButton* b : {&up, &down}) {
            b->setText(QStringLiteral("Rastro"));
            b->setCheckable(true);
        }
        down.setChecked(true);
        const QImage upPicture = Drawn(up, style, level), downPicture = Drawn(down, style, level);
        const QColor upFace = Commonest(upPicture, upPicture.rect()), downFace = Commonest(downPicture, downPicture.rect());
        EXPECT_GE(ContrastRatio(upFace, downFace), text - 0.02) << upFace.name().toStdString() << " "
                                                                << downFace.name().toStdString();

        struct Case {
            const char* what;
            QStyle::SubElement indicator;
            bool round;
        };
        for (const Case& c : {Case {"check box", QStyle::SE_CheckBoxIndicator, false},
                              Case {"radio button", QStyle::SE_RadioButtonIndicator, true}}) {
            SCOPED_TRACE(c.what);
            std::unique_ptr<QAbstractButton> empty, ticked;
            if (c.round) {
                empty = std::make_unique<QRadioButton>();
                ticked = std::make_unique<QRadioButton>();
            } else {
                empty = std::make_unique<QCheckBox>();
                ticked = std::make_unique<QCheckBox>();
            }
            ticked->setChecked(true);
            const QImage emptyPicture = Drawn(*empty, style, level), tickedPicture = Drawn(*ticked, style, level);
            const QRect box = Indicator(*empty, c.indicator);
            ASSERT_FALSE(box.isEmpty());
            // the middle of the box: empty it shows the window, ticked the ink
            const QRect middle(box.center() - QPoint(1, 1), QSize(3, 3));
            const QColor emptyMiddle = Commonest(emptyPicture, middle);
            EXPECT_GE(ContrastRatio(emptyMiddle, Commonest(tickedPicture, box.adjusted(2, 2, -2, -2))), text - 0.02);
            // an empty box's frame against the window about it
            const QColor window = NightPalette(level).color(QPalette::Window);
            const double frame = Lightest(emptyPicture, box);
            EXPECT_GE((frame + 0.05) / (RelativeLuminance(window) + 0.05), text - 0.02);
            EXPECT_LE(frame, RelativeLuminance(NightInk(level)) + 1e-3);
        }
    }
}

TEST(NightStyleTest, ByDayEveryControlIsTheStyleBeneaths)
{
    const QScopedValueRollback<bool> mode(Settings.NightMode, false);
    const auto night = OverFusion();
    NightStyle& style = *night;
    QToolButton down;
    down.setText(QStringLiteral("Alarme"));
    down.setCheckable(true);
    down.setChecked(true);
    QCheckBox ticked(QStringLiteral("Alarmes"));
    ticked.setChecked(true);
    QRadioButton empty(QStringLiteral("noturna"));
    for (QWidget* w : std::initializer_list<QWidget*> {&down, &ticked, &empty}) {
        SCOPED_TRACE(w->metaObject()->className());
        const QImage night = Drawn(*w, style, 0);
        const QImage beneath = Drawn(*w, *style.baseStyle(), 0);
        EXPECT_EQ(night, beneath);
    }
}

}  // namespace
