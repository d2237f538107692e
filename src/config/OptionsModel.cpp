/*
 * Holds the state of the options dialog's controls apart from any widget and turns changes to them
 * into settings and calls on ports, vessel, charts and shell. Load reads the working file into the
 * settings, corrects them and fills the controls. A changed check box, text or radio button is
 * marked edited and passed to RunHandler, which writes the setting or starts the service. Handlers
 * may change a second control by the same path and stop once the two agree. OkProblem checks the
 * entries beforehand; Ok stores those that had to wait and saves.
 */
#include "config/OptionsModel.h"

#include "config/OptionsStrings.h"
#include "config/SettingsFiles.h"
#include "config/SettingsKeys.h"
#include "config/SettingsTable.h"
#include "platform/FormFields.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TypedEntry.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

using C = OptionsControl;

namespace {

constexpr int kMaxDistanceDecimals = 9;
constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;
// GpsPortChanged and AutoPilotPortChanged refuse a longer port name, while a longer speed is cut
// to this length.
constexpr int kMaxPortChars = 14;
// The night-vision coefficient's up-down, in tenths.
constexpr int kMinNightTenths = 1;
constexpr int kMaxNightTenths = 9;

// Relies on the enumerators of a group standing one after another. Inserting one between
// COM1CheckBox and COM16CheckBox would shift the slots behind it.
C Offset(C first, int i)
{
    return static_cast<C>(static_cast<int>(first) + i);
}

int Index(C control)
{
    return static_cast<int>(control);
}

// A range in the order of declaration, both ends included; the digits in the names play no part.
bool In(C control, C first, C last)
{
    return Index(control) >= Index(first) && Index(control) <= Index(last);
}

// The key by which the chart kernel knows a class: the item's text before its first blank,
// searched for in the first 255 characters. An item without a blank is its own key.
QString Acronym(const QString& item)
{
    const QString head = item.left(255);
    const qsizetype blank = head.indexOf(QLatin1Char(' '));
    return blank < 0 ? head : head.left(blank);
}

// Tenths of the night-vision coefficient within the up-down's range.
int NightTenths(double coefficient)
{
    // The small addition makes up for float rounding. A coefficient of 0.7 kept as a float reads
    // as 0.69999999, and ten times that would be floored to 6 instead of 7.
    const double tenths = std::floor(std::clamp(coefficient, 0.0, 1.0) * 10.0 + 1e-6);
    return std::clamp(static_cast<int>(tenths), kMinNightTenths, kMaxNightTenths);
}

QString WithUnit(double value, int decimals, const char* unit)
{
    return DisplayDecimalText(value, decimals) + QLatin1String(unit);
}

// How an edit of tab "Limites" (and the alarm times) becomes its field.
enum class EditKind { Distance, Number, Integer };
// One row serves reading, range check and storing. Of Real and Integer, the one that Kind calls
// for has to be set: LimitEditChanged uses it without a test, and the other is null.
struct EditField
{
    C Control;
    EditKind Kind;
    double SettingsRecord::*Real;
    std::int32_t SettingsRecord::*Integer;
    OptionsStrings::Id Label; // the field's name in a refusal
    const char* Unit;         // the label its text ends in; null: the distance unit's
    double Low, High;         // what the field takes, in what it shows
};
constexpr double kAny = kNoLimit;
// A course change of more than a turn is no change.
constexpr double kTurn = 360.0;
// The alarm times keep their up-downs' ranges.
constexpr double kMinAlarmInterval = 5, kMinVisualAlarm = 1, kMaxAlarmSeconds = 300;
// Low and High apply to the number as shown, so a distance is checked in the user's unit before it
// is converted. An empty Unit is not the same as null: the alarm times have no unit at all,
// whereas null asks for the distance unit's label.
const EditField kEditFields[] = {
    {C::Edit2, EditKind::Distance, &SettingsRecord::WptRadius, nullptr, OptionsStrings::Edit2Label, nullptr, 0, kAny},
    {C::Edit4, EditKind::Distance, &SettingsRecord::WptXTE, nullptr, OptionsStrings::Edit4Label, nullptr, 0, kAny},
    {C::Edit20, EditKind::Distance, &SettingsRecord::MinPMA, nullptr, OptionsStrings::Edit20Label, nullptr, 0, kAny},
    {C::Edit9, EditKind::Distance, &SettingsRecord::TrackDeltaDistance, nullptr, OptionsStrings::Edit9Label, nullptr,
     0, kAny},
    {C::Edit26, EditKind::Distance, &SettingsRecord::TrackRouteWptDist, nullptr, OptionsStrings::Edit26Label, nullptr,
     0, kAny},
    {C::Edit21, EditKind::Number, &SettingsRecord::MinTPMA, nullptr, OptionsStrings::Edit21Label, "min", 0, kAny},
    {C::Edit22, EditKind::Number, &SettingsRecord::CutSpeed, nullptr, OptionsStrings::Edit22Label, "kts", 0, kAny},
    {C::Edit24, EditKind::Number, &SettingsRecord::MinDepth, nullptr, OptionsStrings::Edit24Label, "m", 0, kAny},
    // the transducer may sit above the waterline
    {C::Edit25, EditKind::Number, &SettingsRecord::DepthOffset, nullptr, OptionsStrings::Edit25Label, "m", -kAny,
     kAny},
    {C::Edit7, EditKind::Integer, nullptr, &SettingsRecord::TrackSaveInterval, OptionsStrings::Edit7Label, "s", 0,
     std::numeric_limits<std::int32_t>::max()},
    {C::Edit8, EditKind::Integer, nullptr, &SettingsRecord::TrackDeltaCOG, OptionsStrings::Edit8Label, "°", 0, kTurn},
    {C::Edit27, EditKind::Integer, nullptr, &SettingsRecord::TrackRouteWptVar, OptionsStrings::Edit27Label, "°", 0,
     kTurn},
    {C::Edit32, EditKind::Integer, nullptr, &SettingsRecord::AlarmInterval, OptionsStrings::Edit32Label, "",
     kMinAlarmInterval, kMaxAlarmSeconds},
    {C::Edit33, EditKind::Integer, nullptr, &SettingsRecord::VisualAlarmDuration, OptionsStrings::Edit33Label, "",
     kMinVisualAlarm, kMaxAlarmSeconds},
};

// A field's name as its label shows it, without a trailing ellipsis or blank.
QString FieldName(OptionsStrings::Id label)
{
    QString name = LoadStr(label).trimmed();
    if (name.endsWith(QLatin1String("...")))
        name.chop(3);
    // Trimmed a second time because a blank may have stood before the dots: "Radius ..." gives
    // "Radius".
    return name.trimmed();
}

QString UnitOf(const EditField& field, const SettingsRecord& s)
{
    return field.Unit ? QString::fromUtf8(field.Unit) : s.DistanceUnitLabel.toQString();
}

// The whole entry of a number field, either decimal mark, its unit's label
// after it or not, within the field's range; false for anything else.
bool ReadEditNumber(const EditField& field, const SettingsRecord& s, const QString& text, double& value)
{
    double read = 0.0;
    if (field.Kind != EditKind::Integer) {
        if (!ReadTypedEntry(text, read, UnitOf(field, s)))
            return false;
    } else {
        long long whole = 0;
        if (!ReadTypedWholeEntry(text, whole, UnitOf(field, s)))
            return false;
        read = static_cast<double>(whole);
    }
    if (read < field.Low || read > field.High)
        return false;
    // Written once everything has passed, so after a false answer the caller's variable still
    // holds what it had.
    value = read;
    return true;
}

// Gives OkProblem the same limits and unit that ReadEditNumber applies. Both take them from the
// row, so changing a row keeps the check before Ok and the storing in step.
FieldRule RuleOf(const EditField& field, const SettingsRecord& s)
{
    if (field.Kind == EditKind::Integer)
        return WholeRule(static_cast<long long>(field.Low), static_cast<long long>(field.High), UnitOf(field, s));
    return NumberRule(field.Low, field.High, UnitOf(field, s));
}

// Null for a control without a row; RunHandler uses that to tell the limit edits from controls
// whose state is enough.
const EditField* EditFieldOf(C control)
{
    for (const EditField& e : kEditFields)
        if (e.Control == control)
            return &e;
    return nullptr;
}

// The vector-tab display check boxes and their fields.
struct VectorBox
{
    // RunHandler copies the box to the field and FillControls copies it back, so a row here covers
    // both directions. Whether the box is enabled is decided apart, by kVectorControls.
    C Control;
    bool SettingsRecord::*Field;
};
const VectorBox kVectorBoxes[] = {
    {C::CheckBox13, &SettingsRecord::ShowDeep},      {C::CheckBox14, &SettingsRecord::ShowText},
    {C::CheckBox15, &SettingsRecord::ShowShallowDeep}, {C::CheckBox17, &SettingsRecord::ShowTwoShades},
    {C::CheckBox18, &SettingsRecord::Overscale},     {C::CheckBox19, &SettingsRecord::S57ShowGrid},
    {C::CheckBox22, &SettingsRecord::TextOutline},   {C::CheckBox32, &SettingsRecord::VectorLayerVisible},
};
// One of the two pointers is set in each row, the other is null, and RunHandler chooses by testing
// Real.
struct VectorEdit
{
    C Control;
    double SettingsRecord::*Real;
    std::int32_t SettingsRecord::*Integer;
};
const VectorEdit kVectorEdits[] = {
    {C::Edit14, &SettingsRecord::DeepContour, nullptr},
    {C::Edit15, &SettingsRecord::ShallowContour, nullptr},
    {C::Edit16, &SettingsRecord::SafetyContour, nullptr},
    {C::Edit17, &SettingsRecord::DepthCorrection, nullptr},
    {C::Edit18, &SettingsRecord::TextSizeFactor, nullptr},
    {C::Edit35, nullptr, &SettingsRecord::ScreenWidth},
    {C::Edit36, nullptr, &SettingsRecord::ScreenHeight},
};

// The chart switches: check box, field.
struct ChartBox
{
    // The field serves to show the switch. When the user changes it, ChartSwitchChanged hands the
    // new state to the chart view and does not write the field itself.
    C Control;
    bool SettingsRecord::*Field;
};
const ChartBox kChartBoxes[] = {
    {C::CheckBox2, &SettingsRecord::AutoChart},      {C::CheckBox10, &SettingsRecord::AutoChartScroll},
    {C::CheckBox6, &SettingsRecord::PickObjects},    {C::CheckBox4, &SettingsRecord::ChartQuilt},
    {C::CheckBox3, &SettingsRecord::BestChart},      {C::CheckBox7, &SettingsRecord::PaintScale},
    {C::CheckBox5, &SettingsRecord::Always1To1},     {C::CheckBox1, &SettingsRecord::RelativeMove},
    {C::CheckBox9, &SettingsRecord::CourseUp},
};

// The controls of tab "Vetorial" enabled only with the vector chart kernel.
const C kVectorControls[] = {
    C::CheckBox13, C::CheckBox15, C::CheckBox17, C::CheckBox14, C::CheckBox18, C::CheckBox19,
    C::CheckBox22, C::Edit17, C::Edit14, C::Edit16, C::Edit15, C::Edit18, C::CheckBox32,
    C::CheckBox21, C::CheckBox16,
};

// The external-application group, enabled while its check box is.
const C kExtItfGroup[] = {C::Memo1, C::AppGps, C::Edit13, C::Edit5};

// The order is the index that SentenceChecked and UserSetSentence take, so reordering the names
// changes what an index means.
const char* const kSentenceKeys[kAutoPilotSentences] = {"APB", "RMB", "VTG", "GLL", "RMC"};

// Slots count from 0 and port names from 1, so slot 0 is COM1. The same text is the port's name
// and its key in section ExtItf.
QString ExtraPortName(int slot)
{
    return QStringLiteral("COM%1").arg(slot + 1);
}

} // namespace

// classVisible_ takes its size from the member classItems_, as the parameter has been moved from
// by then. Members are initialised in the order of their declaration, so classItems_ has to be
// declared first.
OptionsModel::OptionsModel(SettingsRecord& settings, Services services, QStringList classItems,
                           QString workingFile)
    : settings_(settings),
      services_(services),
      classItems_(std::move(classItems)),
      workingFile_(std::move(workingFile)),
      classVisible_(static_cast<std::size_t>(classItems_.size()), true)
{
    // The extra ports are disabled until "configura outras portas seriais" is checked.
    for (int i = 0; i < kExtraPorts; ++i) {
        State(Offset(C::COM1CheckBox, i)).Enabled = false;
        State(Offset(C::COM1ComboBox, i)).Enabled = false;
    }
    State(C::GpsWGS84).Enabled = false;
    State(C::Edit23).Text = QString(QLocale::system().decimalPoint());
}

const ControlState& OptionsModel::Control(C control) const
{
    return controls_[static_cast<std::size_t>(Index(control))];
}

ControlState& OptionsModel::State(C control)
{
    return controls_[static_cast<std::size_t>(Index(control))];
}

bool OptionsModel::VectorControlsEnabled() const
{
    return settings_.VectorKernelReady;
}

// The fixed choices of a list control; a control that has none gives an empty list.
QStringList OptionsModel::ItemsOf(C list)
{
    if (list == C::ComboBox1) {
        QStringList items;
        for (int i = 0; i < kExtraPorts; ++i)
            items << ExtraPortName(i);
        return items << QStringLiteral("TCPIP");
    }
    if (list == C::ComboBox2) {
        QStringList items{QStringLiteral("GPS")};
        for (int i = 0; i < kExtraPorts; ++i)
            items << ExtraPortName(i);
        return items << QStringLiteral("NULL");
    }
    // The empty first item stands for no speed chosen. GpsPortChanged then opens the port at 4800,
    // but ExtraPortsConfigAllowed does not count the port as set up.
    if (list == C::ComboBox3)
        return {QString(), QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("2400"),
                QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                QStringLiteral("38400"), QStringLiteral("115200")};
    if (list == C::ComboBox4)
        return {QStringLiteral("300"), QStringLiteral("1200"), QStringLiteral("2400"),
                QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200")};
    // The first item matters: ExtraPortClicked gives it to a port that is ticked before a speed
    // was chosen.
    if (In(list, C::COM1ComboBox, C::COM16ComboBox))
        return {QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"),
                QStringLiteral("38400"), QStringLiteral("115200")};
    return {};
}

// Position of a text in a list, or -1 when it is absent. Case is ignored: "com3" is item 2 of
// ComboBox1 but item 3 of ComboBox2, which starts with GPS.
int OptionsModel::EqualItem(C list, const QString& text)
{
    const QStringList items = ItemsOf(list);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Has to agree with RunHandler: the controls named under OnOk reach its default branch and write
// nothing until Ok. NextRun speaks of the effect, not of the storing, since AppGps sets StartApp
// as soon as it is clicked.
AppliesWhen OptionsModel::WhenApplied(C control)
{
    switch (control) {
    case C::Edit6:
    case C::Edit3:
    case C::CheckBox23:
    case C::CheckBox28:
    case C::Edit5:
    case C::Edit13:
        return AppliesWhen::OnOk;
    case C::Memo1:
    case C::AppGps:
    case C::CheckBox12:
        return AppliesWhen::NextRun;
    default:
        return AppliesWhen::AtOnce;
    }
}

// An index outside the list answers false, so the caller need not check it first.
bool OptionsModel::ClassVisible(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < classVisible_.size()
           && classVisible_[static_cast<std::size_t>(index)];
}

bool OptionsModel::SentenceChecked(int index) const
{
    return index >= 0 && index < kAutoPilotSentences && sentences_[static_cast<std::size_t>(index)];
}

bool OptionsModel::ExtraPortChecked(int slot) const
{
    return slot >= 0 && slot < kExtraPorts && Checked(Offset(C::COM1CheckBox, slot));
}

QString OptionsModel::ExtraPortSpeed(int slot) const
{
    return slot >= 0 && slot < kExtraPorts ? Text(Offset(C::COM1ComboBox, slot)) : QString();
}

// ---- loading

void OptionsModel::Load()
{
    // The order of steps matters. Presets come before the file so that what is read replaces them,
    // the load rules come after it because they correct what was read, and FillControls runs last
    // to show the outcome.
    ApplyOptionPresets(settings_);
    for (int i = 0; i < classItems_.size(); ++i) {
        services_.VectorCharts.S57AddClassFilter(Acronym(classItems_[i]));
        // Visibility is not carried over from an earlier choice: each load starts with the classes
        // shown.
        classVisible_[static_cast<std::size_t>(i)] = true;
    }
    settings_.VectorLayerVisible = true;
    LoadKeys();
    ApplyLoadRules();
    loaded_ = true;
    FillControls();
}

bool OptionsModel::AlarmsOnInFile(const SettingsRecord& settings, const QString& workingFile)
{
    // Works on a copy, so asking about a file leaves the live settings as they are. Presets and
    // file are applied in the same order as in Load.
    SettingsRecord read = settings;
    ApplyOptionPresets(read);
    ReadSettingsPart(SettingsPart::Options, read, workingFile);
    // as the load rules have it: the dangers-ahead alarm keeps the alarms on
    return read.AntiGround
           || SettingsYes(ReadOutsideKey(QStringLiteral("Chart"), QStringLiteral("Alarms"), workingFile));
}

void OptionsModel::LoadKeys()
{
    const QString& file = workingFile_;
    // The declination comes back as the result, apart from the record, whose MagneticDeclination
    // CourseChanged sets to 0 for true courses.
    const double declination = ReadSettingsPart(SettingsPart::Options, settings_, file);
    // The own ship takes the declination whatever the course reference.
    services_.Vessel.SetMagneticVariation(declination);
    // Stands after the read, so the correction starts at 0 on each load whatever the file or the
    // record held.
    settings_.DepthCorrection = 0.0;

    auto key = [&](const char* section, const QString& name) {
        return ReadOutsideKey(QLatin1String(section), name, file);
    };
    // States are set directly here and not through ChangeChecked or ChangeText, so loading runs no
    // handlers and sets no edited marks.
    State(C::CheckBox8).Checked = SettingsYes(key("Chart", QStringLiteral("Alarms")));
    State(C::CheckBox26).Checked = SettingsYes(key("Chart", QStringLiteral("AlarmSound")));
    const bool useVdo = SettingsYes(key("AIS", QStringLiteral("UseVDO")));
    State(C::CheckBox24).Checked = useVdo;
    services_.Ports.SetUseVDO(useVdo);
    State(C::Edit19).Text = key("AIS", QStringLiteral("AutoRemoveInterval"));
    State(C::CheckBox31).Checked = SettingsYes(key("USB", QStringLiteral("ActivateGarminUSB")));
    State(C::CheckBox12).Checked = SettingsYes(key("S57", QStringLiteral("ActivateOnOpening")));
    for (int i = 0; i < kAutoPilotSentences; ++i)
        sentences_[static_cast<std::size_t>(i)] = SettingsYes(key("AutoPilot", QLatin1String(kSentenceKeys[i])));
    for (int i = 0; i < kExtraPorts; ++i) {
        const QString speed = key("ExtItf", ExtraPortName(i));
        // The stored speed doubles as the tick: a speed under COM1 means the port is in use, an
        // empty or absent one that it is not.
        State(Offset(C::COM1CheckBox, i)).Checked = !speed.isEmpty();
        State(Offset(C::COM1ComboBox, i)).Text = speed;
    }
    State(C::GPSTcpIp).Checked = SettingsYes(key("ExtItf", QStringLiteral("Enabled")));
    State(C::Memo1).Text = settings_.AppPath.toQString();
    State(C::CheckBox23).Checked = settings_.ShowWptRadius;
    State(C::CheckBox27).Checked = settings_.ShowTargetName;
    State(C::CheckBox28).Checked = settings_.VectorTarget;
    State(C::autoNavCheckBox).Checked = settings_.AutoNavNextWpt;
    State(C::CheckBox11).Checked = settings_.RestoreWorkArea;
    for (const ChartBox& box : kChartBoxes)
        State(box.Control).Checked = settings_.*box.Field;

    // The coefficient within its up-down's range, so palette bytes never wrap.
    const SettingsKeyText coef = ReadSettingsKey(QStringLiteral("Chart"), QStringLiteral("NightVisionCoef"), file);
    const double value = settings_.NightVisionCoef;
    const double kept = std::clamp(value, kMinNightTenths / 10.0, kMaxNightTenths / 10.0);
    // The two differ when the file's factor lies outside 0.1 to 0.9; the corrected number is then
    // shown. Otherwise the file's own digits appear, so a factor of 0.25 is not rounded to one
    // decimal on screen.
    if (kept != value) {
        settings_.NightVisionCoef = static_cast<float>(kept);
        State(C::Edit34).Text = DisplayDecimalText(kept, 1);
    } else {
        State(C::Edit34).Text = coef.Text.isEmpty() ? DisplayDecimalText(value, 1) : DisplayDecimalPoint(coef.Text);
    }
    State(C::UpDown3).Value = NightTenths(kept);
}

void OptionsModel::ApplyLoadRules()
{
    SettingsRecord& s = settings_;
    // The dangers-ahead alarm is never on while the alarms are off.
    if (s.AntiGround)
        State(C::CheckBox8).Checked = true;
    // The guard zone's least depth and the shallow-water alarm are one value.
    s.MinDepth = s.AntiGrndProf;
    s.ExtItfEnabled = Checked(C::GPSTcpIp);
    s.DatumWGS84 = true;
    State(C::GpsWGS84).Checked = true;
    // Clamped before BuildEditMasks, which works from the same record and would otherwise meet
    // decimal places out of range.
    s.DistancesDecPlaces = std::clamp(s.DistancesDecPlaces, 0, kMaxDistanceDecimals);
    s.CoordinatesDecPlaces = std::clamp(s.CoordinatesDecPlaces, 0, kMaxCoordinatesDecPlaces);
    BuildEditMasks(s);
    // A stream that is already running is left alone, so loading again does not start it twice.
    if (GarminUsb() && !services_.Links.PvtActive())
        services_.Links.StartPvt();
}

// ---- filling

void OptionsModel::FillDistanceEdits()
{
    const SettingsRecord& s = settings_;
    const int decimals = std::clamp(s.DistancesDecPlaces, 0, kMaxDistanceDecimals);
    const QString unit = QLatin1Char(' ') + s.DistanceUnitLabel.toQString();
    // Distances are kept in nautical miles and shown in the user's unit: 0.5 with a factor of
    // 1.852 and two decimals reads 0.93. The edited mark is cleared because that text is rounded;
    // if Ok took it for an entry, it would store 0.93 / 1.852, about 0.502, in place of 0.5.
    auto show = [&](C control, double nm) {
        ControlState& c = State(control);
        c.Text = DisplayDecimalText(nm * s.DistanceFactor, decimals) + unit;
        c.Edited = false;
    };
    show(C::Edit2, s.WptRadius);
    show(C::Edit4, s.WptXTE);
    show(C::Edit26, s.TrackRouteWptDist);
    show(C::Edit20, s.MinPMA);
    show(C::Edit9, s.TrackDeltaDistance);
    show(C::Edit28, s.AntiGrndMinDist);
}

// Shows the record in the controls without running handlers, which is why handlers such as
// DistanceUnitChanged and ExtItfChanged can call it without starting themselves again.
void OptionsModel::FillControls()
{
    const SettingsRecord& s = settings_;
    auto text = [&](C control, const QString& value) {
        ControlState& c = State(control);
        c.Text = value;
        c.Edited = false;
    };
    auto check = [&](C control, bool value) {
        ControlState& c = State(control);
        c.Checked = value;
        c.Edited = false;
    };
    // Sets the whole range at once, so a group ends with one button ticked as long as chosen lies
    // between first and last.
    auto radio = [&](C first, C last, C chosen) {
        for (int i = Index(first); i <= Index(last); ++i)
            check(static_cast<C>(i), i == Index(chosen));
    };

    // 1-3: black box, palette, units, declination
    check(C::CheckBox20, services_.Shell.IsBlackBoxRecording());
    // The clamp lets a scheme outside 0 to 4 still select a button instead of leaving the group
    // blank.
    radio(C::RadioButton10, C::RadioButton14, Offset(C::RadioButton10, std::clamp(s.ColourScheme, 0, 4)));
    // Compared exactly, so 1.0 and 1.852 have to match the factors that the unit table gives. Any
    // other factor selects RadioButton9.
    radio(C::RadioButton1, C::RadioButton9,
          s.DistanceFactor == 1.0 ? C::RadioButton1
                                  : (s.DistanceFactor == 1.852 ? C::RadioButton2 : C::RadioButton9));
    radio(C::RadioButton3, C::RadioButton4, s.SpeedFactor == 1.0 ? C::RadioButton3 : C::RadioButton4);
    text(C::Edit6, QString::number(s.DistancesDecPlaces));
    text(C::Edit3, QString::number(s.CoordinatesDecPlaces));
    radio(C::RadioButton7, C::RadioButton8, s.CoordinateFormat == 0 ? C::RadioButton7 : C::RadioButton8);
    // West is positive: 21.5 shows as 21.5° W and -3 as 3.0° E. Zero shows as E.
    const double variation = services_.Vessel.MagneticVariation();
    text(C::Edit1, variation > 0 ? DisplayDecimalText(variation, 1) + QStringLiteral("° W")
                                 : DisplayDecimalText(std::fabs(variation), 1) + QStringLiteral("° E"));
    radio(C::RadioButton5, C::RadioButton6,
          s.CourseRefLabel.view().starts_with("T") ? C::RadioButton5 : C::RadioButton6);

    // 4: distances, limits, vector tab, alarm times, track rules, voice
    FillDistanceEdits();
    text(C::Edit21, WithUnit(s.MinTPMA, 1, " min"));
    text(C::Edit22, WithUnit(s.CutSpeed, 1, " kts"));
    text(C::Edit24, WithUnit(s.MinDepth, 1, " m"));
    text(C::Edit25, WithUnit(s.DepthOffset, 2, " m"));
    text(C::Edit7, QString::number(s.TrackSaveInterval) + QStringLiteral(" s"));
    text(C::Edit8, QString::number(s.TrackDeltaCOG) + QStringLiteral(" °"));
    text(C::Edit27, QString::number(s.TrackRouteWptVar) + QStringLiteral(" °"));
    for (const VectorBox& box : kVectorBoxes)
        check(box.Control, s.*box.Field);
    text(C::Edit17, WithUnit(s.DepthCorrection, 1, " m"));
    text(C::Edit14, WithUnit(s.DeepContour, 1, " m"));
    text(C::Edit16, WithUnit(s.SafetyContour, 1, " m"));
    text(C::Edit15, WithUnit(s.ShallowContour, 1, " m"));
    text(C::Edit18, DisplayDecimalText(s.TextSizeFactor, 2));
    check(C::CheckBox21, s.AntiGround);
    check(C::CheckBox16, s.ShowGuardZone);
    text(C::Edit29, WithUnit(s.AntiGrndProf, 1, " m"));
    text(C::Edit30, WithUnit(s.AntiGrndAlt, 1, " m"));
    text(C::Edit31, QString::number(s.AntiGrndAng) + QStringLiteral(" °"));
    text(C::Edit35, QString::number(s.ScreenWidth));
    text(C::Edit36, QString::number(s.ScreenHeight));
    text(C::Edit32, QString::number(s.AlarmInterval));
    text(C::Edit33, QString::number(s.VisualAlarmDuration));
    State(C::UpDown1).Value = std::clamp(s.AlarmInterval, 5, 300);
    State(C::UpDown2).Value = std::clamp(s.VisualAlarmDuration, 1, 300);
    State(C::Panel1).Value = s.TrackColor;
    radio(C::RadioButton15, C::RadioButton16, s.TrackANDLogic ? C::RadioButton15 : C::RadioButton16);
    text(C::Edit10, QString::number(s.SpeakInterval) + QStringLiteral(" s"));
    // Speech has no switch of its own in the record: an interval of 0 means off, which is what
    // CourseSpeakChanged stores.
    check(C::courseSpeak, s.SpeakInterval >= 1);
    text(C::Edit11, QString::number(s.CourseDeviaSpeak) + QStringLiteral(" °"));

    // 5: the chart switches, from the view's record
    if (canvas_) {
        // Without a chart view these boxes keep the state that LoadKeys or the user gave them.
        for (const ChartBox& box : kChartBoxes)
            check(box.Control, s.*box.Field);
        check(C::CheckBox11, s.RestoreWorkArea);
    }

    // 6, 7: ports
    text(C::Edit5, QString::number(s.PortRx));
    text(C::Edit13, QString::number(s.PortTx));
    check(C::NavEstim, s.DR);
    check(C::GpsWGS84, s.DatumWGS84);
    text(C::ComboBox1, s.GpsSerialPort.toQString());
    text(C::ComboBox3, s.GpsSerialSpeed.toQString());
    text(C::ComboBox2, s.AutoPilotSerialPort.toQString());
    text(C::ComboBox4, s.AutoPilotSerialSpeed.toQString());

    // 9: the autopilot timer; the path memo keeps what was loaded or chosen
    text(C::Edit12, QString::number(s.AutoPilotTimer / 1000));
    check(C::AutoPilotGPSOnly, s.AutoPilotGPSOnly);
    check(C::AppGps, s.StartApp);
    // Comes last because it reads the check boxes and port texts filled in above.
    UpdateEnabledStates();
}

bool OptionsModel::ExtraPortsConfigAllowed() const
{
    // Extra ports can be set up once there is a main source: a port with its speed, or the Garmin
    // USB stream.
    return (!Text(C::ComboBox1).isEmpty() && !Text(C::ComboBox3).isEmpty()) || Checked(C::CheckBox31);
}

void OptionsModel::UpdateEnabledStates()
{
    const bool vector = settings_.VectorKernelReady;
    for (C control : kVectorControls)
        State(control).Enabled = vector;
    State(C::CheckBox30).Enabled = ExtraPortsConfigAllowed();
    for (C control : kExtItfGroup)
        State(control).Enabled = Checked(C::GPSTcpIp);
    const bool speak = Checked(C::courseSpeak);
    State(C::Edit10).Enabled = speak;
    State(C::Edit11).Enabled = speak;
    // The datum box stays locked whatever else changes; the load rules tick it and set DatumWGS84.
    State(C::GpsWGS84).Enabled = false;
}

// ---- the user's changes

void OptionsModel::UserSetChecked(C control, bool checked)
{
    // Radio buttons go their own way: clearing one by itself is ignored, because a group changes
    // when another of its buttons is chosen.
    if (In(control, C::RadioButton10, C::RadioButton14) || In(control, C::RadioButton1, C::RadioButton9)
        || control == C::RadioButton3 || control == C::RadioButton4 || control == C::RadioButton5
        || control == C::RadioButton6 || control == C::RadioButton7 || control == C::RadioButton8
        || control == C::RadioButton15 || control == C::RadioButton16) {
        if (checked)
            UserSelectRadio(control);
        return;
    }
    ChangeChecked(control, checked);
}

bool OptionsModel::UsableDecimalSeparator(const QString& text)
{
    return !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

void OptionsModel::UserSetText(C control, const QString& text)
{
    // "969 km/h" for 9,69 with no separator at all, "9169" with a digit one
    if (control == C::Edit23 && !UsableDecimalSeparator(text))
        return;
    ChangeText(control, text);
}

// Finds the first and last button of the group, then sets their states together. The buttons that
// lose their tick run no handler, so one choice causes one handler call. A control that is no
// radio button is ignored.
void OptionsModel::UserSelectRadio(C radio)
{
    C first = radio;
    C last = radio;
    if (In(radio, C::RadioButton10, C::RadioButton14)) {
        first = C::RadioButton10;
        last = C::RadioButton14;
    } else if (In(radio, C::RadioButton1, C::RadioButton9)) {
        first = C::RadioButton1;
        last = C::RadioButton9;
    } else if (radio == C::RadioButton3 || radio == C::RadioButton4) {
        first = C::RadioButton3;
        last = C::RadioButton4;
    } else if (radio == C::RadioButton5 || radio == C::RadioButton6) {
        first = C::RadioButton5;
        last = C::RadioButton6;
    } else if (radio == C::RadioButton7 || radio == C::RadioButton8) {
        first = C::RadioButton7;
        last = C::RadioButton8;
    } else if (radio == C::RadioButton15 || radio == C::RadioButton16) {
        first = C::RadioButton15;
        last = C::RadioButton16;
    } else {
        return;
    }
    // Choosing the present button again stops here, so its handler does not refill the controls or
    // switch the palette a second time.
    if (Checked(radio))
        return;
    for (int i = Index(first); i <= Index(last); ++i)
        State(static_cast<C>(i)).Checked = i == Index(radio);
    State(radio).Edited = true;
    RunHandler(radio);
}

// Clamps the position, then passes it to the matching edit as text, so that the edit's handler
// stores the setting just as for a typed entry. That handler sets this up-down's value directly
// and does not come back here for it, which keeps the pair from calling each other endlessly.
void OptionsModel::UserSetPosition(C upDown, int position)
{
    switch (upDown) {
    case C::UpDown1:
        State(upDown).Value = std::clamp(position, 5, 300);
        ChangeText(C::Edit32, QString::number(State(upDown).Value));
        break;
    case C::UpDown2:
        State(upDown).Value = std::clamp(position, 1, 300);
        ChangeText(C::Edit33, QString::number(State(upDown).Value));
        break;
    case C::UpDown3:
        State(upDown).Value = std::clamp(position, kMinNightTenths, kMaxNightTenths);
        // Positions are tenths: 7 becomes 0.7, written with the user's decimal mark.
        ChangeText(C::Edit34, DisplayDecimalText(State(upDown).Value * 0.1, 1));
        break;
    default:
        break;
    }
}

void OptionsModel::UserSetClassVisible(int index, bool visible)
{
    if (index < 0 || static_cast<std::size_t>(index) >= classVisible_.size())
        return;
    if (classVisible_[static_cast<std::size_t>(index)] == visible)
        return;
    classVisible_[static_cast<std::size_t>(index)] = visible;
    // Sends the filter of the whole list, not just of the class that changed. The argument is the
    // reverse of visible: true hides the class.
    for (int i = 0; i < classItems_.size(); ++i)
        services_.VectorCharts.S57SetClassFilter(Acronym(classItems_[i]),
                                                 !classVisible_[static_cast<std::size_t>(i)]);
    ResetVectorView();
}

void OptionsModel::UserSetSentence(int index, bool checked)
{
    if (index >= 0 && index < kAutoPilotSentences)
        sentences_[static_cast<std::size_t>(index)] = checked;
}

void OptionsModel::UserChoseTrackColour(int colour)
{
    // The record takes the colour at once, and Ok writes it again from this state, so the two have
    // to be set together.
    State(C::Panel1).Value = colour;
    State(C::Panel1).Edited = true;
    settings_.TrackColor = colour;
}

void OptionsModel::UserChoseAppPath(const QString& path)
{
    // Kept until saved: the companion program changes at the next run.
    State(C::Memo1).Text = path;
    State(C::Memo1).Edited = true;
}

void OptionsModel::ChangeChecked(C control, bool checked)
{
    ControlState& c = State(control);
    // An equal value neither marks the control edited nor runs its handler, so a widget that
    // reports its present state again has no effect.
    if (c.Checked == checked)
        return;
    c.Checked = checked;
    c.Edited = true;
    RunHandler(control);
}

void OptionsModel::ChangeText(C control, const QString& text)
{
    ControlState& c = State(control);
    // With the comparisons in the handlers, this keeps Edit24 and Edit29, which copy each other's
    // text, from echoing back and forth.
    if (c.Text == text)
        return;
    c.Text = text;
    c.Edited = true;
    RunHandler(control);
}

// Carries out a change that is already in the control's state, so handlers read the new value
// through Checked and Text. The tables are tried first and return on a match; the switch deals
// with what they do not list.
void OptionsModel::RunHandler(C control)
{
    SettingsRecord& s = settings_;
    if (In(control, C::COM1CheckBox, C::COM16CheckBox)) {
        ExtraPortClicked(Index(control) - Index(C::COM1CheckBox));
        return;
    }
    for (const ChartBox& box : kChartBoxes)
        if (box.Control == control) {
            ChartSwitchChanged(control);
            return;
        }
    for (const VectorBox& box : kVectorBoxes)
        if (box.Control == control) {
            s.*box.Field = Checked(control);
            ResetVectorView();
            return;
        }
    for (const VectorEdit& edit : kVectorEdits)
        if (edit.Control == control) {
            if (edit.Real)
                s.*edit.Real = SettingsReal(Text(control));
            else
                s.*edit.Integer = SettingsInteger(Text(control));
            ResetVectorView();
            return;
        }
    switch (control) {
    case C::CheckBox11: s.RestoreWorkArea = Checked(control); break;
    case C::CheckBox8: AlarmsChanged(); break;
    case C::CheckBox21: AntiGroundChanged(); break;
    case C::Edit32: AlarmIntervalChanged(); break;
    case C::Edit33: VisualAlarmChanged(); break;
    case C::courseSpeak:
    case C::Edit10:
    case C::Edit11: CourseSpeakChanged(); break;
    case C::autoNavCheckBox: s.AutoNavNextWpt = Checked(control); break;
    case C::CheckBox20: BlackBoxChanged(); break;
    case C::CheckBox27:
        // Here the open view alone changes; ShowTargetName is stored by Ok.
        if (canvas_) {
            canvas_->SetTargetsShowName(Checked(control));
            canvas_->ForceRender();
        }
        break;
    case C::Edit34: NightCoefChanged(); break;
    case C::CheckBox16: s.ShowGuardZone = Checked(control); break;
    case C::Edit28:
        // The entry is in the user's unit and the record in nautical miles. A factor of 0 leaves
        // the setting alone instead of dividing by it.
        if (s.DistanceFactor != 0.0)
            s.AntiGrndMinDist = SettingsReal(Text(control)) / s.DistanceFactor;
        break;
    case C::Edit29:
        // Edit24 is brought into line first. Its handler, LimitEditChanged, then finds both texts
        // equal and does not call back; it looks after MinDepth, while AntiGrndProf is stored
        // here.
        if (Text(control) != Text(C::Edit24))
            ChangeText(C::Edit24, Text(control));
        s.AntiGrndProf = SettingsReal(Text(control));
        break;
    case C::Edit30: s.AntiGrndAlt = SettingsReal(Text(control)); break;
    // Limited while still a double, because converting a double beyond the 32-bit range to an
    // integer is undefined. The fraction is dropped, not rounded.
    case C::Edit31: s.AntiGrndAng = static_cast<std::int32_t>(std::clamp(
                        std::trunc(SettingsReal(Text(control))), -2147483648.0, 2147483647.0));
        break;
    // The button's distance from RadioButton10 is the scheme, 0 to 4.
    case C::RadioButton10: case C::RadioButton11: case C::RadioButton12: case C::RadioButton13:
    case C::RadioButton14: PaletteChanged(Index(control) - Index(C::RadioButton10)); break;
    case C::RadioButton1: DistanceUnitChanged(0); break;
    case C::RadioButton2: DistanceUnitChanged(1); break;
    case C::RadioButton9: DistanceUnitChanged(2); break;
    case C::RadioButton3: SpeedUnitChanged(0); break;
    case C::RadioButton4: SpeedUnitChanged(1); break;
    case C::RadioButton5:
    case C::RadioButton6:
    case C::Edit1: CourseChanged(); break;
    case C::GpsChkBox: s.GPSMagDecl = Checked(control); break;
    case C::RadioButton7: CoordinateFormatChanged(0); break;
    case C::RadioButton8: CoordinateFormatChanged(1); break;
    case C::Edit7: TrackIntervalChanged(); break;
    case C::RadioButton15:
    case C::RadioButton16: s.TrackANDLogic = Checked(C::RadioButton15); break;
    case C::ComboBox1:
    case C::ComboBox3: GpsPortChanged(); break;
    case C::ComboBox2:
    case C::ComboBox4: AutoPilotPortChanged(); break;
    case C::Edit12:
        // Seconds on screen, milliseconds in the record. The product is formed as a long long:
        // 3000000 s makes 3000000000, which the min brings down to 2147483647 where a 32-bit
        // product would overflow.
        s.AutoPilotTimer = static_cast<std::int32_t>(
            std::min<long long>(static_cast<long long>(SettingsAbsoluteInteger(Text(control))) * 1000,
                                std::numeric_limits<std::int32_t>::max()));
        break;
    case C::AutoPilotGPSOnly: s.AutoPilotGPSOnly = Checked(control); break;
    case C::CheckBox30: ExtraPortsConfigChanged(); break;
    case C::CheckBox24: services_.Ports.SetUseVDO(Checked(control)); break;
    case C::NavEstim: s.DR = Checked(control); break;
    case C::GpsWGS84: s.DatumWGS84 = Checked(control); break;
    case C::CheckBox31: GarminUsbChanged(); break;
    case C::GPSTcpIp: ExtItfChanged(); break;
    case C::AppGps: s.StartApp = Checked(control); break;
    default:
        if (EditFieldOf(control))
            LimitEditChanged(control);
        // Edits read only by "Ok" or "Restart" (decimals, ports), the target
        // removal minutes, the boxes stored by "Ok": their state is the value.
        break;
    }
}

// ---- handlers

void OptionsModel::ChartSwitchChanged(C control)
{
    if (!canvas_)
        return;
    const bool on = Checked(control);
    // Stays true for the setters that return nothing; the four that return a result can refuse the
    // switch.
    bool ok = true;
    switch (control) {
    case C::CheckBox1: canvas_->SetRelativeMove(on); break;
    case C::CheckBox2: canvas_->SetAutoChart(on); break;
    case C::CheckBox10: canvas_->SetAutoChartScroll(on); break;
    case C::CheckBox3: canvas_->SetBestChart(on); break;
    case C::CheckBox4: ok = canvas_->SetQuilt(on); break;
    case C::CheckBox5: ok = canvas_->SetAlways1To1(on); break;
    case C::CheckBox6: ok = canvas_->SetPickObjects(on); break;
    case C::CheckBox7: ok = canvas_->SetPaintScale(on); break;
    case C::CheckBox9: canvas_->SetCourseUp(on); break;
    default: break;
    }
    // A switch the view refused shows its previous state again.
    if (!ok)
        State(control).Checked = !on;
}

void OptionsModel::AlarmsChanged()
{
    // Turning the alarms off takes the dangers-ahead alarm along. It goes through ChangeChecked so
    // that AntiGroundChanged clears the setting as well as the box.
    if (!Checked(C::CheckBox8))
        ChangeChecked(C::CheckBox21, false);
}

void OptionsModel::AntiGroundChanged()
{
    settings_.AntiGround = Checked(C::CheckBox21);
    // The dependence runs one way at a time: switching this alarm on switches the alarms on, but
    // switching it off leaves them as they are.
    if (settings_.AntiGround)
        ChangeChecked(C::CheckBox8, true);
}

void OptionsModel::AlarmIntervalChanged()
{
    // With a banner of 60 s, an interval changed to 20 pulls the banner down to 20.
    // VisualAlarmChanged then finds the two equal and leaves the interval alone.
    settings_.AlarmInterval = SettingsInteger(Text(C::Edit32));
    State(C::UpDown1).Value = std::clamp(settings_.AlarmInterval, 5, 300);
    // The banner never stays longer than the repeat interval.
    if (settings_.AlarmInterval < settings_.VisualAlarmDuration)
        UserSetPosition(C::UpDown2, settings_.AlarmInterval);
}

void OptionsModel::VisualAlarmChanged()
{
    settings_.VisualAlarmDuration = SettingsInteger(Text(C::Edit33));
    State(C::UpDown2).Value = std::clamp(settings_.VisualAlarmDuration, 1, 300);
    // The other direction: with an interval of 20, a banner set to 90 raises the interval to 90.
    // The value changed last is kept and the other one follows.
    if (settings_.AlarmInterval < settings_.VisualAlarmDuration)
        UserSetPosition(C::UpDown1, settings_.VisualAlarmDuration);
}

void OptionsModel::CourseSpeakChanged()
{
    const bool on = Checked(C::courseSpeak);
    State(C::Edit10).Enabled = on;
    State(C::Edit11).Enabled = on;
    // Switching speech off stores 0 but leaves the interval's text in Edit10, so switching it on
    // again brings that interval back.
    settings_.SpeakInterval = on ? SettingsAbsoluteInteger(Text(C::Edit10)) : 0;
    settings_.CourseDeviaSpeak = SettingsAbsoluteInteger(Text(C::Edit11));
}

void OptionsModel::BlackBoxChanged()
{
    ShellActions& shell = services_.Shell;
    if (!Checked(C::CheckBox20)) {
        shell.StopBlackBox();
        return;
    }
    // A recording that is already running is neither given new rules nor started again.
    if (shell.IsBlackBoxRecording())
        return;
    const QString section = QStringLiteral("BlackBox");
    WritePrivateProfileString(section, QStringLiteral("SaveInterval"), Text(C::Edit7), workingFile_);
    WritePrivateProfileString(section, QStringLiteral("DeltaCourse"), Text(C::Edit8), workingFile_);
    // Edit9 shows the user's unit and the file gets nautical miles: 1.852 at a factor of 1.852 is
    // written as 1. A factor of 0 gives a distance of 0.
    const double distance =
        settings_.DistanceFactor != 0.0 ? SettingsReal(Text(C::Edit9)) / settings_.DistanceFactor : 0.0;
    WritePrivateProfileString(section, QStringLiteral("DeltaDistance"), SettingsFixed(distance), workingFile_);
    WritePrivateProfileString(section, QStringLiteral("Logic"),
                              Checked(C::RadioButton15) ? QStringLiteral("AND") : QStringLiteral("OR"),
                              workingFile_);
    // Flushed before the start, so that a recorder which reads its rules from the file finds the
    // present ones.
    FlushPrivateProfile(workingFile_);
    shell.StartBlackBox();
    // When recording did not start, the box is cleared on its state directly; ChangeChecked would
    // run this handler again and ask for a stop.
    if (!shell.IsBlackBoxRecording())
        State(C::CheckBox20).Checked = false;
}

void OptionsModel::NightCoefChanged()
{
    // The entry may lie outside the range while the stored factor does not: 0.95 is kept as 0.9
    // and puts the up-down at 9. The typed text stays as it is.
    const double v = SettingsReal(Text(C::Edit34));
    // Within the up-down's range: a larger factor would wrap the palette bytes.
    const double coef = std::clamp(v, kMinNightTenths / 10.0, kMaxNightTenths / 10.0);
    settings_.NightVisionCoef = static_cast<float>(coef);
    State(C::UpDown3).Value = NightTenths(coef);
    if (canvas_) {
        canvas_->ForceRender();
        canvas_->FreeTileCache();
    }
    services_.Shell.RefreshChartWindows();
}

// The common last step of changes to vector display, class filters and palette. The kernel's view
// is reset even when no canvas is set.
void OptionsModel::ResetVectorView()
{
    if (canvas_)
        canvas_->ForceRender();
    services_.VectorCharts.S57ResetView();
}

void OptionsModel::PaletteChanged(int scheme)
{
    // Straight to the level, not through the cycling command: the dialog stays open.
    settings_.ColourScheme = scheme;
    services_.Shell.ChooseNightPalette(scheme);
    ResetVectorView();
}

void OptionsModel::DistanceUnitChanged(int which)
{
    static const char* const names[] = {"M", "KM", "MT"};
    // names is indexed by the button's place in its group. Factor and label come from one unit, so
    // a number and the label after it stay matched.
    const DisplayUnit unit = DistanceUnitFromKey(names[which]);
    settings_.DistanceFactor = unit.Factor;
    settings_.DistanceUnitLabel = std::string(unit.Label);
    // Rewrites the distance edits in the new unit and clears their edited marks. Without this, Ok
    // would take a number typed in the old unit for one in the new.
    FillControls();
}

void OptionsModel::SpeedUnitChanged(int which)
{
    // No edit has to be filled again here, because Edit22 shows the speed in knots whatever unit
    // is chosen.
    const DisplayUnit unit = SpeedUnitFromKey(which == 0 ? "KTS" : "KMH");
    settings_.SpeedFactor = unit.Factor;
    settings_.SpeedUnitLabel = std::string(unit.Label);
}

void OptionsModel::CourseChanged()
{
    // The own ship gets the declination under either reference, while the record holds it for
    // magnetic courses and 0 for true ones. Edit1 keeps its text, so going back to magnetic brings
    // the value back.
    const double declination = DeclinationOf(Text(C::Edit1));
    services_.Vessel.SetMagneticVariation(declination);
    if (Checked(C::RadioButton5)) {
        settings_.CourseRefLabel = "T";
        settings_.MagneticDeclination = 0.0;
    } else {
        settings_.CourseRefLabel = "M";
        settings_.MagneticDeclination = declination;
    }
}

void OptionsModel::CoordinateFormatChanged(int format)
{
    settings_.CoordinateFormat = format;
    // At once: a position typed next is read in the format its mask shows.
    BuildEditMasks(settings_);
}

void OptionsModel::LimitEditChanged(C control)
{
    // Reached while the user types and again from Ok for the edited rows, so it has to cope with
    // an unfinished entry and with being run twice on the same text.
    const EditField* e = EditFieldOf(control);
    if (!e)
        return;
    SettingsRecord& s = settings_;
    const QString text = Text(control);
    // a text that is no number (yet), or one out of the field's range, keeps
    // the setting: never a silent zero, nor a negative radius for the run
    double value = 0.0;
    const bool read = ReadEditNumber(*e, s, text, value);
    switch (e->Kind) {
    case EditKind::Distance:
        // With a factor of 1.852, an entry of 3.704 is stored as 2 nautical miles.
        if (read && s.DistanceFactor != 0.0)
            s.*e->Real = value / s.DistanceFactor;
        break;
    case EditKind::Number:
        if (read)
            s.*e->Real = value;
        break;
    case EditKind::Integer:
        if (read)
            s.*e->Integer = static_cast<std::int32_t>(value);
        break;
    }
    // Done whether or not the text could be read, so that both edits show the same characters
    // during typing. Edit29's handler sees equal texts and does not answer back.
    if (control == C::Edit24 && text != Text(C::Edit29))
        ChangeText(C::Edit29, text);
}

void OptionsModel::TrackIntervalChanged()
{
    SettingsRecord& s = settings_;
    // Edit7 has a row in kEditFields, yet typing in it leads here so that the new interval reaches
    // the black box at once. Ok reads the edit again through its row.
    s.TrackSaveInterval = SettingsInteger(Text(C::Edit7));
    services_.Shell.SetBlackBoxParams(s.TrackSaveInterval, s.TrackDeltaCOG, s.TrackDeltaDistance,
                                      s.TrackANDLogic, s.TrackColor);
}

void OptionsModel::GpsPortChanged()
{
    SettingsRecord& s = settings_;
    QString port = Text(C::ComboBox1);
    // Only serial ports (a COM name or a device path) and the network can be chosen here.
    if (port.isEmpty()
        || (!port.contains(QLatin1String("COM")) && !port.startsWith(QLatin1Char('/'))
            && port != QLatin1String("TCPIP"))) {
        // An empty or unsuitable choice falls back to the network, and the box is changed too so
        // that it shows what is about to be opened.
        port = QStringLiteral("TCPIP");
        State(C::ComboBox1).Text = port;
    }
    QString speed = Text(C::ComboBox3);
    if (speed.isEmpty())
        speed = QStringLiteral("4800");
    // The ports are closed before the new one is opened, since a serial port still held could not
    // be opened again. ReopenExtraPorts at the end brings the ticked extra ports back.
    services_.Ports.ClosePorts();
    // A name longer than its field is refused, never cut into another port's.
    bool ok = port.size() <= kMaxPortChars;
    if (ok) {
        // Stored before the attempt to open. If that fails, the port is replaced by TCPIP below,
        // but the chosen speed stays.
        s.GpsSerialPort = port;
        s.GpsSerialSpeed = speed.left(kMaxPortChars);
        ok = services_.Ports.OpenPort(port, SettingsInteger(speed));
    }
    if (ok) {
        services_.Vessel.SetMode(4);
    } else {
        ShowMessage(PortUnavailableText(), QStringLiteral("Erro"), MB_OK, MB_ICONERROR);
        // Set on the state directly: ChangeText would run this handler again and open the network
        // in the middle of reporting a failure.
        State(C::ComboBox1).Text = QStringLiteral("TCPIP");
        s.GpsSerialPort = "TCPIP";
    }
    // With false the file is left alone: an extra port that does not reopen loses its tick but
    // keeps its stored speed.
    ReopenExtraPorts(false);
    State(C::CheckBox30).Enabled = ExtraPortsConfigAllowed();
}

void OptionsModel::AutoPilotPortChanged()
{
    SettingsRecord& s = settings_;
    const QString port = Text(C::ComboBox2);
    const QString speed = Text(C::ComboBox4);
    // The old output is closed before the choice is looked at, so picking "NULL" or no port is
    // enough to end it.
    services_.Links.AutoPilotClose();
    bool ok = port.size() <= kMaxPortChars;
    if (ok) {
        s.AutoPilotSerialPort = port;
        s.AutoPilotSerialSpeed = speed.left(kMaxPortChars);
        // "NULL" or no port: no autopilot output.
        if (port == QLatin1String("NULL") || port.isEmpty())
            return;
        ok = services_.Links.AutoPilotOpen(port, speed);
    }
    if (!ok) {
        ShowMessage(PortUnavailableText(), QStringLiteral("Erro"), MB_OK, MB_ICONERROR);
        // Box and record are emptied together, so a port that failed to open is not kept as the
        // chosen one.
        State(C::ComboBox2).Text.clear();
        s.AutoPilotSerialPort = "";
    }
}

void OptionsModel::ReopenExtraPorts(bool clearFailed)
{
    // Opens the ticked ports at the speeds shown beside them and clears the tick of those that
    // fail. With clearFailed the stored speed goes as well, because LoadKeys would otherwise read
    // it as a tick at the next load.
    for (int i = 0; i < kExtraPorts; ++i) {
        const C box = Offset(C::COM1CheckBox, i);
        if (!Checked(box))
            continue;
        if (services_.Ports.OpenAuxPort(i, ExtraPortName(i), SettingsInteger(ExtraPortSpeed(i))))
            continue;
        State(box).Checked = false;
        if (clearFailed)
            WritePrivateProfileString(QStringLiteral("ExtItf"), ExtraPortName(i), QString(), workingFile_);
    }
    if (clearFailed)
        FlushPrivateProfile(workingFile_);
}

void OptionsModel::ExtraPortClicked(int slot)
{
    const C box = Offset(C::COM1CheckBox, slot);
    // The GPS port cannot be an extra port too.
    if (Checked(box) && ExtraPortName(slot).compare(settings_.GpsSerialPort.toQString(), Qt::CaseInsensitive) == 0)
        State(box).Checked = false;
    // A port ticked before its speed was chosen would open at 0 baud, fail and untick itself
    // without a word: it takes the list's first speed instead.
    const C speed = Offset(C::COM1ComboBox, slot);
    if (Checked(box) && State(speed).Text.trimmed().isEmpty())
        State(speed).Text = ItemsOf(speed).value(0);
    // Open extra ports are closed first and the ticked ones opened afresh, so one path serves
    // ticking and unticking: a port just unticked is closed here and not opened again.
    for (int i = 0; i < kExtraPorts; ++i)
        if (services_.Ports.AuxPortOpen(i))
            services_.Ports.CloseAuxPort(i);
    ReopenExtraPorts(true);
}

void OptionsModel::ExtraPortsConfigChanged()
{
    // This box opens no port; it decides whether the port boxes and their speeds can be changed.
    const bool on = Checked(C::CheckBox30);
    for (int i = 0; i < kExtraPorts; ++i) {
        const C box = Offset(C::COM1CheckBox, i);
        // An absent port stays reachable while it is checked, so it can be switched off.
        const bool enabled = on && (services_.Ports.PortExists(ExtraPortName(i)) || Checked(box));
        State(box).Enabled = enabled;
        State(Offset(C::COM1ComboBox, i)).Enabled = enabled;
    }
}

void OptionsModel::GarminUsbChanged()
{
    // The present state of the stream is asked first, so a start or stop is sent when it would
    // change something.
    InstrumentLinks& links = services_.Links;
    if (Checked(C::CheckBox31) && !links.PvtActive())
        links.StartPvt();
    else if (!Checked(C::CheckBox31) && links.PvtActive())
        links.StopPvt();
    // CheckBox31 counts as a main source in ExtraPortsConfigAllowed, so the extra-ports box may
    // have to be enabled or disabled now.
    State(C::CheckBox30).Enabled = ExtraPortsConfigAllowed();
}

void OptionsModel::ExtItfChanged()
{
    settings_.ExtItfEnabled = Checked(C::GPSTcpIp);
    // Refilling ends in UpdateEnabledStates, which enables or disables the external-application
    // group along with this box.
    FillControls();
}

// ---- the external-interface server

void OptionsModel::AddMemo3(const QString& line)
{
    // A log of bounded length: once it holds more than kMemo3Lines, the oldest lines go first.
    memo3_.append(line);
    while (memo3_.size() > kMemo3Lines)
        memo3_.removeFirst();
}

void OptionsModel::AddReceivedLine(const QString& line)
{
    AddMemo3(line);
}

// Restarts the server on a port for RestartServer and Ok. PortRx changes after the server has
// opened, so a failure leaves the earlier port in the record. A number outside 1 to 65535 is not
// passed to the server, and either kind of failure is logged and shown to the user.
bool OptionsModel::ListenOn(int port)
{
    AddMemo3(QStringLiteral("TCP Srv close."));
    QString error;
    bool ok = port >= kMinPort && port <= kMaxPort;
    if (!ok)
        error = QStringLiteral("porta fora de 1..65535");
    else
        ok = services_.Links.RestartExtItfServer(port, error);
    if (ok) {
        settings_.PortRx = port;
        AddMemo3(QStringLiteral("TCP Srv %1 open...").arg(port));
        return true;
    }
    AddMemo3(QStringLiteral("TCP Srv %1 falhou: %2").arg(port).arg(error));
    ReportPortRefused(port);
    return false;
}

void OptionsModel::ReportPortRefused(int port)
{
    ShowMessage(QStringLiteral("Não foi possível abrir a porta TCP %1.").arg(port), QStringLiteral("Erro"),
                MB_OK, MB_ICONERROR);
}

void OptionsModel::RestartServer()
{
    // Takes the port text as it stands, without waiting for Ok.
    ListenOn(SettingsAbsoluteInteger(Text(C::Edit5)));
}

void OptionsModel::TestNmea()
{
    services_.Links.ShowGpsTest();
}

void OptionsModel::ClientServer()
{
    services_.Links.ShowClientServer();
}

// ---- the buttons

FormProblem OptionsModel::OkProblem() const
{
    // Collects the entries that Ok is about to read, each with its rule, and changes nothing.
    // Edits the user did not touch are left out, because Ok does not read them and their rounded
    // text need not pass.
    std::vector<FormField> fields;
    for (const EditField& e : kEditFields)
        if (Control(e.Control).Edited)
            fields.push_back({Index(e.Control), FieldName(e.Label), Text(e.Control), RuleOf(e, settings_)});
    // The ports count while the external interface is on. With a server present, Edit5 is checked
    // even if untouched, since Ok restarts the server from that text.
    if (Checked(C::GPSTcpIp))
        for (const auto& [control, label] : {std::pair{C::Edit5, OptionsStrings::Edit5Label},
                                             std::pair{C::Edit13, OptionsStrings::Edit13Label}})
            if (Control(control).Edited || (control == C::Edit5 && services_.Links.ExtItfServerExists()))
                fields.push_back({Index(control), FieldName(label), Text(control), WholeRule(kMinPort, kMaxPort)});
    return FirstProblem(fields);
}

// Expects OkProblem to have been asked first: a limit entry that cannot be read is passed over
// here without a message, and its setting stays as it was.
void OptionsModel::Ok()
{
    SettingsRecord& s = settings_;
    // Only what the user changed: an edit that was only shown keeps its
    // field as it is, not its rounded display.
    for (const EditField& e : kEditFields)
        if (Control(e.Control).Edited)
            LimitEditChanged(e.Control);
    // These are stored whether edited or not; their states were filled from the settings, so an
    // untouched control writes back the value it came from.
    s.TrackColor = Control(C::Panel1).Value;
    s.TrackANDLogic = Checked(C::RadioButton15);
    s.ShowWptRadius = Checked(C::CheckBox23);
    s.ShowTargetName = Checked(C::CheckBox27);
    s.VectorTarget = Checked(C::CheckBox28);
    if (Control(C::Edit6).Edited)
        s.DistancesDecPlaces = std::clamp(SettingsAbsoluteInteger(Text(C::Edit6)), 0, kMaxDistanceDecimals);
    if (Control(C::Edit3).Edited)
        s.CoordinatesDecPlaces = std::clamp(SettingsAbsoluteInteger(Text(C::Edit3)), 0, kMaxCoordinatesDecPlaces);
    s.CoordinateFormat = Checked(C::RadioButton7) ? 0 : 1;
    // Stands after the decimal places and the format, because the masks are built from this
    // record.
    BuildEditMasks(s);

    if (Checked(C::GPSTcpIp)) {
        const int port = SettingsAbsoluteInteger(Text(C::Edit5));
        // With a server present the port is tried at once and ListenOn stores it if it opens.
        // Without one, a changed port is checked for its range and kept in the record, and no
        // server is started.
        if (services_.Links.ExtItfServerExists()) {
            ListenOn(port);
        } else if (Control(C::Edit5).Edited) {
            if (port >= kMinPort && port <= kMaxPort)
                s.PortRx = port;
            else
                ReportPortRefused(port);
        }
        // Unlike the receiving port, this one is pulled into range and not refused: 70000 becomes
        // 65535.
        if (Control(C::Edit13).Edited)
            s.PortTx = std::clamp(SettingsAbsoluteInteger(Text(C::Edit13)), kMinPort, kMaxPort);
    }
    // The saver is given a path and no record, so the settings have to be complete by this point.
    if (saver_)
        saver_(workingFile_);
}

void OptionsModel::SaveAsDefault()
{
    if (ShowMessage(QStringLiteral("Salvar configuração atual como padrão?"), QStringLiteral("Atenção"),
                    MB_YESNO, MB_ICONQUESTION) != IDYES)
        return;
    // Ok is not run first, so entries that wait for it have not reached the settings when the
    // saver is called.
    if (saver_)
        saver_(DefaultSettingsPath());
}
