/*
 * Takes a snapshot of the machine into a MachineInfo and turns it into Portuguese log lines.
 * ReadMachineInfo fills the record from the program's file, /proc, uname and Qt, and a value that
 * cannot be found in /proc or uname becomes 0 instead of an error. MachineDescriptionLines and
 * ExitSummaryLines format a record they are given and read nothing from the system themselves, so
 * the caller decides how fresh the figures are. Both take their memory and disk lines from
 * MemoryLines, which keeps the start and the end of the log comparable.
 */
#include "shell/MachineReport.h"

#include "links/Nmea.h"
#include "platform/Files.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <sys/utsname.h>

// The arrays given to ExitSummaryLines have thirteen entries indexed by slot. If the number of
// slots changes, the build stops here until the array sizes and the kinds table have been brought
// into line.
static_assert(LAST_COUNT == 13, "the exit summary names thirteen sentence kinds");

namespace {

// "key : value" lines of /proc/cpuinfo, the first processor's.
int CpuValue(const QByteArray& cpuinfo, const QByteArray& key)
{
    for (const QByteArray& line : cpuinfo.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        // The whole trimmed key must match: a prefix test for "model" would also accept "model
        // name". Returning at the first match is what limits the result to the first processor.
        if (line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed().toInt();
    }
    // A missing key gives 0, as does a value that is not a whole number, since toInt returns 0 for
    // it.
    return 0;
}

// A /proc/meminfo value in bytes (its lines are in kB).
double MemValue(const QByteArray& meminfo, const QByteArray& key)
{
    for (const QByteArray& line : meminfo.split('\n')) {
        // The colon belongs to the comparison, so a key that is the beginning of a longer one does
        // not match the longer one's line.
        if (!line.startsWith(key + ':'))
            continue;
        double kb = 0;
        // The unit is cut off before parsing: "MemTotal:  16384 kB" leaves "16384", which is
        // returned as 16384 * 1024 = 16777216 bytes.
        const QByteArray number = line.mid(key.size() + 1).trimmed().split(' ').value(0);
        if (ParseDecimal(std::string_view(number.constData(), static_cast<size_t>(number.size())), kb))
            return kb * 1024.0;
    }
    return 0;
}

QByteArray ReadProc(const char* path)
{
    QFile file(QString::fromLatin1(path));
    // A file that cannot be opened reads as empty, and the lookups then return 0 for every key.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Decimal(double value)
{
    return FormatDecimalText(value, 1);
}

QStringList MemoryLines(const MachineInfo& info)
{
    return {
        QStringLiteral("Disco livre %1 MB").arg(Decimal(info.DiskFreeMB)),
        QStringLiteral("Memoria total %1 KB").arg(Decimal(info.MemoryTotalBytes / 1024.0)),
        QStringLiteral("Memoria livre %1 KB").arg(Decimal(info.MemoryFreeBytes / 1024.0)),
        QStringLiteral("Memoria virtual %1 MB").arg(Decimal(info.VirtualTotalBytes / 1048576.0)),
        QStringLiteral("Memoria virt livre %1 MB").arg(Decimal(info.VirtualFreeBytes / 1048576.0)),
    };
}

} // namespace

MachineInfo ReadMachineInfo(const QString& programPath, int screenWidth, int screenHeight)
{
    MachineInfo info;
    const QFileInfo program(programPath);
    info.ProgramName = program.fileName();
    info.ProgramFolder = program.absolutePath() + QLatin1Char('/');
    info.ProgramDate = program.lastModified();
    info.LocalTime = QDateTime::currentDateTime();
    const QByteArray cpuinfo = ReadProc("/proc/cpuinfo");
    info.CpuFamily = CpuValue(cpuinfo, "cpu family");
    info.CpuModel = CpuValue(cpuinfo, "model");
    info.CpuStepping = CpuValue(cpuinfo, "stepping");
    utsname names {};
    // The kernel numbers keep their initial 0 when uname fails.
    if (uname(&names) == 0) {
        // A release such as "6.8.0-45-generic" splits into "6", "8" and "0-45-generic"; cutting
        // the last at its first hyphen gives patch 0. value() returns an empty string for a part
        // that is not there, which also converts to 0.
        const QStringList parts = QString::fromLatin1(names.release).split(QLatin1Char('.'));
        info.KernelMajor = parts.value(0).toInt();
        info.KernelMinor = parts.value(1).toInt();
        info.KernelPatch = parts.value(2).section(QLatin1Char('-'), 0, 0).toInt();
    }
    info.SystemText = QSysInfo::prettyProductName();
    info.ScreenWidth = screenWidth;
    info.ScreenHeight = screenHeight;
    DiskFreeMB(QString(), info.DiskFreeMB);
    const QByteArray meminfo = ReadProc("/proc/meminfo");
    info.MemoryTotalBytes = MemValue(meminfo, "MemTotal");
    // MemAvailable includes cache the kernel can reclaim, so it comes closer than MemFree to what
    // programs can still get.
    info.MemoryFreeBytes = MemValue(meminfo, "MemAvailable");
    info.VirtualTotalBytes = MemValue(meminfo, "CommitLimit");
    // Committed_AS may exceed CommitLimit when the kernel allows overcommitting, so the difference
    // can be negative and is then raised to 0.
    info.VirtualFreeBytes = info.VirtualTotalBytes - MemValue(meminfo, "Committed_AS");
    if (info.VirtualFreeBytes < 0)
        info.VirtualFreeBytes = 0;
    return info;
}

QString LogDateTime(const QDateTime& when)
{
    static const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    if (!when.isValid())
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toString(format);
    return when.toString(format);
}

QStringList MachineDescriptionLines(const MachineInfo& info)
{
    // Each chained arg() fills the lowest marker left, so the order of the calls must follow the
    // numbers. The system's name goes in last, where a percent sign inside it can no longer be
    // taken for a marker.
    QStringList lines {
        QStringLiteral("Programa %1").arg(info.ProgramName),
        QStringLiteral("Diretorio %1").arg(info.ProgramFolder),
        QStringLiteral("Data EXE %1").arg(LogDateTime(info.ProgramDate)),
        QStringLiteral("Versao %1").arg(QString::fromLatin1(kBuildText)),
        QStringLiteral("Hora local %1").arg(LogDateTime(info.LocalTime)),
        QStringLiteral("Processador %1 %2 %3").arg(info.CpuFamily).arg(info.CpuModel).arg(info.CpuStepping),
        QStringLiteral("Sistema Operacional 0 %1 %2 %3 %4")
            .arg(info.KernelMajor).arg(info.KernelMinor).arg(info.KernelPatch & 0xFFFF).arg(info.SystemText),
        QStringLiteral("Resolucao %1 %2").arg(info.ScreenWidth).arg(info.ScreenHeight),
    };
    lines << MemoryLines(info);
    return lines;
}

QStringList ExitSummaryLines(const MachineInfo& info, const std::array<std::string, 13>& texts,
                             const std::array<QDateTime, 13>& times, qint64 elapsedMs)
{
    QStringList lines = MemoryLines(info);
    // The order of this table is the order of the lines in the log; the slot picks the entry in
    // both arrays, so the two orders are independent.
    static const struct { const char* name; LastSentenceSlot slot; } kinds[] = {
        {"RMC", LAST_RMC}, {"GLL", LAST_GLL}, {"VTG", LAST_VTG}, {"GGA", LAST_GGA}, {"VDO", LAST_VDO},
        {"VDM", LAST_VDM}, {"HDM", LAST_HDM}, {"HDT", LAST_HDT}, {"TTM", LAST_TTM}, {"TLL", LAST_TLL},
        {"DBT", LAST_DBT}, {"DPT", LAST_DPT}, {"NMEA", LAST_ANY},
    };
    for (const auto& kind : kinds) {
        // the sentence as received, without its line end
        const std::string& text = texts[kind.slot];
        const QString sentence = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())).trimmed();
        // The three texts go in with a single arg() call, so a percent sign in a received sentence
        // is not replaced by a later argument.
        lines << QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(kind.name), sentence, LogDateTime(times[kind.slot]));
    }
    // Milliseconds to hours: 5400000 ms is 5400 s, written as 1.5 h.
    lines << QStringLiteral("Tempo decorrido %1 h").arg(Decimal(static_cast<double>(elapsedMs) * 0.001 / 3600.0));
    lines << QStringLiteral("Fim.");
    return lines;
}
