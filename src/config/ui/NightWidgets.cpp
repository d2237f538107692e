#include "config/ui/NightWidgets.h"

#include "config/NightColours.h"
#include "config/Settings.h"

#include <QApplication>
#include <QVariantMap>
#include <QWidget>

namespace {

// the day colours a widget chose, by role number
constexpr const char* kDayColours = "velmoraDayColours";

void Show(QWidget& widget, const QVariantMap& colours, int level)
{
    QPalette palette = widget.palette();
    for (auto it = colours.begin(); it != colours.end(); ++it) {
        const auto role = static_cast<QPalette::ColorRole>(it.key().toInt());
        const QColor colour = NightScreenColour(it.value().value<QColor>(), ScreenRoleOf(role), level);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, role, colour);
    }
    widget.setPalette(palette);
}

}  // namespace

void SetScreenColour(QWidget& widget, QPalette::ColorRole role, const QColor& day)
{
    QVariantMap colours = widget.property(kDayColours).toMap();
    colours.insert(QString::number(static_cast<int>(role)), day);
    widget.setProperty(kDayColours, colours);
    Show(widget, {{QString::number(static_cast<int>(role)), day}}, NightLevel(Settings));
}

void ShowNightLevel(int level)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        const QVariant colours = widget->property(kDayColours);
        if (colours.isValid())
            Show(*widget, colours.toMap(), level);
    }
}
