/*
 * Builds font descriptions around one family name, which is looked up on the first call and kept
 * for the rest of the run.
 */
#include "view/ViewFont.h"

#include <QFontDatabase>
#include <QStringList>

QString ViewFontFace()
{
    static const QString face = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/DejaVuSans.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A font that fails to register yields no families, so the name is then given directly.
        return families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first();
    }();
    return face;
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
