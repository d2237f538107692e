/*
 * Holds the constant tables that tie each settings field to its key, its fallback values and its
 * reading rule, and the generic code that moves values through them. A row carries a function that
 * turns a record into a typed reference to one field, and the store and load functions work on
 * that reference without knowing which field it is. Defaults are filled in a fixed order: the
 * record is zeroed, the presets are applied, the row defaults are stored and the edit masks are
 * built last. Unit names and outside keys are matched without regard to case, field names exactly.
 */
#include "config/SettingsTable.h"

#include <QString>
#include <algorithm>
#include <type_traits>

namespace {

using namespace std::string_view_literals;

// The overload follows the field's declared type, so the reference keeps exactly that type. The
// parameters are non-const references, so a field of a type outside this set fails to compile
// instead of being converted.
SettingsFieldRef RefOf(bool& v) { return &v; }
SettingsFieldRef RefOf(std::int32_t& v) { return &v; }
SettingsFieldRef RefOf(float& v) { return &v; }
SettingsFieldRef RefOf(double& v) { return &v; }
// Texts of every bound N end up as the same TextFieldRef, so the variant needs one text
// alternative and not one for each length.
template <std::size_t N>
SettingsFieldRef RefOf(FixedText<N>& v) { return v.ref(); }

// Each member pointer yields its own function, all with the one signature that the tables store,
// so fields of different types fit in one array. The returned reference points into the record
// passed in and must not be used once that record is gone.
template <auto Member>
SettingsFieldRef FieldOf(SettingsRecord& settings)
{
    return RefOf(settings.*Member);
}

// The field's name and its accessor, written once per row.
#define SETTINGS_FIELD(name) #name##sv, &FieldOf<&SettingsRecord::name>

constexpr auto Main = SettingsPart::Main;
constexpr auto Opt = SettingsPart::Options;
// Rows of this part have no section and no key, yet their default still counts:
// FillSettingsDefaults stores it like the others. That is how VectorLayerVisible becomes true and
// DrawScale 1.0 after the zeroing.
constexpr auto Run = SettingsPart::RunTime;
// A run-time row with this rule has no key text for it to act on; the two edit masks carry Built
// instead.
constexpr auto Plain = SettingsRule::Plain;
constexpr auto Abs = SettingsRule::Absolute;

// Yes/no keys: only a first character "Y" means yes, so a present but empty
// key reads as no whatever the default.
const SettingsField kFields[] = {
    // ---- display units
    {SETTINGS_FIELD(DistanceFactor), Opt, "Units"sv, "Distance"sv, 1.0, 1.0, SettingsRule::UnitName},
    {SETTINGS_FIELD(DistanceUnitLabel), Opt, "Units"sv, "Distance"sv, "M"sv, "M"sv, SettingsRule::UnitName},
    {SETTINGS_FIELD(SpeedFactor), Opt, "Units"sv, "Speed"sv, 1.0, 1.0, SettingsRule::UnitName},
    {SETTINGS_FIELD(SpeedUnitLabel), Opt, "Units"sv, "Speed"sv, "nós"sv, "nós"sv, SettingsRule::UnitName},
    {SETTINGS_FIELD(CourseRefLabel), Opt, "Units"sv, "Course"sv, "T"sv, "T"sv, SettingsRule::UnitName},
    {SETTINGS_FIELD(MagneticDeclination), Opt, "Units"sv, "MagDecl"sv, 0.0, 0.0, SettingsRule::Declination},
    {SETTINGS_FIELD(GPSMagDecl), Opt, "Units"sv, "GPSMagDecl"sv, false, false, Plain},
    {SETTINGS_FIELD(ExtItfEnabled), Main, "ExtItf"sv, "Enabled"sv, false, false, Plain},
    // ---- values given to new objects, alarm thresholds
    {SETTINGS_FIELD(WptRadius), Opt, "Defaults"sv, "WptRadius"sv, 0.05, 0.1, Plain},
    {SETTINGS_FIELD(ShowWptRadius), Opt, "Defaults"sv, "ShowWptRadius"sv, false, false, Plain},
    {SETTINGS_FIELD(ShowTargetName), Opt, "Defaults"sv, "ShowTargetName"sv, true, false, Plain},
    {SETTINGS_FIELD(VectorTarget), Opt, "Defaults"sv, "VectorTarget"sv, false, false, Plain},
    {SETTINGS_FIELD(WptXTE), Opt, "Defaults"sv, "WptXTE"sv, 0.05, 0.05, Plain},
    {SETTINGS_FIELD(MinPMA), Opt, "Defaults"sv, "MinPMA"sv, 1.0, 1.0, Plain},
    {SETTINGS_FIELD(MinTPMA), Opt, "Defaults"sv, "MinTPMA"sv, 5.0, 1.0, Plain},
    {SETTINGS_FIELD(CutSpeed), Opt, "Defaults"sv, "CutSpeed"sv, 0.5, 0.5, Plain},
    {SETTINGS_FIELD(MinDepth), Opt, "Defaults"sv, "MinDepth"sv, 10.0, 10.0, Plain},
    {SETTINGS_FIELD(DepthOffset), Opt, "Defaults"sv, "DepthOffset"sv, 0.0, 0.0, Plain},
    // A present but empty FontHeight reads as 16, not the preset -16: the key
    // is read as its absolute value, so -16 would not survive a save and load.
    {SETTINGS_FIELD(FontHeight), Opt, "Defaults"sv, "FontHeight"sv, std::int32_t{16}, std::int32_t{16}, Abs},
    {SETTINGS_FIELD(IcnSymbolZoom), Opt, "Defaults"sv, "IcnSymbolZoom"sv, 1.0, 1.0, Abs},
    // ---- coordinates
    {SETTINGS_FIELD(CoordinateFormat), Opt, "Units"sv, "Coordinates"sv, std::int32_t{0}, std::int32_t{0}, SettingsRule::UnitName},
    {SETTINGS_FIELD(CoordinatesDecPlaces), Opt, "Units"sv, "CoordinatesDecPlaces"sv, std::int32_t{3}, std::int32_t{3}, Plain},
    {SETTINGS_FIELD(DistancesDecPlaces), Opt, "Units"sv, "DistancesDecPlaces"sv, std::int32_t{3}, std::int32_t{3}, Plain},
    {SETTINGS_FIELD(LatEditMask), Run, {}, {}, ""sv, ""sv, SettingsRule::Built},
    {SETTINGS_FIELD(LonEditMask), Run, {}, {}, ""sv, ""sv, SettingsRule::Built},
    // ---- external interface and GPS options
    {SETTINGS_FIELD(PortRx), Main, "ExtItf"sv, "PortRx"sv, std::int32_t{0}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(PortTx), Main, "ExtItf"sv, "PortTx"sv, std::int32_t{0}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(DR), Opt, "GPS"sv, "DR"sv, false, false, Plain},
    {SETTINGS_FIELD(DatumWGS84), Opt, "GPS"sv, "DatumWGS84"sv, true, true, SettingsRule::Ignored},
    {SETTINGS_FIELD(RestoreWorkArea), Opt, "Chart"sv, "RestoreWorkArea"sv, false, false, Plain},
    {SETTINGS_FIELD(AppPath), Opt, "ExtItf"sv, "AppPath"sv, ""sv, ""sv, Plain},
    {SETTINGS_FIELD(StartApp), Opt, "ExtItf"sv, "StartApp"sv, false, false, Plain},
    // ---- track recording and routes from tracks
    {SETTINGS_FIELD(TrackColor), Opt, "Defaults"sv, "TrackColor"sv, std::int32_t{255}, std::int32_t{255}, Abs},
    {SETTINGS_FIELD(TrackSaveInterval), Opt, "Defaults"sv, "TrackSaveInterval"sv, std::int32_t{0}, std::int32_t{0}, Abs},
    {SETTINGS_FIELD(TrackDeltaCOG), Opt, "Defaults"sv, "TrackDeltaCOG"sv, std::int32_t{5}, std::int32_t{5}, Abs},
    {SETTINGS_FIELD(TrackDeltaDistance), Opt, "Defaults"sv, "TrackDeltaDistance"sv, 1.0, 1.0, Abs},
    {SETTINGS_FIELD(TrackRouteWptDist), Opt, "Defaults"sv, "TrackRouteWptDist"sv, 1.0, 1.0, Abs},
    {SETTINGS_FIELD(TrackRouteWptVar), Opt, "Defaults"sv, "TrackRouteWptVar"sv, std::int32_t{5}, std::int32_t{5}, Abs},
    {SETTINGS_FIELD(TrackANDLogic), Opt, "Defaults"sv, "TrackANDLogic"sv, false, false, SettingsRule::UpperCaseYes},
    // ---- display state
    {SETTINGS_FIELD(NightMode), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(NightVisionCoef), Opt, "Chart"sv, "NightVisionCoef"sv, 0.8f, 0.8f, Plain},
    {SETTINGS_FIELD(GridVisible), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(GridNoLatLines), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(GridLabelSide), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(GridNoLonLines), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(DrawScale), Run, {}, {}, 1.0, 1.0, Plain},
    // ---- own-ship symbol, voice and alarm timing
    {SETTINGS_FIELD(VesselSymbol), Main, "Vessel"sv, "Symbol"sv, "20"sv, "20"sv, Plain},
    {SETTINGS_FIELD(SpeakInterval), Opt, "Voice"sv, "SpeakInterval"sv, std::int32_t{0}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(AlarmInterval), Opt, "Defaults"sv, "AlarmInterval"sv, std::int32_t{10}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(VisualAlarmDuration), Opt, "Defaults"sv, "VisualAlarmDuration"sv, std::int32_t{4}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(CourseDeviaSpeak), Opt, "Voice"sv, "CourseDeviaSpeak"sv, std::int32_t{0}, std::int32_t{0}, Plain},
    // ---- ports
    {SETTINGS_FIELD(GpsSerialPort), Main, "GPS"sv, "SerialPort"sv, "TCPIP"sv, "TCPIP"sv, Plain},
    {SETTINGS_FIELD(GpsSerialSpeed), Main, "GPS"sv, "SerialSpeed"sv, "4800"sv, "4800"sv, Plain},
    {SETTINGS_FIELD(SerialThreadSleep), Main, "GPS"sv, "SerialThreadSleep"sv, "0"sv, "0"sv, Plain},
    {SETTINGS_FIELD(AutoPilotSerialPort), Main, "AutoPilot"sv, "SerialPort"sv, ""sv, ""sv, Plain},
    {SETTINGS_FIELD(AutoPilotSerialSpeed), Main, "AutoPilot"sv, "SerialSpeed"sv, "4800"sv, "4800"sv, Plain},
    {SETTINGS_FIELD(AutoPilotTimer), Opt, "AutoPilot"sv, "Timer"sv, std::int32_t{0}, std::int32_t{0}, SettingsRule::SecondsToMs},
    {SETTINGS_FIELD(AutoPilotGPSOnly), Opt, "AutoPilot"sv, "GPSOnly"sv, false, false, Plain},
    // ---- chart switches shared by all chart windows
    {SETTINGS_FIELD(ChartQuilt), Opt, "Chart"sv, "ChartQuilt"sv, true, false, Plain},
    {SETTINGS_FIELD(PickObjects), Opt, "Chart"sv, "PickObjects"sv, true, false, Plain},
    {SETTINGS_FIELD(PaintScale), Opt, "Chart"sv, "PaintScale"sv, false, false, Plain},
    {SETTINGS_FIELD(RelativeMove), Opt, "Chart"sv, "RelativeMove"sv, false, false, Plain},
    {SETTINGS_FIELD(AutoChart), Opt, "Chart"sv, "AutoChart"sv, false, false, Plain},
    {SETTINGS_FIELD(AutoChartScroll), Opt, "Chart"sv, "AutoChartScroll"sv, false, false, Plain},
    {SETTINGS_FIELD(BestChart), Opt, "Chart"sv, "BestChart"sv, false, false, Plain},
    {SETTINGS_FIELD(Always1To1), Opt, "Chart"sv, "Alw1:1"sv, false, false, Plain},
    {SETTINGS_FIELD(CourseUp), Opt, "Chart"sv, "CourseUp"sv, false, false, Plain},
    {SETTINGS_FIELD(AutoNavNextWpt), Opt, "Defaults"sv, "AutoNavNextWpt"sv, false, false, Plain},
    // ---- vector charts
    {SETTINGS_FIELD(ShowDeep), Opt, "S57"sv, "ShowDeep"sv, true, false, Plain},
    {SETTINGS_FIELD(ShowText), Opt, "S57"sv, "ShowText"sv, false, false, Plain},
    {SETTINGS_FIELD(VectorKernelReady), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(ShowShallowDeep), Opt, "S57"sv, "ShowShallowDeep"sv, true, false, Plain},
    {SETTINGS_FIELD(ShowTwoShades), Opt, "S57"sv, "ShowTwoShades"sv, false, false, Plain},
    {SETTINGS_FIELD(SafetyDepth), Opt, "S57"sv, "SafetyDepth"sv, 5.0, 5.0, Plain},
    {SETTINGS_FIELD(SafetyContour), Opt, "S57"sv, "SafetyContour"sv, 5.0, 5.0, Plain},
    {SETTINGS_FIELD(DeepContour), Opt, "S57"sv, "DeepContour"sv, 10.0, 10.0, Plain},
    {SETTINGS_FIELD(ShallowContour), Opt, "S57"sv, "ShallowContour"sv, 2.0, 2.0, Plain},
    {SETTINGS_FIELD(Overscale), Opt, "S57"sv, "Overscale"sv, true, false, Plain},
    {SETTINGS_FIELD(DepthCorrection), Run, {}, {}, 0.0, 0.0, Plain},
    {SETTINGS_FIELD(S57ShowGrid), Opt, "S57"sv, "ShowGrid"sv, false, false, Plain},
    {SETTINGS_FIELD(AntiGround), Opt, "S57"sv, "AntiGround"sv, true, false, Plain},
    {SETTINGS_FIELD(TextOutline), Opt, "S57"sv, "TextOutline"sv, false, false, Plain},
    {SETTINGS_FIELD(TextSizeFactor), Opt, "S57"sv, "TextSizeFactor"sv, 1.0, 1.0, Plain},
    {SETTINGS_FIELD(VectorLayerVisible), Run, {}, {}, true, true, Plain},
    {SETTINGS_FIELD(ColourScheme), Run, {}, {}, std::int32_t{0}, std::int32_t{0}, Plain},
    {SETTINGS_FIELD(AntiGrndMinDist), Opt, "S57"sv, "AntiGrndMinDist"sv, 1.0, 1.0, SettingsRule::DisplayDistance},
    {SETTINGS_FIELD(AntiGrndProf), Opt, "S57"sv, "AntiGrndProf"sv, 10.0, 10.0, Plain},
    {SETTINGS_FIELD(AntiGrndAlt), Opt, "S57"sv, "AntiGrndAlt"sv, 10.0, 10.0, Plain},
    {SETTINGS_FIELD(AntiGrndAng), Opt, "S57"sv, "AntiGrndAng"sv, std::int32_t{40}, std::int32_t{40}, Plain},
    {SETTINGS_FIELD(ShowGuardZone), Run, {}, {}, false, false, Plain},
    {SETTINGS_FIELD(ScreenWidth), Opt, "S57"sv, "ScreenWidth"sv, std::int32_t{320}, std::int32_t{320}, Plain},
    {SETTINGS_FIELD(ScreenHeight), Opt, "S57"sv, "ScreenHeight"sv, std::int32_t{240}, std::int32_t{240}, Plain},
};

// Set before the options part is read; a key that is present but empty
// leaves some of them in place (the Empty column of those fields).
const SettingsPreset kPresets[] = {
    {SETTINGS_FIELD(DistanceFactor), 1.0},
    {SETTINGS_FIELD(SpeedFactor), 1.0},
    {SETTINGS_FIELD(DistanceUnitLabel), "M"sv},
    {SETTINGS_FIELD(SpeedUnitLabel), "nós"sv},
    {SETTINGS_FIELD(CourseRefLabel), "T"sv},
    {SETTINGS_FIELD(MagneticDeclination), 0.0},
    {SETTINGS_FIELD(WptRadius), 0.1},
    {SETTINGS_FIELD(ShowWptRadius), true},
    {SETTINGS_FIELD(ShowTargetName), true},
    {SETTINGS_FIELD(WptXTE), 1.0},
    {SETTINGS_FIELD(MinPMA), 1.0},
    {SETTINGS_FIELD(MinTPMA), 1.0},
    {SETTINGS_FIELD(CutSpeed), 0.5},
    {SETTINGS_FIELD(MinDepth), 10.0},
    {SETTINGS_FIELD(DepthOffset), 0.0},
    {SETTINGS_FIELD(FontHeight), std::int32_t{-16}},
    {SETTINGS_FIELD(IcnSymbolZoom), 1.0},
    {SETTINGS_FIELD(AutoNavNextWpt), false},
    {SETTINGS_FIELD(NightMode), false},
    {SETTINGS_FIELD(NightVisionCoef), 0.8f},
    {SETTINGS_FIELD(GridVisible), false},
    {SETTINGS_FIELD(GridNoLatLines), false},
    {SETTINGS_FIELD(GridLabelSide), false},
    {SETTINGS_FIELD(DrawScale), 1.0},
    {SETTINGS_FIELD(GridNoLonLines), false},
};

#undef SETTINGS_FIELD

// Both columns are raw texts, not typed values as in kFields, so whoever reads a key still has to
// convert them. A missing AutoRemoveInterval gives "10" and an empty one gives an empty text,
// while UpdateTimer gives "1000" in both cases. The spelling of a key, such as AntenaOffsetX, is
// what the lookup matches and what settings files contain, so changing it here would lose the row
// for them.
const SettingsOutsideKey kOutsideKeys[] = {
    {"Timers"sv, "UpdateTimer"sv, "1000"sv, "1000"sv},
    {"Buttons"sv, "Small"sv, "N"sv, ""sv},
    {"Vessel"sv, "Mode"sv, ""sv, ""sv},
    {"Vessel"sv, "Contact"sv, ""sv, ""sv},
    {"Vessel"sv, "OrientedSymbol"sv, "Y"sv, ""sv},
    {"Vessel"sv, "ProtectedSymbol"sv, ""sv, ""sv},
    // An empty zoom would make the own ship invisible: it reads as 1.
    {"Vessel"sv, "ScaleFactor"sv, "1.0"sv, "1.0"sv},
    {"Vessel"sv, "VectorWidthMeters"sv, ""sv, ""sv},
    {"Vessel"sv, "VectorHeightMeters"sv, ""sv, ""sv},
    {"Vessel"sv, "AntenaOffsetX"sv, ""sv, ""sv},
    {"Vessel"sv, "AntenaOffsetY"sv, ""sv, ""sv},
    {"Vessel"sv, "Latitude"sv, ""sv, ""sv},
    {"Vessel"sv, "Longitude"sv, ""sv, ""sv},
    {"Chart"sv, "Alarms"sv, "N"sv, ""sv},
    {"Chart"sv, "AlarmSound"sv, "Y"sv, ""sv},
    {"AIS"sv, "UseVDO"sv, "N"sv, ""sv},
    {"AIS"sv, "AutoRemoveInterval"sv, "10"sv, ""sv},
    {"USB"sv, "ActivateGarminUSB"sv, "N"sv, ""sv},
    {"S57"sv, "ActivateOnOpening"sv, "N"sv, ""sv},
    {"AutoPilot"sv, "APB"sv, "Y"sv, ""sv},
    {"AutoPilot"sv, "RMB"sv, "Y"sv, ""sv},
    {"AutoPilot"sv, "VTG"sv, "Y"sv, ""sv},
    {"AutoPilot"sv, "GLL"sv, "Y"sv, ""sv},
    {"AutoPilot"sv, "RMC"sv, "N"sv, ""sv},
};

// Letters outside ASCII are compared as characters and not as bytes, because both sides are
// decoded from UTF-8 first. Nothing is trimmed: " KM" with a leading space does not equal "KM".
bool SameText(std::string_view a, std::string_view b)
{
    // The sizes are passed along because a string_view need not end in a null character.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

} // namespace

// Several rows can share one key: [Units] Distance feeds both DistanceFactor and
// DistanceUnitLabel, so a section and key do not identify a single row. Order matters as well.
// DistanceFactor stands ahead of AntiGrndMinDist, whose DisplayDistance rule divides by it, so a
// walk from the top has the factor ready: with "KM", a key of 1.852 becomes 1.0.
std::span<const SettingsField> SettingsFields()
{
    return kFields;
}

// The search is linear and compares case, unlike FindOutsideSettingsKey: "minpma" finds nothing
// where "MinPMA" does. The pointer leads into the static table, so it stays valid while the
// program runs and must not be freed.
const SettingsField* FindSettingsField(std::string_view name)
{
    const auto it = std::find_if(std::begin(kFields), std::end(kFields),
                                 [name](const SettingsField& f) { return f.Name == name; });
    return it == std::end(kFields) ? nullptr : &*it;
}

std::span<const SettingsOutsideKey> OutsideSettingsKeys()
{
    return kOutsideKeys;
}

// A nullptr does not mean that the key is unknown to the program. [GPS] SerialPort, for one, has
// its row in kFields and is not found here.
const SettingsOutsideKey* FindOutsideSettingsKey(std::string_view section, std::string_view key)
{
    // Section and key must both match, and the first such row wins, so a second row for the same
    // pair would never be reached.
    for (const SettingsOutsideKey& row : kOutsideKeys)
        if (SameText(row.Section, section) && SameText(row.Key, key))
            return &row;
    return nullptr;
}

// Each preset names a field that also has a row in kFields. The two values may differ: WptRadius
// is preset to 0.1, but its default for a missing key is 0.05.
std::span<const SettingsPreset> OptionPresets()
{
    return kPresets;
}

// The result tells whether the types matched, not whether a text was stored whole: a text that had
// to be cut still gives true. The pointer inside the reference must not be null, since it is
// written through unchecked.
bool StoreSettingsValue(const SettingsFieldRef& field, const SettingsValue& value)
{
    // Visiting both variants at once pairs the field's type with the value's type, and each
    // pairing is settled at compile time.
    return std::visit(
        [](const auto& target, const auto& v) {
            using Target = std::decay_t<decltype(target)>;
            using Value = std::decay_t<decltype(v)>;
            // Texts are handled first because TextFieldRef is a class and not a pointer, so the
            // test on the pointed-to type below does not fit it.
            if constexpr (std::is_same_v<Target, TextFieldRef>) {
                if constexpr (std::is_same_v<Value, std::string_view>) {
                    target.assign(v);
                    return true;
                }
                return false;
            } else if constexpr (std::is_same_v<std::remove_pointer_t<Target>, Value>) {
                *target = v;
                return true;
            } else {
                // Even number types are not converted into each other. NightVisionCoef is a float,
                // so its rows hold 0.8f; a double 0.8 would end here and leave the field as it
                // was. For the same reason whole numbers in the tables are spelled std::int32_t.
                return false;
            }
        },
        field, value);
}

// Numbers and yes/no values come back as copies. A text comes back as a string_view, which owns
// nothing, so copy it if it has to outlast the record or a later change to the field.
SettingsValue LoadSettingsValue(const SettingsFieldRef& field)
{
    // The return type is spelled out because the branches yield different types, and std::visit
    // needs one common type for all alternatives.
    return std::visit(
        [](const auto& source) -> SettingsValue {
            if constexpr (std::is_same_v<std::decay_t<decltype(source)>, TextFieldRef>)
                return source.view();
            else
                return *source;
        },
        field);
}

void ResetSettings(SettingsRecord& settings)
{
    // Assigning a whole fresh record also covers fields added later, with no list to keep up. The
    // record stays at the same address, so pointers to its fields remain usable.
    settings = SettingsRecord{};
}

// Fields without a preset are left alone, so the record must be reset beforehand if old values are
// not to show through.
void ApplyOptionPresets(SettingsRecord& settings)
{
    // The result is not looked at, so a new preset has to carry the field's exact type or it has
    // no effect.
    for (const SettingsPreset& preset : kPresets)
        StoreSettingsValue(preset.Field(settings), preset.Value);
}

// Whatever the record held before is lost, so this belongs before any loading and not after it.
void FillSettingsDefaults(SettingsRecord& settings)
{
    ResetSettings(settings);
    ApplyOptionPresets(settings);
    // The defaults come after the presets and replace them: FontHeight goes from -16 to 16,
    // MinTPMA from 1.0 to 5.0 and ShowWptRadius from true to false.
    for (const SettingsField& field : kFields)
        StoreSettingsValue(field.Field(settings), field.Default);
    // The masks have to come last. They are built from other fields, which must hold their final
    // values, and the loop above has just stored empty texts in LatEditMask and LonEditMask.
    BuildEditMasks(settings);
}

// Stored distances are nautical miles, so 5 stored miles show as 5 × 1.852 = 9.26 with "KM" and as
// 9260 with "MT". Divide by Factor to get back from a displayed value.
DisplayUnit DistanceUnitFromKey(std::string_view text)
{
    if (SameText(text, "KM"))
        return {1.852, 7791, "km"};
    if (SameText(text, "MT"))
        return {1852.0, 7792, "m"};
    // The label is not a valid key for every unit. Metres are labelled "m", but the text "m"
    // passed in here lands on this line and gives nautical miles, labelled "M".
    return {1.0, 7781, "M"};
}

// Stored speeds are knots, so 10 knots show as 18.52 with "KMH". The name has no slash: the label
// "km/h" passed in here would give knots.
DisplayUnit SpeedUnitFromKey(std::string_view text)
{
    if (SameText(text, "KMH"))
        return {1.852, 7771, "km/h"};
    // The label is UTF-8, where the accented letter takes two bytes, so its size is 4 and not 3.
    return {1.0, 7761, "nós"};
}

// An empty text gives 0, which agrees with both fallback values of the CoordinateFormat row.
std::int32_t CoordinateFormatFromKey(std::string_view text)
{
    return SameText(text, "GMS") ? 1 : 0;
}
