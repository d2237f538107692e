#pragma once
// The program folder: every path of settings files, log, sounds, plug-ins,
// symbols.ini and the default data folders is built from it.
#include <QString>

// The folder named by VELMORA_HOME, else the executable's folder; always an
// absolute path ending in '/', so both AppDir() + "redov.ini" and
// QDir(AppDir()).filePath(...) build the right path.
QString AppDir();

// Replaces the program folder (tests, and the start-up once it has decided).
// An empty text returns to VELMORA_HOME / the executable's folder.
void SetAppDir(const QString& folder);
