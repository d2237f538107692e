#pragma once
// The value syntax of the settings files, and reading the record's fields
// through the settings table.
//
// - Yes/no: only the first character counts, "Y" in either case (some keys
//   take only an upper-case "Y").
// - Integers: the leading decimal digits with an optional sign; a text
//   without digits is 0.
// - Reals: the leading number of the text, the rest ignored ("10 s" is 10);
//   a ',' counts as the decimal point, as a Brazilian user types it.
#include "config/SettingsTable.h"

#include <QString>
#include <cstdint>

bool SettingsYes(const QString& text, bool upperCaseOnly = false);
std::int32_t SettingsInteger(const QString& text);
double SettingsReal(const QString& text);
// The absolute value of an integer, saturated (the most negative int32 has none).
std::int32_t SettingsAbsolute(std::int32_t value);
// The absolute integer of a text.
inline std::int32_t SettingsAbsoluteInteger(const QString& text)
{
    return SettingsAbsolute(SettingsInteger(text));
}
// Written yes/no.
QString SettingsYesNo(bool yes);
// A real written with a number of decimals ("%f" is 6).
QString SettingsFixed(double value, int decimals = 6);

// A key's text and whether the key is there at all.
struct SettingsKeyText
{
    bool Present = false;
    QString Text;  // empty when missing
};
// Reads a key; size as GetPrivateProfileString takes it (with the terminator).
SettingsKeyText ReadSettingsKey(const QString& section, const QString& key, const QString& file,
                                int size = 256);

// Reads a key the record does not hold: its text, or the outside-key table's
// text when it is missing or empty.
QString ReadOutsideKey(const QString& section, const QString& key, const QString& file,
                       int size = 256);

// Reads one field of the record by its table row (missing key: the default;
// present and empty: the empty fallback; else by the row's rule). A
// DisplayDistance field is divided by the record's DistanceFactor, so the
// distance unit must be read first; unit names and the declination take
// their own readers below.
void ReadSettingsField(const SettingsField& field, SettingsRecord& record, const QString& file);

// Reads every stored field of a part of the record, in table order: unit
// names set factor and label, Course with MagDecl sets the course label and
// the declination. The signed MagDecl number is returned (the own ship's
// magnetic variation takes it whatever the course reference).
double ReadSettingsPart(SettingsPart part, SettingsRecord& record, const QString& file);

// The signed number of a declination text: negative when it holds "E" or "e".
double DeclinationOf(const QString& text);
