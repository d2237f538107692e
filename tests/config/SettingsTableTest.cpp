/*
 * Compares the settings table row by row with a hand-written list of the record's fields, then
 * checks the defaults, presets, edit masks and unit names that go with it. The table reaches a
 * field through a variant of typed references, so the helpers turn such a reference, its values
 * and its key into texts or addresses that the tests can compare. The tests fill records of their
 * own; one reads the program-wide record and depends on nothing in the same process having left
 * values in it.
 */
#include <gtest/gtest.h>

#include "config/SettingsTable.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"

#include <QString>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

// ---- the number of members of an aggregate, counted by brace initialisation
struct AnyField
{
    // Needs no body, because the conversion is named only inside a requires expression, which is
    // not evaluated. Being a template, it lets one AnyField stand for a member of whatever type
    // the aggregate has at that place.
    template <class T>
    operator T() const;
};

// True when T can be brace-initialised from one AnyField for each index. The index itself is
// thrown away by the comma, so the pack supplies just the count: indices 0, 1 and 2 ask whether
// T{AnyField{}, AnyField{}, AnyField{}} is valid.
template <class T, std::size_t... I>
constexpr bool BraceInitialisableWith(std::index_sequence<I...>)
{
    return requires { T{(static_cast<void>(I), AnyField{})...}; };
}

// Counts upwards until one more initialiser is refused. An aggregate accepts fewer initialisers
// than it has members but not more, so a struct of two doubles passes with 1 and 2, fails with 3
// and gives 2. A raw array member would be counted element by element, so the result is the number
// of members as long as the record's texts are of a class type.
template <class T, std::size_t N = 0>
constexpr std::size_t MemberCount()
{
    if constexpr (BraceInitialisableWith<T>(std::make_index_sequence<N + 1>{}))
        return MemberCount<T, N + 1>();
    else
        return N;
}

// ---- the record's fields as the settings record's description lists them:
// field, type, "[Section] Key" or "—" for a run-time field, the default and,
// where the description gives one, the value of a present but empty key.
struct ExpectedRow
{
    const char* name;
    const char* type;
    const char* where;
    const char* value;
    const char* empty;
};

// The rows stand in the table's order, as they are compared index by index; a new field needs its
// row at the same position. A bool row that has a key and leaves the last column blank expects N
// for an empty key, which is why DatumWGS84 spells out its Y.
const ExpectedRow kExpected[] = {
    {"DistanceFactor", "double", "[Units] Distance", "1.0", ""},
    {"DistanceUnitLabel", "char[20]", "[Units] Distance", "\"M\"", ""},
    {"SpeedFactor", "double", "[Units] Speed", "1.0", ""},
    {"SpeedUnitLabel", "char[20]", "[Units] Speed", "\"nós\"", ""},
    {"CourseRefLabel", "char[20]", "[Units] Course", "\"T\"", ""},
    {"MagneticDeclination", "double", "[Units] MagDecl", "0.0", ""},
    {"GPSMagDecl", "bool", "[Units] GPSMagDecl", "N", ""},
    {"ExtItfEnabled", "bool", "[ExtItf] Enabled", "N", ""},
    {"WptRadius", "double", "[Defaults] WptRadius", "0.05", "0.1"},
    {"ShowWptRadius", "bool", "[Defaults] ShowWptRadius", "N", ""},
    {"ShowTargetName", "bool", "[Defaults] ShowTargetName", "Y", ""},
    {"VectorTarget", "bool", "[Defaults] VectorTarget", "N", ""},
    {"WptXTE", "double", "[Defaults] WptXTE", "0.05", ""},
    {"MinPMA", "double", "[Defaults] MinPMA", "1.0", ""},
    {"MinTPMA", "double", "[Defaults] MinTPMA", "5.0", "1.0"},
    {"CutSpeed", "double", "[Defaults] CutSpeed", "0.5", ""},
    {"MinDepth", "double", "[Defaults] MinDepth", "10.0", ""},
    {"DepthOffset", "double", "[Defaults] DepthOffset", "0.0", ""},
    // An empty key reads as 16, not -16: the key is read as its absolute
    // value, so -16 would not come back from the file it is written to.
    {"FontHeight", "int32", "[Defaults] FontHeight", "16", "16"},
    {"IcnSymbolZoom", "double", "[Defaults] IcnSymbolZoom", "1.00", ""},
    {"CoordinateFormat", "int32", "[Units] Coordinates", "0", ""},
    {"CoordinatesDecPlaces", "int32", "[Units] CoordinatesDecPlaces", "3", ""},
    {"DistancesDecPlaces", "int32", "[Units] DistancesDecPlaces", "3", ""},
    {"LatEditMask", "char[30]", "—", "built", ""},
    {"LonEditMask", "char[30]", "—", "built", ""},
    {"PortRx", "int32", "[ExtItf] PortRx", "0", ""},
    {"PortTx", "int32", "[ExtItf] PortTx", "0", ""},
    {"DR", "bool", "[GPS] DR", "N", ""},
    {"DatumWGS84", "bool", "[GPS] DatumWGS84", "Y", "Y"},  // read and ignored: always true
    {"RestoreWorkArea", "bool", "[Chart] RestoreWorkArea", "N", ""},
    {"AppPath", "char[255]", "[ExtItf] AppPath", "empty", ""},
    {"StartApp", "bool", "[ExtItf] StartApp", "N", ""},
    {"TrackColor", "int32", "[Defaults] TrackColor", "255", ""},
    {"TrackSaveInterval", "int32", "[Defaults] TrackSaveInterval", "0", ""},
    {"TrackDeltaCOG", "int32", "[Defaults] TrackDeltaCOG", "5", ""},
    {"TrackDeltaDistance", "double", "[Defaults] TrackDeltaDistance", "1.00", ""},
    {"TrackRouteWptDist", "double", "[Defaults] TrackRouteWptDist", "1.00", ""},
    {"TrackRouteWptVar", "int32", "[Defaults] TrackRouteWptVar", "5", ""},
    {"TrackANDLogic", "bool", "[Defaults] TrackANDLogic", "N", ""},
    {"NightMode", "bool", "—", "false", ""},
    {"NightVisionCoef", "float", "[Chart] NightVisionCoef", "0.8", ""},
    {"GridVisible", "bool", "—", "false", ""},
    {"GridNoLatLines", "bool", "—", "false", ""},
    {"GridLabelSide", "bool", "—", "false", ""},
    {"GridNoLonLines", "bool", "—", "false", ""},
    {"DrawScale", "double", "—", "1.0", ""},
    {"VesselSymbol", "char[3]", "[Vessel] Symbol", "\"20\"", ""},
    {"SpeakInterval", "int32", "[Voice] SpeakInterval", "0", ""},
    {"AlarmInterval", "int32", "[Defaults] AlarmInterval", "10", "0"},
    {"VisualAlarmDuration", "int32", "[Defaults] VisualAlarmDuration", "4", "0"},
    {"CourseDeviaSpeak", "int32", "[Voice] CourseDeviaSpeak", "0", ""},
    {"GpsSerialPort", "char[15]", "[GPS] SerialPort", "\"TCPIP\"", ""},
    {"GpsSerialSpeed", "char[15]", "[GPS] SerialSpeed", "\"4800\"", ""},
    {"SerialThreadSleep", "char[5]", "[GPS] SerialThreadSleep", "\"0\"", ""},
    {"AutoPilotSerialPort", "char[15]", "[AutoPilot] SerialPort", "empty", ""},
    {"AutoPilotSerialSpeed", "char[15]", "[AutoPilot] SerialSpeed", "\"4800\"", ""},
    {"AutoPilotTimer", "int32", "[AutoPilot] Timer", "0", ""},
    {"AutoPilotGPSOnly", "bool", "[AutoPilot] GPSOnly", "N", ""},
    {"ChartQuilt", "bool", "[Chart] ChartQuilt", "Y", ""},
    {"PickObjects", "bool", "[Chart] PickObjects", "Y", ""},
    {"PaintScale", "bool", "[Chart] PaintScale", "N", ""},
    {"RelativeMove", "bool", "[Chart] RelativeMove", "N", ""},
    {"AutoChart", "bool", "[Chart] AutoChart", "N", ""},
    {"AutoChartScroll", "bool", "[Chart] AutoChartScroll", "N", ""},
    {"BestChart", "bool", "[Chart] BestChart", "N", ""},
    {"Always1To1", "bool", "[Chart] Alw1:1", "N", ""},
    {"CourseUp", "bool", "[Chart] CourseUp", "N", ""},
    {"AutoNavNextWpt", "bool", "[Defaults] AutoNavNextWpt", "N", ""},
    {"ShowDeep", "bool", "[S57] ShowDeep", "Y", ""},
    {"ShowText", "bool", "[S57] ShowText", "N", ""},
    {"VectorKernelReady", "bool", "—", "false", ""},
    {"ShowShallowDeep", "bool", "[S57] ShowShallowDeep", "Y", ""},
    {"ShowTwoShades", "bool", "[S57] ShowTwoShades", "N", ""},
    {"SafetyDepth", "double", "[S57] SafetyDepth", "5.0", ""},
    {"SafetyContour", "double", "[S57] SafetyContour", "5.0", ""},
    {"DeepContour", "double", "[S57] DeepContour", "10.0", ""},
    {"ShallowContour", "double", "[S57] ShallowContour", "2.0", ""},
    {"Overscale", "bool", "[S57] Overscale", "Y", ""},
    {"DepthCorrection", "double", "—", "0.0", ""},
    {"S57ShowGrid", "bool", "[S57] ShowGrid", "N", ""},
    {"AntiGround", "bool", "[S57] AntiGround", "Y", ""},
    {"TextOutline", "bool", "[S57] TextOutline", "N", ""},
    {"TextSizeFactor", "double", "[S57] TextSizeFactor", "1.0", ""},
    {"VectorLayerVisible", "bool", "—", "true", ""},
    {"ColourScheme", "int32", "—", "0", ""},
    {"AntiGrndMinDist", "double", "[S57] AntiGrndMinDist", "1.0", ""},
    {"AntiGrndProf", "double", "[S57] AntiGrndProf", "10.0", ""},
    {"AntiGrndAlt", "double", "[S57] AntiGrndAlt", "10.0", ""},
    {"AntiGrndAng", "int32", "[S57] AntiGrndAng", "40", ""},
    {"ShowGuardZone", "bool", "—", "false", ""},
    {"ScreenWidth", "int32", "[S57] ScreenWidth", "320", ""},
    {"ScreenHeight", "int32", "[S57] ScreenHeight", "240", ""},
};

// Gives the variant's alternative in the spelling of the type column of kExpected.
std::string TypeOf(const SettingsFieldRef& ref)
{
    if (std::holds_alternative<bool*>(ref))
        return "bool";
    if (std::holds_alternative<std::int32_t*>(ref))
        return "int32";
    if (std::holds_alternative<float*>(ref))
        return "float";
    if (std::holds_alternative<double*>(ref))
        return "double";
    // maxChars leaves out the terminator, so VesselSymbol with room for two characters comes out
    // as char[3]. For an alternative not handled above, std::get throws and the test fails instead
    // of reporting a wrong name.
    return "char[" + std::to_string(std::get<TextFieldRef>(ref).maxChars() + 1) + "]";
}

// Gives the place in the record that a reference leads to, whatever its type, so that fields can
// be told apart by address.
const void* AddressOf(const SettingsFieldRef& ref)
{
    return std::visit(
        [](const auto& r) -> const void* {
            // The branch has to be chosen at compile time, as the pointer alternatives have no
            // view(). For a text, the view's data must point into the record even while the text
            // is empty; the range check in CoversEveryMemberOfTheRecordOnce relies on that.
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, TextFieldRef>)
                return r.view().data();
            else
                return r;
        },
        ref);
}

// True when value is what the description's text says (Y/N, true/false,
// numbers, "quoted" texts, "empty").
bool Matches(const SettingsValue& value, std::string text)
{
    if (const bool* b = std::get_if<bool>(&value)) {
        if (text == "Y" || text == "true")
            return *b;
        if (text == "N" || text == "false")
            return !*b;
        // A word that is neither yes nor no is a mismatch, so a mistyped row cannot pass as false.
        return false;
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i == std::stoi(text);
    double number = 0;
    // The parsed number is narrowed before comparing: 0.8 as a float differs from 0.8 as a double,
    // so NightVisionCoef would not match if both sides were compared as doubles.
    if (const float* f = std::get_if<float>(&value))
        return ParseDecimal(text, number) && *f == static_cast<float>(number);
    if (const double* d = std::get_if<double>(&value))
        return ParseDecimal(text, number) && *d == number;
    const std::string_view s = std::get<std::string_view>(value);
    if (text == "empty" || text == "built")  // masks are built after the defaults
        return s.empty();
    // The quotes are required, so a bare word in a row does not match a text field. The length
    // check comes first because it keeps size() - 2 from wrapping round.
    return text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
           s == text.substr(1, text.size() - 2);
}

// Writes a field's place as the where column does, for example "[Chart] Alw1:1".
std::string Where(const SettingsField& f)
{
    // Both parts have to be empty for the dash. A field with a key but no section would give "[]
    // Key" and so fail against its row.
    if (f.Section.empty() && f.Key.empty())
        return "—";
    return "[" + std::string(f.Section) + "] " + std::string(f.Key);
}

// Every field of the record, as the table reaches it, is zero, false or empty.
void ExpectEveryFieldZero(SettingsRecord& s)
{
    // Sees just the fields the table lists. A member without a row would go unnoticed here, but it
    // makes the count in CoversEveryMemberOfTheRecordOnce fail.
    for (const SettingsField& f : SettingsFields()) {
        const SettingsValue v = LoadSettingsValue(f.Field(s));
        const bool zero = std::visit(
            [](const auto& x) {
                if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string_view>)
                    return x.empty();
                else
                    return x == std::decay_t<decltype(x)>{};
            },
            v);
        EXPECT_TRUE(zero) << f.Name;
    }
}

} // namespace

TEST(SettingsTable, CoversEveryMemberOfTheRecordOnce)
{
    // Taken from the type itself, so adding a member to the record without adding its row to the
    // table fails the next check.
    constexpr std::size_t members = MemberCount<SettingsRecord>();
    EXPECT_EQ(SettingsFields().size(), members);

    SettingsRecord record{};
    const auto* begin = reinterpret_cast<const char*>(&record);
    // Two rows that lead to the same member collide here. Together with the equal counts, distinct
    // addresses inside the record show that no member is left out in favour of another.
    std::set<const void*> seen;
    std::set<std::string_view> names;
    for (const SettingsField& f : SettingsFields()) {
        const auto* at = static_cast<const char*>(AddressOf(f.Field(record)));
        EXPECT_TRUE(at >= begin && at < begin + sizeof record) << f.Name;
        EXPECT_TRUE(seen.insert(at).second) << f.Name << " shares its field";
        EXPECT_TRUE(names.insert(f.Name).second) << f.Name << " listed twice";
        // Compares pointers, not contents: the lookup has to return the table's own entry, and the
        // table has to stay in one place between calls.
        EXPECT_EQ(FindSettingsField(f.Name), &f);
    }
    EXPECT_EQ(FindSettingsField("NoSuchField"), nullptr);
}

TEST(SettingsTable, MatchesTheDescriptionRowByRow)
{
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(std::size(kExpected), SettingsFields().size());
    SettingsRecord record{};
    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const ExpectedRow& e = kExpected[i];
        const SettingsField& f = SettingsFields()[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.Name, e.name) << "declaration order";
        EXPECT_EQ(TypeOf(f.Field(record)), e.type);
        EXPECT_EQ(Where(f), e.where);
        // Ties the two ways of marking a run-time field together: it has that part exactly when it
        // has no section and key.
        EXPECT_EQ(f.Part == SettingsPart::RunTime, std::string(e.where) == "—");
        // Matches goes by the type of the value, not of the field. An int32 10 would pass for the
        // text "10.0", since stoi stops at the point; storing the value into the field below is
        // what catches the wrong type.
        EXPECT_TRUE(Matches(f.Default, e.value));
        // Without a value of its own, a present but empty key gives the
        // default, except that an empty yes/no key reads as no.
        std::string empty = e.empty;
        // ChartQuilt defaults to Y but expects N here, while VectorLayerVisible, a bool without a
        // key, keeps its true. AlarmInterval has its own 0 and skips this step, although its
        // default is 10.
        if (empty.empty())
            empty = (std::string(e.type) == "bool" && f.Part != SettingsPart::RunTime) ? "N" : e.value;
        EXPECT_TRUE(Matches(f.Empty, empty));
        // Both values fit the field's type.
        EXPECT_TRUE(StoreSettingsValue(f.Field(record), f.Default));
        EXPECT_TRUE(StoreSettingsValue(f.Field(record), f.Empty));
    }
}

TEST(SettingsTable, MainPartIsWhatTheMainWindowLoads)
{
    // Checked in both directions: a field named here must be in the main part, and a field with a
    // key that is not named here must not be. Moving a field between the parts means changing this
    // set as well.
    const std::set<std::string_view> main = {
        "ExtItfEnabled", "PortRx",         "PortTx",
        "VesselSymbol",  "GpsSerialPort",  "GpsSerialSpeed",
        "SerialThreadSleep", "AutoPilotSerialPort", "AutoPilotSerialSpeed"};
    for (const SettingsField& f : SettingsFields()) {
        if (f.Part == SettingsPart::RunTime)
            continue;
        EXPECT_EQ(f.Part == SettingsPart::Main, main.count(f.Name) == 1) << f.Name;
    }
}

TEST(SettingsTable, EachKeyFillsOneFieldUnlessItNamesAUnit)
{
    // The unit keys Distance and Speed give both a factor and a label.
    std::map<std::pair<QString, QString>, std::string_view> owner;
    for (const SettingsField& f : SettingsFields()) {
        // Run-time fields have no key, so they would all collide on the same empty pair.
        if (f.Part == SettingsPart::RunTime)
            continue;
        // Lower-casing makes keys that differ only in case count as one, as they do in Windows
        // profile files.
        const auto id = std::make_pair(QString::fromUtf8(f.Section.data(), f.Section.size()).toLower(),
                                       QString::fromUtf8(f.Key.data(), f.Key.size()).toLower());
        // emplace leaves an existing entry alone, so it->second names the first field that claimed
        // the key. For [Units] Speed that is SpeedFactor by the time SpeedUnitLabel arrives.
        const auto [it, fresh] = owner.emplace(id, f.Name);
        if (!fresh) {
            EXPECT_EQ(f.Rule, SettingsRule::UnitName) << f.Name << " reuses the key of " << it->second;
            // The earlier owner is checked too, so a unit label cannot share a key with a field
            // that is read by another rule.
            EXPECT_EQ(FindSettingsField(it->second)->Rule, SettingsRule::UnitName) << it->second;
        }
    }
}

TEST(SettingsTable, StoringAValueOfAnotherTypeChangesNothing)
{
    SettingsRecord record{};
    // The reference leads into the local record, so the stores below can be seen both in
    // record.MinDepth and through depth.
    const SettingsFieldRef depth = FindSettingsField("MinDepth")->Field(record);
    // Numbers are not converted, even where nothing would be lost: a double field refuses the
    // int32 5.
    EXPECT_FALSE(StoreSettingsValue(depth, std::int32_t{5}));
    EXPECT_FALSE(StoreSettingsValue(depth, std::string_view("5")));
    EXPECT_EQ(record.MinDepth, 0.0);
    EXPECT_TRUE(StoreSettingsValue(depth, 5.5));
    EXPECT_EQ(std::get<double>(LoadSettingsValue(depth)), 5.5);

    const SettingsFieldRef symbol = FindSettingsField("VesselSymbol")->Field(record);
    EXPECT_FALSE(StoreSettingsValue(symbol, true));
    // The field has room for two characters, so a longer text is cut to "12" and the store still
    // reports success. Only a wrong type is refused.
    EXPECT_TRUE(StoreSettingsValue(symbol, std::string_view("123")));
    EXPECT_EQ(std::get<std::string_view>(LoadSettingsValue(symbol)), "12");
}

TEST(SettingsDefaults, AFileWithoutKeysGivesTheDocumentedRecord)
{
    SettingsRecord s{};
    // Without these two leftovers the test could not tell filling from zero apart from setting the
    // defaults over the old values.
    s.NightMode = true;  // left over from an earlier use: filling starts from zero
    s.ColourScheme = 4;
    FillSettingsDefaults(s);

    EXPECT_EQ(s.DistanceFactor, 1.0);
    EXPECT_EQ(s.DistanceUnitLabel, "M");
    EXPECT_EQ(s.SpeedFactor, 1.0);
    EXPECT_EQ(s.SpeedUnitLabel, "nós");
    EXPECT_EQ(s.CourseRefLabel, "T");
    EXPECT_EQ(s.MagneticDeclination, 0.0);
    EXPECT_EQ(s.CoordinateFormat, 0);
    EXPECT_EQ(s.CoordinatesDecPlaces, 3);
    // Filling also builds the masks, from the coordinate format 0 and the 3 decimals it has just
    // set.
    EXPECT_EQ(s.LatEditMask, ">00°00.000' L;0;_");
    EXPECT_EQ(s.LonEditMask, ">000°00.000' L;0;_");
    EXPECT_EQ(s.GpsSerialPort, "TCPIP");
    EXPECT_EQ(s.GpsSerialSpeed, "4800");
    EXPECT_TRUE(s.AutoPilotSerialPort.empty());
    EXPECT_TRUE(s.ChartQuilt);
    EXPECT_TRUE(s.PickObjects);
    EXPECT_TRUE(s.AntiGround);
    EXPECT_TRUE(s.DatumWGS84);
    EXPECT_EQ(s.MinDepth, s.AntiGrndProf);
    // This is the value for a missing key. A key that is present but empty gives 0.1 for the same
    // field, and so do the presets tested further down.
    EXPECT_EQ(s.WptRadius, 0.05);
    EXPECT_EQ(s.WptXTE, 0.05);
    EXPECT_EQ(s.MinTPMA, 5.0);
    EXPECT_EQ(s.FontHeight, 16);
    EXPECT_EQ(s.DrawScale, 1.0);
    EXPECT_TRUE(s.VectorLayerVisible);
    EXPECT_FALSE(s.NightMode);
    EXPECT_EQ(s.ColourScheme, 0);
    EXPECT_EQ(s.NightVisionCoef, 0.8f);
}

TEST(SettingsDefaults, ResetZeroesEveryField)
{
    SettingsRecord s{};
    // Gives the reset something to clear; on a record that is already zero the test would pass
    // even if the reset did nothing.
    FillSettingsDefaults(s);
    ResetSettings(s);
    ExpectEveryFieldZero(s);
}

// Nothing fills the program-wide record before its loaders run.
TEST(SettingsDefaults, ProgramWideRecordStartsZeroFilled)
{
    // Reads the shared record, so the outcome depends on what ran earlier in the process.
    // SettingsFixture zeroes it again after each of its tests, and any other test that fills it
    // has to do the same.
    ExpectEveryFieldZero(Settings);
}

TEST(SettingsDefaults, PresetsOfTheOptionsPartSetOnlyTheirFields)
{
    // The presets set before the options part is read, as the options
    // dialog's creation lists them.
    SettingsRecord s{};
    ApplyOptionPresets(s);
    // Starts from zero, so a preset that reaches beyond the fields named below shows up as a
    // difference. ScreenWidth, for one, must still be 0 and not its default of 320.
    SettingsRecord expected{};
    expected.DistanceFactor = 1.0;
    expected.SpeedFactor = 1.0;
    expected.DistanceUnitLabel = "M";
    expected.SpeedUnitLabel = "nós";
    expected.CourseRefLabel = "T";
    expected.MagneticDeclination = 0.0;
    // Several presets differ from the table's defaults and must not be aligned with them:
    // WptRadius is 0.1 against 0.05, WptXTE 1.0 against 0.05, and MinTPMA 1.0 against 5.0.
    expected.WptRadius = 0.1;
    expected.ShowWptRadius = true;
    expected.ShowTargetName = true;
    expected.WptXTE = 1.0;
    expected.MinPMA = 1.0;
    expected.MinTPMA = 1.0;
    expected.CutSpeed = 0.5;
    expected.MinDepth = 10.0;
    expected.DepthOffset = 0.0;
    // Negative here, while the table's default is 16. The preset goes straight into the record and
    // does not pass through the key, whose reading drops the sign.
    expected.FontHeight = -16;
    expected.IcnSymbolZoom = 1.0;
    expected.NightVisionCoef = 0.8f;
    expected.DrawScale = 1.0;
    for (const SettingsField& f : SettingsFields())
        EXPECT_EQ(LoadSettingsValue(f.Field(s)), LoadSettingsValue(f.Field(expected))) << f.Name;
}

TEST(SettingsEditMasks, FollowFormatAndClampedDecimals)
{
    struct Case
    {
        int format;
        int decimals;
        const char* lat;
        const char* lon;
    };
    // Format 0 ends with the minutes and format 1 adds seconds; the decimals belong to whichever
    // part comes last. Without decimals the point goes as well, so 00.000' becomes 00'. Longitude
    // differs from latitude just by its third degree digit.
    const Case cases[] = {
        {0, 3, ">00°00.000' L;0;_", ">000°00.000' L;0;_"},
        {0, 0, ">00°00' L;0;_", ">000°00' L;0;_"},
        {1, 3, ">00°00'00.000\" L;0;_", ">000°00'00.000\" L;0;_"},
        {1, 0, ">00°00'00\" L;0;_", ">000°00'00\" L;0;_"},
        {1, 9, ">00°00'00.000000000\" L;0;_", ">000°00'00.000000000\" L;0;_"},
        {1, 40, ">00°00'00.000000000\" L;0;_", ">000°00'00.000000000\" L;0;_"},  // clamped to 9
        {0, -2, ">00°00' L;0;_", ">000°00' L;0;_"},                              // clamped to 0
    };
    for (const Case& c : cases) {
        SettingsRecord s{};
        s.CoordinateFormat = c.format;
        s.CoordinatesDecPlaces = c.decimals;
        // Reads the format and the decimals from the record, so both have to be set before the
        // call.
        BuildEditMasks(s);
        EXPECT_EQ(s.LatEditMask, c.lat) << c.format << " " << c.decimals;
        EXPECT_EQ(s.LonEditMask, c.lon) << c.format << " " << c.decimals;
        // The reported number follows the same limits as the masks: 40 gives 9 and -2 gives 0.
        EXPECT_EQ(CoordinateDecimals(s), std::clamp(c.decimals, 0, 9));
    }
}

TEST(SettingsUnits, UnitNamesOfTheFile)
{
    struct Case
    {
        const char* text;
        double factor;
        int labelId;
        const char* label;
    };
    // The factor is the number of units in one nautical mile, 1.852 for kilometres and 1852 for
    // metres. Names match in any case but only as a whole, so "KMS" falls back to miles like an
    // empty text. The labels do differ by case: "M" is miles and "m" is metres.
    const Case distance[] = {
        {"KM", 1.852, 7791, "km"}, {"km", 1.852, 7791, "km"}, {"Km", 1.852, 7791, "km"},
        {"MT", 1852.0, 7792, "m"}, {"mt", 1852.0, 7792, "m"}, {"M", 1.0, 7781, "M"},
        {"", 1.0, 7781, "M"},      {"KMS", 1.0, 7781, "M"},   {"NM", 1.0, 7781, "M"},
    };
    // The two lists of names are separate: "KM" is a distance unit but no speed unit, so here it
    // falls back to knots.
    const Case speed[] = {
        {"KMH", 1.852, 7771, "km/h"}, {"kmh", 1.852, 7771, "km/h"},
        {"KTS", 1.0, 7761, "nós"},    {"", 1.0, 7761, "nós"},      {"KM", 1.0, 7761, "nós"},
    };
    // The cases are taken as auto because the two arrays differ in length, and a reference to the
    // array keeps that length for the loop.
    const auto check = [](const auto& cases, DisplayUnit (*unitOf)(std::string_view)) {
        for (const Case& c : cases) {
            const DisplayUnit u = unitOf(c.text);
            EXPECT_EQ(u.Factor, c.factor) << c.text;
            EXPECT_EQ(u.LabelId, c.labelId) << c.text;
            EXPECT_EQ(u.Label, c.label) << c.text;
        }
    };
    check(distance, &DistanceUnitFromKey);
    check(speed, &SpeedUnitFromKey);
    EXPECT_EQ(CoordinateFormatFromKey("GMS"), 1);
    EXPECT_EQ(CoordinateFormatFromKey("gms"), 1);
    EXPECT_EQ(CoordinateFormatFromKey("GM"), 0);
    EXPECT_EQ(CoordinateFormatFromKey(""), 0);
    // A longer text that merely starts with GMS is not accepted; like the other unknown names it
    // gives format 0.
    EXPECT_EQ(CoordinateFormatFromKey("GMSX"), 0);
}

TEST(SettingsUnits, LabelsAreTheStringTableTexts)
{
    // One name for each distinct unit is enough. The label exists twice, in the DisplayUnit and in
    // the string table under its id, and a change to just one of them fails here.
    for (const char* text : {"KM", "MT", "M"}) {
        const DisplayUnit u = DistanceUnitFromKey(text);
        EXPECT_EQ(LoadStr(u.LabelId).toStdString(), std::string(u.Label)) << text;
    }
    for (const char* text : {"KMH", "KTS"}) {
        const DisplayUnit u = SpeedUnitFromKey(text);
        EXPECT_EQ(LoadStr(u.LabelId).toStdString(), std::string(u.Label)) << text;
    }
    // No DisplayUnit leads to these two ids, so their texts are checked directly.
    EXPECT_EQ(LoadStr(7801), QString("T"));
    EXPECT_EQ(LoadStr(7811), QString("M"));
}
