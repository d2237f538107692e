/*
 * Turns the texts of a settings file into numbers, flags and labels, and fills the record from the
 * rows of the settings table. ReadSettingsPart walks the table, handles unit names and the
 * declination itself and hands the other rows to ReadSettingsField, which picks the default, the
 * empty fallback or the text converted by StoreText. The order of the rows matters: a displayed
 * distance is divided by the DistanceFactor that an earlier row must have set. Bad numbers give 0
 * or the nearest limit, not an error.
 */
#include "config/SettingsKeys.h"

#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// Never a value of a settings file: tells a missing key from a present one.
// One character, so that no caller's size cuts it.
const QString kMissing = QStringLiteral("\x01");

// Limits the value before narrowing it: 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
std::int32_t Saturated(long long v)
{
    constexpr long long lo = std::numeric_limits<std::int32_t>::min();
    constexpr long long hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

QString LabelText(int id, std::string_view fallback)
{
    // The string table's text wins; the fallback covers an id it has no text for.
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromUtf8(fallback.data(), static_cast<qsizetype>(fallback.size()))
                          : text;
}

// The value of a present, non-empty key in the field's type, by the row's rule.
void StoreText(const SettingsField& field, const SettingsFieldRef& ref, const QString& text,
               const SettingsRecord& record)
{
    // The field reference holds one of several pointer types or a text field, and the branch is
    // chosen at compile time. Anything that is not a bool, int32, float or double pointer lands in
    // the last branch and needs an assign taking a string.
    std::visit(
        [&](const auto& target) {
            using Target = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<Target, bool*>) {
                *target = SettingsYes(text, field.Rule == SettingsRule::UpperCaseYes);
            } else if constexpr (std::is_same_v<Target, std::int32_t*>) {
                // For SecondsToMs the sign is dropped first and the product is formed in 64 bits:
                // "-5" gives 5000, and "3000000" gives 3000000000, which saturates to 2147483647
                // instead of overflowing.
                std::int32_t v = SettingsInteger(text);
                if (field.Rule == SettingsRule::Absolute)
                    v = SettingsAbsolute(v);
                else if (field.Rule == SettingsRule::SecondsToMs)
                    v = Saturated(static_cast<long long>(SettingsAbsolute(v)) * 1000);
                *target = v;
            } else if constexpr (std::is_same_v<Target, float*> || std::is_same_v<Target, double*>) {
                double v = SettingsReal(text);
                // Converting a double beyond the float range is undefined, so it is limited before
                // the cast.
                if constexpr (std::is_same_v<Target, float*>) {
                    constexpr double largest = std::numeric_limits<float>::max();
                    v = std::clamp(v, -largest, largest);
                }
                // DisplayDistance turns the user's unit back into the record's: "3,704" with a
                // factor of 1.852 is stored as 2. A factor of 0 skips the division, leaving the
                // number as typed.
                if (field.Rule == SettingsRule::Absolute)
                    v = std::fabs(v);
                else if (field.Rule == SettingsRule::DisplayDistance && record.DistanceFactor != 0.0)
                    v /= record.DistanceFactor;
                *target = static_cast<std::remove_pointer_t<Target>>(v);
            } else {
                target.assign(text.toStdString());
            }
        },
        ref);
}

} // namespace

std::int32_t SettingsAbsolute(std::int32_t value)
{
    // Negating the smallest int32 overflows, since its positive twin is one above the maximum.
    if (value == std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::max();
    return value < 0 ? -value : value;
}

bool SettingsYes(const QString& text, bool upperCaseOnly)
{
    if (text.isEmpty())
        return false;
    // The first character is taken as it stands: "Yes" is yes, but " Y" with a leading space is
    // no.
    const QChar c = text.front();
    return c == QLatin1Char('Y') || (!upperCaseOnly && c == QLatin1Char('y'));
}

// Skips spaces and tabs, then takes one sign and the digits directly after it: "  -12abc" is -12,
// while "- 5" is 0 because a space follows the sign.
std::int32_t SettingsInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        v = v * 10 + (text[i].unicode() - '0');
        // Holding v at 2^40 keeps the next step, ten times v plus a digit, well inside 64 bits
        // however many digits follow.
        if (v > (1LL << 40))
            v = 1LL << 40;  // far beyond the range: saturates below
    }
    return Saturated(negative ? -v : v);
}

double SettingsReal(const QString& text)
{
    std::string s = text.trimmed().toStdString();
    // Every comma becomes a point, so "1,5" is 1.5. There is no thousands separator: "1.234,5"
    // turns into "1.234.5" and reads as 1.234.
    for (char& c : s)
        if (c == ',')
            c = '.';
    double v = 0.0;
    const char* end = ParseDecimal(s.data(), s.data() + s.size(), v);
    // No number at all gives 0, and so do infinity and NaN; the clamp in StoreText would let a NaN
    // through.
    if (!end || !std::isfinite(v))
        return 0.0;
    return v;
}

QString SettingsYesNo(bool yes)
{
    return yes ? QStringLiteral("Y") : QStringLiteral("N");
}

QString SettingsFixed(double value, int decimals)
{
    return FormatDecimalText(value, decimals);
}

SettingsKeyText ReadSettingsKey(const QString& section, const QString& key, const QString& file,
                                int size)
{
    // Getting the marker back means that the key is not there. A key with nothing after its "="
    // returns an empty text and counts as present, and callers choose different fallbacks for the
    // two.
    const QString text = GetPrivateProfileString(section, key, kMissing, size, file);
    if (text == kMissing)
        return {};
    return {true, text};
}

QString ReadOutsideKey(const QString& section, const QString& key, const QString& file, int size)
{
    const SettingsKeyText value = ReadSettingsKey(section, key, file, size);
    if (value.Present && !value.Text.isEmpty())
        return value.Text;
    const SettingsOutsideKey* row = FindOutsideSettingsKey(section.toStdString(), key.toStdString());
    // A key without a table row gives an empty text, which callers such as LoadVessel take as "not
    // set".
    if (!row)
        return QString();
    const std::string_view text = value.Present ? row->Empty : row->Default;
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void ReadSettingsField(const SettingsField& field, SettingsRecord& record, const QString& file)
{
    // Such a field keeps the value the record already has; the file and the default are both
    // passed over.
    if (field.Part == SettingsPart::RunTime || field.Key.empty())
        return;
    const SettingsFieldRef ref = field.Field(record);
    // The default is stored whatever the file says.
    if (field.Rule == SettingsRule::Ignored) {
        StoreSettingsValue(ref, field.Default);
        return;
    }
    // Texts are read up to their field's bound, paths at 253 characters.
    int size = 256;
    // The added 1 is for the terminator that the size counts: a bound of 14 asks for 15, a bound
    // of 400 for 254.
    if (const auto* text = std::get_if<TextFieldRef>(&ref))
        size = static_cast<int>(std::min<std::size_t>(text->maxChars(), 253)) + 1;
    const QString section = QString::fromUtf8(field.Section.data(), static_cast<qsizetype>(field.Section.size()));
    const QString key = QString::fromUtf8(field.Key.data(), static_cast<qsizetype>(field.Key.size()));
    const SettingsKeyText value = ReadSettingsKey(section, key, file, size);
    // Default and Empty are stored without the row's rule, so the table must give them in the
    // record's own unit, for instance milliseconds for a SecondsToMs field.
    if (!value.Present)
        StoreSettingsValue(ref, field.Default);
    else if (value.Text.isEmpty())
        StoreSettingsValue(ref, field.Empty);
    else
        StoreText(field, ref, value.Text, record);
}

// East counts as negative: "12.5 E" gives -12.5 and "12.5 W" gives 12.5. A minus sign is turned
// over as well, so "-3 E" is 3.
double DeclinationOf(const QString& text)
{
    const double v = SettingsReal(text);
    return text.contains(QLatin1Char('E'), Qt::CaseInsensitive) ? -v : v;
}

double ReadSettingsPart(SettingsPart part, SettingsRecord& record, const QString& file)
{
    double declination = 0.0;
    for (const SettingsField& field : SettingsFields()) {
        if (field.Part != part)
            continue;
        switch (field.Rule) {
        case SettingsRule::UnitName: {
            const QString section = QString::fromUtf8(field.Section.data(), static_cast<qsizetype>(field.Section.size()));
            const QString key = QString::fromUtf8(field.Key.data(), static_cast<qsizetype>(field.Key.size()));
            // Factor and label are separate rows that each read the key again, and both derive
            // from the same text, so they agree. A missing key passes an empty text to the unit
            // lookup.
            const std::string text = ReadSettingsKey(section, key, file).Text.toStdString();
            if (field.Name == "DistanceFactor") {
                record.DistanceFactor = DistanceUnitFromKey(text).Factor;
            } else if (field.Name == "DistanceUnitLabel") {
                const DisplayUnit unit = DistanceUnitFromKey(text);
                record.DistanceUnitLabel = LabelText(unit.LabelId, unit.Label);
            } else if (field.Name == "SpeedFactor") {
                record.SpeedFactor = SpeedUnitFromKey(text).Factor;
            } else if (field.Name == "SpeedUnitLabel") {
                const DisplayUnit unit = SpeedUnitFromKey(text);
                record.SpeedUnitLabel = LabelText(unit.LabelId, unit.Label);
            } else if (field.Name == "CoordinateFormat") {
                record.CoordinateFormat = CoordinateFormatFromKey(text);
            }
            // CourseRefLabel is set with the declination below.
            break;
        }
        case SettingsRule::Declination: {
            const QString course = ReadSettingsKey(QStringLiteral("Units"), QStringLiteral("Course"), file).Text;
            const QString magDecl = ReadSettingsKey(QStringLiteral("Units"), QStringLiteral("MagDecl"), file).Text;
            declination = DeclinationOf(magDecl);
            // Magnetic courses need both "M" and a declination text. Course "M" with "21 W" stores
            // 21 and the magnetic label; "T", or "M" with MagDecl empty, stores 0 and the true
            // label. The number is still returned, so "T" with "21 W" gives back 21.
            if (course.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0 && !magDecl.isEmpty()) {
                record.MagneticDeclination = declination;
                record.CourseRefLabel = LabelText(7811, "M");
            } else {
                record.MagneticDeclination = 0.0;
                record.CourseRefLabel = LabelText(7801, "T");
            }
            break;
        }
        default:
            ReadSettingsField(field, record, file);
            break;
        }
    }
    // Runs after the loop, once the option rows are in the record.
    if (part == SettingsPart::Options)
        BuildEditMasks(record);
    // Stays 0 when the part has no declination row.
    return declination;
}
