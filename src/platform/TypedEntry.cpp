/*
 * Reads numbers typed into dialog fields and words the messages for entries that are refused. Both
 * readers strip blanks and the unit through NumberPart, hold the rest against a pattern for the
 * whole entry, and only then convert it. The value is written on success alone, so a refused entry
 * leaves the caller's number as it was. The message functions check nothing themselves.
 */
#include "platform/TypedEntry.h"

#include "platform/Numbers.h"

#include <QRegularExpression>

#include <string_view>

namespace {

// The entry without its blanks and its unit label; empty when nothing is left.
// The label's blanks are optional: "045°T" is as good as the shown "045° T".
QString NumberPart(const QString& text, const QString& unit)
{
    const QString number = text.trimmed();
    QString label = unit;
    label.remove(u' ');
    qsizetype end = number.size();
    // Compares backwards from both ends, with i the label characters still to match. "045° T" with
    // label "°T": T matches, the blank is skipped, ° matches, and "045" is left.
    for (qsizetype i = label.size(); i > 0 && end > 0; --end) {
        if (number[end - 1] == u' ')
            continue;
        // The entry goes back whole, so in "5x" with unit "M" the x stays and the pattern refuses
        // it.
        if (number[end - 1].toCaseFolded() != label[i - 1].toCaseFolded())
            return number;
        --i;
        if (i == 0) {
            --end;
            return number.left(end).trimmed();
        }
    }
    return number;
}

} // namespace

bool ReadTypedEntry(const QString& text, double& value, const QString& unit)
{
    // A digit is needed on at least one side of the mark: "5," and ",5" pass, "," does not.
    // Exponents and grouped digits such as "1.234,5" are refused.
    static const QRegularExpression shape(QStringLiteral("^[+-]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)$"));
    QString number = NumberPart(text, unit);
    if (!shape.match(number).hasMatch())
        return false;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    const QByteArray bytes = number.toLatin1(); // the shape holds ASCII only
    double read = 0.0;
    if (!ParseDecimal(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), read))
        return false;
    value = read + 0.0; // no "-0"
    return true;
}

bool ReadTypedWholeEntry(const QString& text, long long& value, const QString& unit)
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?[0-9]+$"));
    const QString number = NumberPart(text, unit);
    if (!shape.match(number).hasMatch())
        return false;
    bool ok = false;
    // The pattern sets no limit on digits; a number too large for long long fails here.
    const long long read = number.toLongLong(&ok);
    if (!ok)
        return false;
    value = read;
    return true;
}

QString TypedEntryProblem(const QString& field, const QString& text)
{
    // Both texts are filled in one pass, so a "%1" typed by the user is shown as typed.
    return QStringLiteral("%1: \"%2\" não é um número (vírgula ou ponto como separador decimal).")
        .arg(field, text.trimmed());
}

QString TypedRangeProblem(const QString& field, const QString& text, double low, double high)
{
    return QStringLiteral("%1: %2 fora da faixa de %3 a %4.")
        .arg(field, text.trimmed(), DisplayDecimalPoint(QString::number(low)), DisplayDecimalPoint(QString::number(high)));
}

QString TypedWholeProblem(const QString& field, const QString& text)
{
    return QStringLiteral("%1: \"%2\" não é um número inteiro.").arg(field, text.trimmed());
}

QString TypedMinimumProblem(const QString& field, const QString& text, double low)
{
    return QStringLiteral("%1: %2 deve ser maior ou igual a %3.")
        .arg(field, text.trimmed(), DisplayDecimalPoint(QString::number(low)));
}

QString TypedAboveProblem(const QString& field, const QString& text, double low)
{
    return QStringLiteral("%1: %2 deve ser maior que %3.")
        .arg(field, text.trimmed(), DisplayDecimalPoint(QString::number(low)));
}
