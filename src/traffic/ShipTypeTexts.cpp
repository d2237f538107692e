/*
 * Turns AIS code numbers into display texts and into the entries of selection lists. A ship type
 * is looked up first among the codes with a wording of their own, then by its tens digit, and
 * otherwise counts as future use. The two entry functions at the end map a code back to its place
 * in these lists, so they depend on how the lists are laid out.
 */
#include "traffic/ShipTypeTexts.h"

#include <array>

namespace {

constexpr const char* kFutureUse = "FUTURE USE";
constexpr const char* kCarrying = " CARRYING DG, HS OR MP";

// The wording of 30-37 and 50-59, where every code has its own.
const char* SpecialText(std::uint32_t code)
{
    switch (code) {
    case 30: return "FISHING";
    case 31: return "TOWING";
    case 32: return "LENGTH OF THE TOW > 200M OR BREADTH > 25M";
    case 33: return "ENGAGED IN DREDGING OR UNDERWATER OPER";
    case 34: return "ENGAGED IN DIVING OPER";
    case 35: return "ENGAGED IN MILITARY OPER";
    case 36: return "SAILING";
    case 37: return "PLEASURE CRAFT";
    case 50: return "PILOT";
    case 51: return "SEARCH AND RESCUE VESSELS";
    case 52: return "TUGS";
    case 53: return "PORT TENDERS";
    case 54: return "VESSEL WITH ANTI-POLUTION FACILITIES OR EQUIPMENT";
    case 55: return "LAW ENFORCEMENT VESSELS";
    case 56:
    case 57: return "SPARE-FOR ASSIGNMENTS TO LOCAL VESSELS";
    case 58: return "MEDICAL TRANSPORTS";
    case 59: return "SHIPS ACCORDING TO RES NO 18";
    // No wording of its own: the caller goes on to the group, or to future use for 38 and 39.
    default: return nullptr;
    }
}

// The groups whose codes 1 to 4 carry dangerous goods of category A to D.
const char* GroupText(std::uint32_t group)
{
    switch (group) {
    case 2: return "WING IN GROUND";
    case 4: return "HIGH SPEED CRAFT";
    case 6: return "PASSENGER SHIPS";
    case 7: return "CARGO SHIPS";
    case 8: return "TANKER";
    case 9: return "OTHER TYPE";
    default: return nullptr;
    }
}

// Codes are numbered by position, so a text inserted in the middle shifts the code of every text
// after it.
QStringList WithEmptyFirst(std::initializer_list<const char*> texts)
{
    QStringList entries{QString()};
    int code = 0;
    for (const char* text : texts)
        entries << QStringLiteral("%1 - %2").arg(code++).arg(QLatin1String(text));
    return entries;
}

} // namespace

QString ShipTypeText(std::uint32_t code)
{
    // Codes 0 to 9 must give an empty text, since ShipTypeEntries uses them as its ten empty
    // entries.
    if (code < 10 || code > 99)
        return QString();
    QString text;
    if (const char* special = SpecialText(code)) {
        text = QLatin1String(special);
    } else if (const char* group = GroupText(code / 10)) {
        text = QLatin1String(group);
        const std::uint32_t digit = code % 10;
        // Code 72 has digit 2 and becomes "72 - CARGO SHIPS CARRYING DG, HS OR MP(B)"; 70 and 75
        // to 79 show the group alone.
        if (digit >= 1 && digit <= 4)
            text += QLatin1String(kCarrying) + QStringLiteral("(%1)").arg(QChar(u'A' + (digit - 1)));
    } else {
        text = QLatin1String(kFutureUse); // 10-19, 38, 39
    }
    return QStringLiteral("%1 - %2").arg(code).arg(text);
}

QStringList ShipTypeEntries()
{
    QStringList entries;
    for (std::uint32_t code = 0; code <= 99; ++code)
        entries << ShipTypeText(code);
    return entries;
}

QStringList PositionAccuracyEntries()
{
    return WithEmptyFirst({"LOW", "HIGH"});
}

QStringList EpfdTypeEntries()
{
    return WithEmptyFirst({"UNDEFINED", "GPS", "GNSS", "GPS + GNSS", "LORAN-C", "CHAYKA", "INTGR NAV SYS", "SURVEYED"});
}

QStringList NavStatusEntries()
{
    return WithEmptyFirst({"UNDER WAY USING ENGINE", "AT ANCHOR", "NOT UNDER COMMAND", "RESTRICTED MANOUEVRABILITY",
                           "CONSTRAINED BY HER DRAUGHT", "MOORED", "AGROUND", "ENGAGED IN FISHING",
                           "UNDER WAY SAILING"});
}

int ShipTypeEntry(std::uint32_t code, bool valid)
{
    // No offset here, because the type list has an entry for every code from 0.
    return valid && code >= 10 && code <= 99 ? static_cast<int>(code) : -1;
}

int CodeListEntry(const QStringList& entries, std::uint32_t code, bool valid)
{
    // The leading empty entry is not a code, hence size less one. The accuracy list has 3 entries:
    // code 1 gives entry 2, code 2 gives -1.
    if (!valid || code >= static_cast<std::uint32_t>(entries.size() - 1))
        return -1;
    return static_cast<int>(code) + 1;
}
