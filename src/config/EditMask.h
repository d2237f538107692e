#pragma once
// The coordinate edits' input masks as the settings record keeps them
// (">00°00.000' L;0;_"): ">" upper-cases what follows, "0" is a digit, "L" a
// letter, any other character a literal; after the first ';' a "0" keeps the
// literals out of the edit's value and the last character is the blank.
// The value of an edit is what the compact coordinate parser reads.
#include <QString>

// What Qt's line edit calls an input character of the record's mask syntax
// ('0' a digit required, '9' optional, '#' digit or sign, 'L'/'l' a letter,
// 'A'/'a' a letter or digit, 'C'/'c' any character); null for a literal.
QChar EditMaskInputCode(QChar m);

// The value of a text shown in an edit with this mask: the characters typed
// at the input positions (upper-cased after ">"), the literals left out when
// the mask says so. Positions the text does not reach, or holds the blank
// at, are left out.
QString EditMaskValue(const QString& mask, const QString& shown);

// The mask as the user sees it: the '.' before the decimals shown as the
// decimal point of the user's locale (">00°00,000' L;0;_" under pt_BR). The
// value read under either mask is the same.
QString DisplayEditMask(const QString& mask);

// A mark typed into a coordinate edit: '.' and ',' both become the decimal
// point of the user's locale, the literal the shown mask has before the
// decimals, so that either mark is read whatever the desktop's language.
QChar DisplayDecimalMark(QChar typed);

// Where a blank typed at cursor takes it in an edit with this mask: a blank
// ends the part being typed, as on paper ("28 59,700 N"), so the cursor goes
// past the literals that follow the part (the decimal point is within a part,
// not after one). At the start of a part, where the edit's own step past the
// literals already put it, the cursor stays.
int CursorAfterTypedBlank(const QString& mask, int cursor);
