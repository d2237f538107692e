#pragma once
// The about window's diagnostics: one line per file and folder the program
// relies on, blue when present and red when missing, as the installation is
// at the window's creation. Paths are found in any letter case, and the
// folders the settings name are checked beside the program folder's own.
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

struct DiagnosticLine
{
    QString Text;
    std::uint32_t Colour = 0; // 0x00BBGGRR
};

constexpr std::uint32_t kDiagnosticPresent = 0xFF0000; // blue
constexpr std::uint32_t kDiagnosticMissing = 0x0000FF; // red
constexpr std::uint32_t kDiagnosticText = 0x000000;

// "%20s" of the file name, then " - ok\t\t" and its modification time
// "dd/mm/yyyy hh:nn:ss" when it exists, else " - err".
DiagnosticLine FileDiagnostic(const QString& path);
// "dir " and the label (the folder's last component when empty), " - ok" or " - err".
DiagnosticLine FolderDiagnostic(const QString& path, const QString& label = QString());
// The vector chart reader: GDAL's S-57 driver with GDAL's release, or " - err".
DiagnosticLine VectorReaderDiagnostic();

struct DiagnosticPlaces
{
    QString ProgramFolder;  // with its trailing separator
    QString Executable;
    // what [Directories] of the working settings names; empty: the program folder's
    QString Data, Log, Omni;
};

// The folders of the working settings file of the program folder.
DiagnosticPlaces ReadDiagnosticPlaces(const QString& programFolder, const QString& executable);

// Every line in order, the first one the time now.
QList<DiagnosticLine> AboutDiagnosticLines(const DiagnosticPlaces& places, const QDateTime& now,
                                           const DiagnosticLine& vectorReader);

// The screen layout for the next start, from the one in force now: "0" (the
// normal one) while the touch layout shows, "1" otherwise; written to section
// Screen, key Mode of the working settings file and flushed.
QString NextScreenMode(bool touchLayoutNow);
bool StoreNextScreenMode(const QString& workingFile, bool touchLayoutNow);

// The build date as eight digits, year, month and day.
QString BuildDateDigits();
