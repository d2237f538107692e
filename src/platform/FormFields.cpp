/*
 * Makes the checks run over a dialog's fields and picks the first refusal. Each factory returns a
 * closure holding copies of its limits, unit or message, so a rule stored in a FormField still
 * works after the factory has returned. The number rules read the text first and test the range
 * only when that succeeds.
 */
#include "platform/FormFields.h"

#include "platform/TypedEntry.h"

#include <cmath>
#include <utility>

FormProblem FirstProblem(const std::vector<FormField>& fields)
{
    // A field without a rule passes, and rules after the first refusal are not run.
    for (const FormField& f : fields)
        if (f.Rule)
            if (QString why = f.Rule(f.Name, f.Text); !why.isEmpty())
                return {f.Id, why};
    return {};
}

void AddChangedField(std::vector<FormField>& fields, int id, const QString& name, const QString& text,
                     const QString& opened, FieldRule rule)
{
    // The texts are compared, not their values: "5" retyped as "5.0" counts as changed and is
    // checked.
    if (text != opened)
        fields.push_back({id, name, text, std::move(rule)});
}

namespace {

QString RangeProblem(const QString& name, const QString& text, double value, double low, double high,
                     bool lowIncluded)
{
    const bool belowLow = lowIncluded ? value < low : value <= low;
    // Written as a test for passing, so that a NaN, for which every comparison is false, is
    // refused even when high is kNoLimit.
    if (!belowLow && value <= high)
        return QString();
    // An infinite high cannot be shown as a number, so the message names the lower limit alone.
    if (std::isinf(high))
        return lowIncluded ? TypedMinimumProblem(name, text, low) : TypedAboveProblem(name, text, low);
    return TypedRangeProblem(name, text, low, high);
}

} // namespace

FieldRule NumberRule(double low, double high, const QString& unit)
{
    return [=](const QString& name, const QString& text) {
        double value = 0.0;
        if (!ReadTypedEntry(text, value, unit))
            return TypedEntryProblem(name, text);
        return RangeProblem(name, text, value, low, high, true);
    };
}

FieldRule PositiveRule(const QString& unit)
{
    return [=](const QString& name, const QString& text) {
        double value = 0.0;
        if (!ReadTypedEntry(text, value, unit))
            return TypedEntryProblem(name, text);
        return RangeProblem(name, text, value, 0.0, kNoLimit, false);
    };
}

FieldRule WholeRule(long long low, long long high, const QString& unit)
{
    return [=](const QString& name, const QString& text) {
        long long value = 0;
        if (!ReadTypedWholeEntry(text, value, unit))
            return TypedWholeProblem(name, text);
        // Compared as whole numbers; the limits become double only for the message.
        if (value < low || value > high)
            return TypedRangeProblem(name, text, static_cast<double>(low), static_cast<double>(high));
        return QString();
    };
}

FieldRule NameRule()
{
    return [](const QString& name, const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("%1: o nome não pode ficar em branco.").arg(name)
                                        : QString();
    };
}

FieldRule ReadRule(std::function<bool(const QString& text)> reads, const QString& message)
{
    // The field's name is not used, so message must name the field itself if it should. It must
    // not be empty, since an empty answer means the text passed.
    return [reads = std::move(reads), message](const QString&, const QString& text) {
        return reads(text) ? QString() : message;
    };
}
