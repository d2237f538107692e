#pragma once
// The program log: log.txt in the program folder, one time-stamped line per
// call, opened, appended and closed every time so the file is complete on
// disk even if the program dies. The previous run's log is log.bkp.txt.
#include <QString>

// Appends "dd/mm/yyyy hh:nn:ss.zzz <text>" and CR LF, the line (Windows-1252
// on disk) cut at 255 bytes. The format and arguments are UTF-8. Never pass
// a text received from elsewhere as the format: pass it as an argument.
// True when the line was written; false when the log path is empty, the file
// cannot be opened or created, or another opener holds it exclusively.
// Calls from several threads are serialised, so no line is lost among them.
bool WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// No log the program appends to grows past this: at this size the next line
// first moves the file to its backup (log.txt to log.bkp.txt, replacing it)
// and starts a new one.
inline constexpr qint64 kMaxLogBytes = 8 * 1024 * 1024;

// The backup beside a log: "name.bkp.ext" for "name.ext".
QString LogBackupPath(const QString& path);
// Moves path to its backup when it holds maxBytes or more; false when it did
// not need to or could not. The caller serialises its own writers.
bool RotateLogAtSize(const QString& path, qint64 maxBytes = kMaxLogBytes);

// Full path of the log file; empty until the start-up sets it.
QString LogFilePath();
void SetLogFilePath(const QString& path);

// Start-up rotation in folder: log.bkp.txt is deleted, log.txt becomes
// log.bkp.txt (and is deleted should the rename fail), and LogFilePath
// becomes folder/log.txt, so the log covers this run and the backup the one
// before.
void RotateLog(const QString& folder);
