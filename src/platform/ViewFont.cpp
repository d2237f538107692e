#include "platform/ViewFont.h"

#include <QFontDatabase>

namespace {
const QString kFamily = QStringLiteral("Velmora Sans");
}

const QStringList& ViewFontFiles()
{
    static const QStringList files = {
        QStringLiteral(":/fonts/VelmoraSans.ttf"),
        QStringLiteral(":/fonts/VelmoraSans-Bold.ttf"),
        QStringLiteral(":/fonts/VelmoraSansCondensed.ttf"),
    };
    return files;
}

QString ViewFontFace()
{
    // Registered once: the family exists only through these files, so every width and weight
    // the view asks for resolves to one of them (or is synthesised from one of them).
    static const bool registered = [] {
        bool all = true;
        for (const QString& file : ViewFontFiles())
            all = QFontDatabase::addApplicationFont(file) >= 0 && all;
        return all;
    }();
    (void)registered;
    return kFamily;
}

Font ViewFont(int height, int width, int weight, int escapement)
{
    Font font;
    font.height = height;
    font.width = width;
    font.weight = weight;
    font.escapement = escapement;
    font.face = ViewFontFace();
    return font;
}
