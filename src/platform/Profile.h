#pragma once
// Profile strings: keys of INI files (settings, object files, work areas,
// symbols.ini) read and written one at a time, as the program's design
// expects of the Windows profile functions:
// - section and key names compare without regard to case, blanks around
//   names and values do not count, of repeated keys the first is read and
//   updated;
// - the default is given only when the key (or section, or file) is missing:
//   a key present with an empty value reads as empty;
// - values are cut to the caller's size (a buffer size with its terminator:
//   at most size - 1 Windows-1252 bytes);
// - writing creates the section and the file (not its folder); files are
//   Windows-1252 with CR LF line ends.
// Each write goes through to the file at once, rewritten in place with its
// space reserved first (so a full disk fails before anything is overwritten);
// FlushPrivateProfile makes written files durable: written beside themselves,
// synced and renamed into place.
// Parsed files are kept in memory and checked against the file on every
// call, so a file emptied, replaced or edited by anyone reads anew.
// Safe to call from any thread.
#include <QString>
#include <QStringList>

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                int size, const QString& file);
// The value read as a decimal integer (blanks, an optional sign, the digits up
// to the first other character; none read as 0; clamped to the int range);
// def when the key is missing or its value is empty.
int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file);
// False when the file could not be written, or the key is empty or holds
// '=' or a line break, or the section holds ']' (such names would not read
// back). Line breaks in the value become blanks.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file);
// Removing a key or a section that is not there succeeds.
bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file);
bool DeletePrivateProfileSection(const QString& section, const QString& file);

// Makes the files written since their last flush durable on disk (all files
// when file is empty). False when one could not be.
bool FlushPrivateProfile(const QString& file = QString());

// Names of the sections, and of the keys of one section, in file order
// (repeated names once).
QStringList GetPrivateProfileSectionNames(const QString& file);
QStringList GetPrivateProfileKeyNames(const QString& section, const QString& file);

// Drops what is kept of a file: called by the file layer whenever it copies
// over, moves or deletes a file.
void ForgetProfileFile(const QString& path);
