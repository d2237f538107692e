#pragma once
// Where every field of the settings record comes from: its section and key
// in the settings file, the value it takes when the key is missing, the value
// a present but empty key gives, which part of the file loads it and how the
// key's text is read. The loaders and the writer walk this table; the record
// is filled with its defaults from it.
#include "config/Settings.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

// A value of a field, in the field's own type (texts are UTF-8).
using SettingsValue = std::variant<bool, std::int32_t, float, double, std::string_view>;

// One field of a record, to be read or written through the table.
using SettingsFieldRef = std::variant<bool*, std::int32_t*, float*, double*, TextFieldRef>;

// Which load fills a field.
enum class SettingsPart
{
    Main,     // read when the main window is created
    Options,  // read when the options dialog is created
    RunTime,  // never stored: set while the program runs
};

// How the text of the key becomes the field's value.
enum class SettingsRule
{
    Plain,            // numbers as written; yes/no: a first character "Y" in either case; texts as they are
    Absolute,         // the absolute value of the number (saturated: the absolute value of
                      // the most negative int32 does not exist)
    UpperCaseYes,     // yes only for an upper-case "Y"
    SecondsToMs,      // the key holds seconds, the field milliseconds: absolute value × 1000,
                      // saturated at the int32 range (the product overflows above 2147483 s)
    DisplayDistance,  // the key holds the display distance unit: divided by DistanceFactor
    UnitName,         // derived from a unit or format name (DistanceUnitFromKey, SpeedUnitFromKey,
                      // CoordinateFormatFromKey; the course label from Course with MagDecl)
    Declination,      // the number of MagDecl, negated when it holds "E" or "e", kept only with Course "M"
    Ignored,          // the key is read and ignored: the field always takes its default
    Built,            // never stored: built from other fields (BuildEditMasks)
};

struct SettingsField
{
    std::string_view Name;                    // the field's name in SettingsRecord
    SettingsFieldRef (*Field)(SettingsRecord&);
    SettingsPart Part;
    std::string_view Section;                 // empty for run-time fields
    std::string_view Key;                     // empty for run-time fields
    SettingsValue Default;                    // when the key is missing (run-time: the value once loaded)
    SettingsValue Empty;                      // when the key is present with an empty value
    SettingsRule Rule;
};

// A value set before the options part is read, which a present but empty key
// of some fields leaves in place.
struct SettingsPreset
{
    std::string_view Name;
    SettingsFieldRef (*Field)(SettingsRecord&);
    SettingsValue Value;
};

// Every field of SettingsRecord, in declaration order.
std::span<const SettingsField> SettingsFields();
// The field of that name, or nullptr.
const SettingsField* FindSettingsField(std::string_view name);
// The presets of the options part, in the order they are set.
std::span<const SettingsPreset> OptionPresets();

// Stores value into the field; false (and nothing stored) when the value's
// type is not the field's. Texts are cut to the field's bound.
bool StoreSettingsValue(const SettingsFieldRef& field, const SettingsValue& value);
// The field's present value.
SettingsValue LoadSettingsValue(const SettingsFieldRef& field);

// Every field zero, false or empty: the record before anything is loaded.
void ResetSettings(SettingsRecord& settings);
// The presets the options part sets before it reads its keys.
void ApplyOptionPresets(SettingsRecord& settings);
// The record as both parts leave it when the file holds no key: zeroed,
// presets applied, every field at its default, the edit masks built.
void FillSettingsDefaults(SettingsRecord& settings);

// A key of the settings file that the record does not hold (the main
// window's, the own ship's, the options dialog's own controls'): its texts
// when missing and when present but empty. Folder keys and the instrument
// windows' geometry have defaults computed from the program folder and the
// screen, and are not listed.
struct SettingsOutsideKey
{
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;  // when the key is missing
    std::string_view Empty;    // when the key is present with an empty value
};
std::span<const SettingsOutsideKey> OutsideSettingsKeys();
// The row of that key (names compared without regard to case), or nullptr:
// a key not listed is empty when missing.
const SettingsOutsideKey* FindOutsideSettingsKey(std::string_view section, std::string_view key);

// A display unit derived from a unit name of the settings file.
struct DisplayUnit
{
    double Factor;           // stored value × Factor = displayed value
    int LabelId;             // the label's string-table id
    std::string_view Label;  // the label itself (UTF-8)
};
// [Units] Distance: "KM" kilometres, "MT" metres, anything else nautical
// miles; case is ignored.
DisplayUnit DistanceUnitFromKey(std::string_view text);
// [Units] Speed: "KMH" kilometres per hour, anything else knots; case is ignored.
DisplayUnit SpeedUnitFromKey(std::string_view text);
// [Units] Coordinates: "GMS" (case ignored) is 1, degrees minutes and
// seconds; anything else 0, degrees and decimal minutes.
std::int32_t CoordinateFormatFromKey(std::string_view text);
