/*
 * Reads, displays and steps through coordinate text under the settings' edit masks. The functions
 * share no state: those that take a mask split it anew and use what precedes the first ';' as the
 * pattern. EditMaskValue and CursorAfterTypedBlank ask EditMaskInputCode whether a pattern
 * character is an input position or a literal. Both skip '>' and '<', which take up no position in
 * the shown text.
 */
#include "config/EditMask.h"

#include "platform/Numbers.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <vector>

QChar EditMaskInputCode(QChar m)
{
    switch (m.unicode()) {
    case '0': return QLatin1Char('9');
    case '9': return QLatin1Char('0');
    case '#': return QLatin1Char('#');
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    case 'c': return QLatin1Char('x');
    default: return QChar();
    }
}

// With ">00°00.000' L;0;_" the text "28°59.700' n" gives "2859700N": the literals drop out and the
// letter is raised.
QString EditMaskValue(const QString& mask, const QString& shown)
{
    const QStringList parts = mask.split(QLatin1Char(';'));
    const QString pattern = parts.value(0);
    const bool keepLiterals = parts.size() > 1 && parts[1] != QLatin1String("0");
    const QChar blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].front() : QLatin1Char('_');

    QString value;
    bool upper = false;
    qsizetype at = 0;
    for (const QChar m : pattern) {
        if (m == QLatin1Char('>') || m == QLatin1Char('<')) {
            upper = m == QLatin1Char('>');
            continue;
        }
        if (at >= shown.size())
            break;
        const QChar c = shown[at++];
        const bool input = !EditMaskInputCode(m).isNull();
        if (!input) {
            // The literal comes from the mask, not from the shown text.
            if (keepLiterals)
                value += m;
            continue;
        }
        if (c == blank || c == QLatin1Char(' '))
            continue;
        value += upper ? c.toUpper() : c;
    }
    return value;
}

QString DisplayEditMask(const QString& mask)
{
    const qsizetype split = mask.indexOf(QLatin1Char(';'));
    const QString pattern = split < 0 ? mask : mask.left(split);
    return DisplayDecimalPoint(pattern) + (split < 0 ? QString() : mask.mid(split));
}

QChar DisplayDecimalMark(QChar typed)
{
    if (typed == QLatin1Char('.') || typed == QLatin1Char(','))
        return QLocale().decimalPoint().front();
    return typed;
}

int CursorAfterTypedBlank(const QString& mask, int cursor)
{
    const qsizetype split = mask.indexOf(QLatin1Char(';'));
    const QString pattern = split < 0 ? mask : mask.left(split);
    // what each shown position ends a part with: true for a literal that is no decimal point
    std::vector<bool> ends;
    for (const QChar m : pattern) {
        if (m == QLatin1Char('>') || m == QLatin1Char('<'))
            continue;
        const bool input = !EditMaskInputCode(m).isNull();
        ends.push_back(!input && m != QLatin1Char('.') && m != QLatin1Char(','));
    }
    const int size = static_cast<int>(ends.size());
    // A true ends[cursor - 1] means the cursor stands just past a literal, at the start of a part.
    if (cursor <= 0 || cursor > size || ends[cursor - 1])
        return std::clamp(cursor, 0, size);
    int at = cursor;
    while (at < size && !ends[at])
        ++at;
    while (at < size && ends[at])
        ++at;
    // In 00°00.000' L a cursor at 1 runs to the '°' at 2 and lands on 3; from 4 it passes the '.'
    // and lands on 11, before the letter.
    return at;
}
