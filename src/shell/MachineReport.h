#pragma once
// The machine description the log gets at the start and the summary it gets
// at the end of a run.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

// What is known of the machine at one moment.
struct MachineInfo
{
    QString ProgramName;    // the executable's file name
    QString ProgramFolder;  // with its trailing separator
    QDateTime ProgramDate;  // the executable's modification time
    QDateTime LocalTime;
    int CpuFamily = 0, CpuModel = 0, CpuStepping = 0;
    int KernelMajor = 0, KernelMinor = 0, KernelPatch = 0;
    QString SystemText;
    int ScreenWidth = 0, ScreenHeight = 0;
    double DiskFreeMB = 0;
    double MemoryTotalBytes = 0, MemoryFreeBytes = 0;
    double VirtualTotalBytes = 0, VirtualFreeBytes = 0;
};

// The build text the log and the splash show.
inline constexpr const char* kBuildText = "20101116";

// Reads the machine as it is now (/proc, uname, the executable's file).
MachineInfo ReadMachineInfo(const QString& programPath, int screenWidth, int screenHeight);

// "dd/MM/yyyy HH:mm:ss"; a date never set gives the zero date of the sentence
// record (30/12/1899 00:00:00).
QString LogDateTime(const QDateTime& when);

// The start's lines, in their order.
QStringList MachineDescriptionLines(const MachineInfo& info);

// The end's lines: memory and disk, the last sentence of each kind, the
// elapsed hours and "Fim.".
QStringList ExitSummaryLines(const MachineInfo& info, const std::array<std::string, 13>& texts,
                             const std::array<QDateTime, 13>& times, qint64 elapsedMs);
