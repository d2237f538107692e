#include "geo/Geopoint.h"

#include "config/Settings.h"

#include <algorithm>
#include <cmath>

namespace {

// What differs between a latitude and a longitude.
struct Axis
{
    double Limit;      // largest absolute value kept
    double WrapSpan;   // shift of a wrapping addition
    int DegreeDigits;  // digits of degrees in every text form
    char Positive;     // hemisphere letters
    char Negative;
};

constexpr Axis LatitudeAxis{89.9, 180.0, 2, 'N', 'S'};
constexpr Axis LongitudeAxis{180.0, 360.0, 3, 'E', 'W'};

constexpr const Axis& AxisOf(CoordinateAxis axis)
{
    return axis == CoordinateAxis::Latitude ? LatitudeAxis : LongitudeAxis;
}

// Digits past this many are ignored: a double holds no more, and a longer run
// must neither overflow nor turn into something that is not a number.
constexpr int MaxFractionDigits = 15;

constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The limit rule: adds minutes, then limits or (with wrap) shifts by one turn.
bool AddWithLimit(double& value, double minutes, bool wrap, const Axis& axis)
{
    const double sum = value + minutes / 60.0;
    if (std::isnan(sum))
        return false;
    value = sum;
    if (std::fabs(value) <= axis.Limit)
        return true;
    if (wrap) {
        value += value > 0 ? -axis.WrapSpan : axis.WrapSpan;
        // More than one turn in a single step (or an infinite one) still has to
        // end inside the range: bring a longitude round the remaining turns,
        // and keep a latitude at its limit.
        if (!(std::fabs(value) <= axis.Limit)) {
            if (axis.WrapSpan == 360.0 && std::isfinite(value))
                value = std::remainder(value, 360.0);
            else
                value = value > 0 ? axis.Limit : -axis.Limit;
        }
        return true;
    }
    value = value > 0 ? axis.Limit : -axis.Limit;
    return false;
}

bool SetWithLimit(double& value, double degrees, const Axis& axis)
{
    if (std::isnan(degrees))
        return false;
    value = degrees;
    return AddWithLimit(value, 0.0, false, axis);
}

int CoordinateFormatNow()
{
    return Settings.CoordinateFormat;
}

int ClampDecimals(int decimals)
{
    return std::clamp(decimals, 0, kMaxCoordinatesDecPlaces);
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int DigitsValue(const QString& text, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i)
        v = v * 10 + (text[i].unicode() - '0');
    return v;
}

bool ParseCompact(const QString& text, const Axis& axis, double& value)
{
    const qsizetype n = text.size();
    if (n < 1)
        return false;
    const QChar letter = text[n - 1];
    if (letter != QLatin1Char(axis.Positive) && letter != QLatin1Char(axis.Negative))
        return false;
    for (qsizetype i = 0; i < n - 1; ++i)
        if (!IsDigit(text[i]))
            return false;
    const int head = axis.DegreeDigits + 2;
    if (n < head + 1)
        return false;
    const int format = CoordinateFormatNow();
    if (format != 0 && format != 1) {
        value = 0.0;
        return false;
    }

    const int degrees = DigitsValue(text, 0, axis.DegreeDigits);
    const int minutes = DigitsValue(text, axis.DegreeDigits, 2);
    // the digits after the minutes as one whole number of k digits
    double whole = 0.0;
    int k = 0;
    for (qsizetype i = head; i < n - 1 && k < MaxFractionDigits; ++i, ++k)
        whole = whole * 10.0 + (text[i].unicode() - '0');
    double fraction; // in degrees
    if (format == 0) {
        fraction = whole / PowersOfTen[k] / 60.0; // decimals of the minutes
    } else {
        // the first two digits are whole seconds, the rest their decimals
        const double seconds = k >= 2 ? whole / PowersOfTen[k - 2] : whole * PowersOfTen[2 - k];
        fraction = seconds / 3600.0;
    }
    double v = degrees + minutes / 60.0 + fraction;
    if (letter == QLatin1Char(axis.Negative))
        v = -v;
    value = v;
    AddWithLimit(value, 0.0, false, axis); // out of range is limited silently
    return true;
}

// A value split for display at a given precision, every unit carried into the
// next when rounding fills it (12°59.96' with one decimal is 13°00.0').
struct RoundedParts
{
    int Degrees;
    int Minutes;
    int Seconds;        // format 1 only
    long long Fraction; // the shown decimals as a whole number
    bool Positive;
};

RoundedParts Round(double value, bool seconds, int decimals)
{
    const double absolute = std::fabs(value);
    int degrees = static_cast<int>(std::floor(absolute));
    double minutes = (absolute - degrees) * 60.0;
    const double scale = PowersOfTen[decimals];
    const long long full = static_cast<long long>(scale);
    long long fraction;
    int wholeSeconds = 0;
    if (seconds) {
        const double s = (minutes - std::floor(minutes)) * 60.0;
        wholeSeconds = static_cast<int>(std::floor(s));
        fraction = static_cast<long long>(std::floor((s - wholeSeconds) * scale + 0.5));
        if (fraction >= full) {
            fraction = 0;
            ++wholeSeconds;
        }
        if (wholeSeconds > 59) {
            wholeSeconds = 0;
            minutes += 1.0;
        }
    } else {
        fraction = static_cast<long long>(std::floor((minutes - std::floor(minutes)) * scale + 0.5));
        if (fraction >= full) {
            fraction = 0;
            minutes += 1.0;
        }
    }
    if (minutes >= 60.0) {
        minutes = 0.0;
        ++degrees;
    }
    const int wholeMinutes = static_cast<int>(std::trunc(minutes));
    // A value that shows as zero is shown on the positive side, so that the
    // text of a tiny negative value reads back as the same text.
    const bool zero = degrees == 0 && wholeMinutes == 0 && wholeSeconds == 0 && fraction == 0;
    return {degrees, wholeMinutes, wholeSeconds, fraction, value >= 0 || zero};
}

QString Padded(long long v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

bool FormatCompactText(double value, QString& out, int decimals, const Axis& axis, int format)
{
    if (format != 0 && format != 1)
        return false;
    const int d = ClampDecimals(decimals);
    const RoundedParts p = Round(value, format == 1, d);
    QString text = Padded(p.Degrees, axis.DegreeDigits) + Padded(p.Minutes, 2);
    if (format == 1)
        text += Padded(p.Seconds, 2);
    if (d > 0)
        text += Padded(p.Fraction, d);
    text += QLatin1Char(p.Positive ? axis.Positive : axis.Negative);
    out = text;
    return true;
}

QString RemoveTrailing(QString text, QChar c)
{
    while (!text.isEmpty() && text.back() == c)
        text.chop(1);
    return text;
}

const QChar Degree(0x00B0);

QString FormatDisplay(double value, int decimals, bool shortForm, const Axis& axis)
{
    // Any format other than 1 is shown as degrees and decimal minutes.
    const bool seconds = CoordinateFormatNow() == 1;
    const int d = ClampDecimals(decimals);
    const RoundedParts p = Round(value, seconds, d);
    const QString degrees = Padded(p.Degrees, axis.DegreeDigits) + Degree;
    const QString minutes = Padded(p.Minutes, 2);
    QString text;
    if (!seconds) {
        QString fraction = d > 0 ? Padded(p.Fraction, d) : QString();
        if (shortForm)
            fraction = RemoveTrailing(fraction, QLatin1Char('0'));
        if (shortForm && p.Minutes == 0 && fraction.isEmpty())
            text = degrees;
        else if (fraction.isEmpty())
            text = degrees + minutes + QLatin1Char('\'');
        else
            text = degrees + minutes + QLatin1Char('.') + fraction + QLatin1Char('\'');
    } else {
        QString secondsText = Padded(p.Seconds, 2);
        if (d > 0)
            secondsText += QLatin1Char('.') + Padded(p.Fraction, d);
        if (shortForm) {
            if (d > 0)
                secondsText = RemoveTrailing(RemoveTrailing(secondsText, QLatin1Char('0')),
                                             QLatin1Char('.'));
            if (secondsText == QLatin1String("00"))
                secondsText.clear();
        }
        if (shortForm && p.Minutes == 0 && secondsText.isEmpty())
            text = degrees;
        else if (secondsText.isEmpty())
            text = degrees + minutes + QLatin1Char('\'');
        else
            text = degrees + minutes + QLatin1Char('\'') + secondsText + QLatin1Char('"');
    }
    text += QLatin1Char(' ');
    text += QLatin1Char(p.Positive ? axis.Positive : axis.Negative);
    return text;
}

QString FormatDMSText(double value, int decimals, const Axis& axis)
{
    // Rounded at the shown precision like the other forms, so that 10.50
    // seconds never prints as 10.49.
    const int d = std::min(decimals, kMaxCoordinatesDecPlaces);
    const RoundedParts p = Round(value, true, std::max(d, 0));
    QString text = Padded(p.Degrees, axis.DegreeDigits) + Degree + Padded(p.Minutes, 2) +
                   QLatin1Char('\'') + Padded(p.Seconds, 2);
    if (d >= 1)
        text += QLatin1Char('.') + Padded(p.Fraction, d);
    text += QLatin1String("''");
    text += QLatin1Char(p.Positive ? axis.Positive : axis.Negative);
    return text;
}

} // namespace

template <CoordinateAxis A>
bool Coordinate<A>::Set(double degrees)
{
    return SetWithLimit(Value, degrees, AxisOf(A));
}

template <CoordinateAxis A>
bool Coordinate<A>::AddMinutes(double minutes, bool wrap)
{
    return AddWithLimit(Value, minutes, wrap, AxisOf(A));
}

template <CoordinateAxis A>
void Coordinate<A>::Split(int& degrees, double& minutes, char& hemisphere) const
{
    const double absolute = std::fabs(Value);
    degrees = static_cast<int>(std::floor(absolute));
    minutes = (absolute - degrees) * 60.0;
    hemisphere = Value >= 0 ? 1 : 0;
}

template <CoordinateAxis A>
void Coordinate<A>::SplitDMS(char& sign, int& degrees, int& minutes, double& seconds) const
{
    sign = Value >= 0 ? '+' : '-';
    const double absolute = std::fabs(Value);
    degrees = static_cast<int>(std::trunc(absolute));
    const double m = (absolute - degrees) * 60.0;
    minutes = static_cast<int>(std::trunc(m));
    seconds = (m - minutes) * 60.0;
}

template <CoordinateAxis A>
bool Coordinate<A>::Parse(const QString& text)
{
    return ParseCompact(text, AxisOf(A), Value);
}

template <CoordinateAxis A>
bool Coordinate<A>::FormatCompact(QString& out, int decimals) const
{
    return FormatCompactText(Value, out, decimals, AxisOf(A), CoordinateFormatNow());
}

template <CoordinateAxis A>
bool Coordinate<A>::FormatCompact(QString& out, int decimals, int format) const
{
    return FormatCompactText(Value, out, decimals, AxisOf(A), format);
}

template <CoordinateAxis A>
QString Coordinate<A>::Format(int decimals, bool shortForm) const
{
    return FormatDisplay(Value, decimals, shortForm, AxisOf(A));
}

template <CoordinateAxis A>
QString Coordinate<A>::FormatDMS(int decimals) const
{
    return FormatDMSText(Value, decimals, AxisOf(A));
}

template class Coordinate<CoordinateAxis::Latitude>;
template class Coordinate<CoordinateAxis::Longitude>;
