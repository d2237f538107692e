#pragma once
// The files a write of the program makes beside its destination before they
// take its place (WriteBeside, CopyFile, StagedFiles): what they are named,
// and how a start finds those a kill left behind. A temporary is
// "<target>.velmora-XXXXXX" (six letters or digits chosen when it is made);
// the old file a set of files keeps while it takes its place is
// "<target>.velmora-old<n>". Either, left by a kill, is stale: the
// destination holds its old or its new bytes whole.
#include <QByteArray>
#include <QString>
#include <QStringList>

// The name of a file beside target: the mark and suffix ("XXXXXX" for
// mkostemp, "old" for the kept old file, then its number).
QByteArray TemporaryBeside(const QString& target, const char* suffix = "XXXXXX");
// Whether name is one TemporaryBeside gives.
bool IsLeftBesideName(const QString& name);
// Removes the regular files of folder (not below it) whose names
// IsLeftBesideName; the paths removed, sorted.
QStringList RemoveLeftBeside(const QString& folder);

// Why a file could not be written, as the user is told it ("sem espaço no
// disco"), from the errno value a failed write left; empty for 0 (not known).
QString WriteErrorText(int error);
