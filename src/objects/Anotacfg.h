#pragma once
// The rules of the text properties dialog: the texts it opens with, the font
// it offers, what refuses OK and what OK writes. A position whose text was
// not edited stays as it was, never moved by the rounding of its display.
#include <QString>

#include <cstdint>

class Anota;

// The font of a text as the dialog's font box shows it: a face, a height in
// pixels (negative: character height, as stored), the style bits (bold,
// italic, underline, strike-out) and the colour (red in the low byte).
struct AnotaFont {
    QString face;
    int height = 0;
    uint8_t style = 0;
    uint32_t colour = 0xff;
    bool operator==(const AnotaFont&) const = default;
};

AnotaFont AnotaFontOf(const Anota& text);
void TakeAnotaFont(Anota& text, const AnotaFont& font);

struct AnotaCfgFields {
    QString text;
    QString angle; // "45 °"
    bool arrow = false;
    bool mark = false;
    bool etiquette = false;
    int alignment = 1; // 1 right, 2 left, 3 above, 4 below
    QString latitude;  // compact digit texts, as the masks read them
    QString longitude;
    AnotaFont font;
};

AnotaCfgFields AnotaCfgFieldsOf(const Anota& text);

// The angle field: whole degrees followed by " °"; read back whole (the "°"
// allowed after the number), from -360 to 360; false for anything else.
QString AnotaAngleText(int degrees);
bool TypedAnotaAngle(const QString& text, int& degrees);

// The text typed into the text field, without "*", "/", "<", ">", "?" and "\".
QString TypedAnotaText(const QString& text);
// OK is offered while the text holds a character.
bool AnotaOkEnabled(const QString& text);
// The message that refuses OK, empty when none does: a text the file cannot
// hold (outside Windows-1252) would come back as "?"; an angle that does not
// read.
QString AnotaCfgRefusal(const AnotaCfgFields& typed);

// OK: font, the settings' next font height, text, angle, the three options,
// the position when its texts were edited and read, and the alignment.
void ApplyAnotaCfg(Anota& text, const AnotaCfgFields& opened, const AnotaCfgFields& typed);

// The faces the font box offers: the names a text stores for the bundled
// view face, the current one first when it is another.
QStringList AnotaFontFaces(const QString& current);
