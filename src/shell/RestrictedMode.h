#pragma once
// Restricted mode: the touch layout without menus for installations where
// the navigator must not reach the configuration. The command line enters
// it ("-r" or "-R" anywhere in an argument); only the right word typed into
// the start's prompt leaves it: the argument that follows "-r" or "-R" (the
// launcher passes it there) or the password stored by the password command.
// The stored password is a salted hash in a file only its owner reads.
#include <QString>
#include <QStringList>

#include "platform/RestrictedWrites.h"

// The longest password taken; a longer text is cut to it.
inline constexpr int kMaxRestrictedPassword = 255;

// Whether typed, confirmed in the prompt, leaves restricted mode. arguments
// holds the program's own path first. An empty text never does.
bool RestrictedUnlocks(const QStringList& arguments, const QString& typed, const QString& passwordFile);

// The file of the stored password in the program folder.
QString RestrictedPasswordFile(const QString& folder);
// Stores password (cut to its longest) as a salted hash, replacing the file
// whole; readable by its owner only. False when it could not be written.
bool StoreRestrictedPassword(const QString& file, const QString& password);
// Whether password matches the stored one; false without a readable file.
bool MatchesRestrictedPassword(const QString& file, const QString& password);
// The stored line, "sha256$<salt>$<hash>" in hexadecimal, and its check;
// a record that does not read matches nothing.
QByteArray RestrictedPasswordRecord(const QString& password, const QByteArray& salt);
bool MatchesRestrictedPasswordRecord(const QByteArray& record, const QString& password);

// The password command: asks for the new password until it is not empty or
// the question is cancelled, then stores it; tells the user when storing
// failed. False when nothing was stored.
bool RunRestrictedPasswordCommand(const QString& file);

// Where restricted mode lets a dialog write, for the program folder (the
// program's AppDir): its data folder as the settings name it now, and never
// the settings files, the password file or the instance lock.
RestrictedWriteFolders RestrictedWritableFolders(const QString& programFolder);
