#pragma once
// The files the start and the end of a run handle in the program folder: the
// three settings files (orvo.ini kept between runs, orvodef.ini the shipped
// defaults, redov.ini the run's working copy), the lock that keeps a second
// instance out, and the start's command-line switch.
#include <QString>
#include <QStringList>

#include "platform/ExclusiveFile.h"

// Whether the arguments (the program's own path left out) ask for the
// restricted layout: "-r" or "-R" anywhere inside any of them.
bool HasRestrictedSwitch(const QStringList& arguments);

// The start's preparation in folder: orvo.ini is made from orvodef.ini when
// it is missing, and the working copy redov.ini is made afresh from orvo.ini.
// Neither present: no working copy, every setting takes its built-in default.
void PrepareSettingsFiles(const QString& folder);

// Puts the working copy in place of orvo.ini whole (a crash leaves the old
// file or the new one); redov.ini stays for the rest of the run. False when
// there is no working copy or it could not be stored.
bool StoreWorkingSettings(const QString& folder);

// The end of the run: the working copy becomes orvo.ini and is deleted.
// Without a working copy orvo.ini stays as it is.
void FinishSettingsFiles(const QString& folder);

// The start tidies what a run killed while it saved left behind: the files
// written beside their places (IsLeftBesideName) in the program folder, the
// data folder and the data folder's subfolders are removed and each is
// logged. The paths removed.
QStringList RemoveLeftBesideFiles(const QString& programFolder, const QString& dataFolder);

// The program folder's lock, held for the whole run. Taking it touches no
// settings file; a second instance finds it held and must end.
class InstanceLock
{
public:
    // False when another instance holds the lock.
    bool Take(const QString& folder);
    void Release() { file_.Close(); }
    static QString LockPath(const QString& folder);

private:
    ExclusiveFile file_;
};
