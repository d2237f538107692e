/*
 * Keeps the day colours chosen for a widget in a dynamic property of that widget and puts their
 * night versions into its palette. SetScreenColour records a role's day colour and shows it at the
 * present level; ShowNightLevel later walks the application's widgets and works the colours out
 * afresh from what was recorded. Since a night colour comes from the stored day colour and not
 * from the palette, repeated changes of level do not dim it twice.
 */
#include "config/ui/NightWidgets.h"

#include "config/NightColours.h"
#include "config/Settings.h"

#include <QApplication>
#include <QVariantMap>
#include <QWidget>

namespace {

// the day colours a widget chose, by role number: the colour and how it dims
constexpr const char* kDayColours = "velmoraDayColours";

void Show(QWidget& widget, const QVariantMap& colours, int level)
{
    // Starts from the widget's present palette, so roles without an entry in the map keep their
    // colours.
    QPalette palette = widget.palette();
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        const auto role = static_cast<QPalette::ColorRole>(it.key().toInt());
        const QVariantList day = it.value().toList();
        const QColor colour = NightScreenColour(day.value(0).value<QColor>(),
                                                static_cast<ScreenRole>(day.value(1).toInt()), level);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, colour);
    }
    widget.setPalette(palette);
}

}  // namespace

void SetScreenColour(QWidget& widget, QPalette::ColorRole role, const QColor& day)
{
    SetScreenColour(widget, role, day, ScreenRoleOf(role));
}

void SetScreenColour(QWidget& widget, QPalette::ColorRole role, const QColor& day, ScreenRole screen)
{
    const QString key = QString::number(static_cast<int>(role));
    const QVariantList colour {day, static_cast<int>(screen)};
    QVariantMap colours = widget.property(kDayColours).toMap();
    colours.insert(key, colour);
    widget.setProperty(kDayColours, colours);
    // Passes only the role just set; the others are already on show.
    Show(widget, {{key, colour}}, NightLevel(Settings));
}

void ShowNightLevel(int level)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        const QVariant colours = widget->property(kDayColours);
        if (colours.isValid())
            Show(*widget, colours.toMap(), level);
    }
}
