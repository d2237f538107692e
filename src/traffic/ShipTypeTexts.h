#pragma once
// The AIS code lists as the program shows them: the code, " - " and the
// ITU-R M.1371 wording in upper case. The target dialog's lists and the
// target list's type column read the same texts from here.
#include <QString>
#include <QStringList>

#include <cstdint>

// "30 - FISHING" for a type of ship and cargo from 10 to 99; empty otherwise.
QString ShipTypeText(std::uint32_t code);

// The type list: ten empty entries for the codes 0 to 9, then 10 to 99, so
// that an entry's number is its code.
QStringList ShipTypeEntries();

// The other lists: one empty entry, then the codes from 0 (entry = code + 1).
QStringList PositionAccuracyEntries();
QStringList EpfdTypeEntries();
QStringList NavStatusEntries();

// The entry a list shows for a value: -1 (nothing shown) when the value is
// not valid or the list holds no entry for it.
int ShipTypeEntry(std::uint32_t code, bool valid);
int CodeListEntry(const QStringList& entries, std::uint32_t code, bool valid);
