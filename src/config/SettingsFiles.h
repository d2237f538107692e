#pragma once
// The settings files: loading the main part of the settings record and
// writing every key back.
//
// Files in the program folder: orvo.ini (kept between runs), redov.ini (the
// run's working copy: the only settings file read or written during a run)
// and orvodef.ini (the defaults, written by "Salvar padrão"). Keys are read
// and written one by one through the profile functions; the settings table
// says, for every field of the record, its key, default and empty fallback.
#include "config/Settings.h"
#include "config/SettingsPorts.h"

#include <QString>
#include <QStringList>

class OptionsModel;

// The key prefixes of the thirteen instrument windows, in order
// ("LatLon" gives LatLonWidth, LatLonHeight, LatLonTop, LatLonLeft, LatLonVisible).
extern const char* const kInstrumentKeyPrefixes[kInstrumentWindows];

// Everything the settings files are read into and written from.
struct SettingsParties
{
    SettingsRecord& Record;
    MainWindowSettings& MainWindow;
    OwnVesselSettings& Vessel;
    const ChartFolderSettings& Charts;
    // The options model once its part is loaded; null before (its keys are then left as they are).
    const OptionsModel* Options = nullptr;
};

// The working settings file, the stored settings and the defaults.
QString WorkingSettingsPath();   // AppDir() + "redov.ini"
QString DefaultSettingsPath();   // AppDir() + "orvodef.ini"
// The black box's log folder: Log of [Directories], the program folder when
// the key is missing.
QString BlackBoxLogFolder(const QString& workingFile);

// The subfolders of the data folder the program keeps its files in (its
// objects, packages, track exports and the work areas of the next start).
QStringList DataSubfolders();

// Reads the main part of the record, the main window's and the own ship's
// keys from the working file, creating the data folders on the way. A missing
// or unreadable file gives the defaults.
void LoadSettings(SettingsParties& parties);

// Writes every key to file and flushes it. The options keys are written only
// when parties.Options is loaded.
void SaveSettings(const SettingsParties& parties, const QString& file);
