// The settings record from any working settings file: every key of the table
// read through its rule (numbers at the ends of the integers, empty values,
// unit names, declinations) and the edit masks built; the record written
// back and read again writes the same file. The folder keys are taken out:
// loading creates the folders they name, and a run creates folders in its
// own folder only.
#include "../tests/config/SettingsFakes.h"
#include "FuzzFiles.h"

#include "charts/Atlas.h"
#include "config/SettingsFiles.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/IniDocument.h"
#include "platform/Profile.h"
#include "traffic/Vessel.h"
#include "traffic/VesselSettings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzzfiles::Folder().isEmpty())
        return 0;
    SetAppDir(fuzzfiles::Folder());
    const QString file = WorkingSettingsPath();
    ForgetProfileFile(file);
    IniDocument document = IniDocument::Parse(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    document.RemoveSection(QStringLiteral("Directories"));
    if (fuzzfiles::Put(QStringLiteral("redov.ini"), document.Serialize()).isEmpty())
        return 0;
    ForgetProfileFile(file);

    CallLog log;
    FakeMainWindow main(log);
    ::Vessel ship;
    VesselSettings vessel(ship);
    Atlas atlas;
    SettingsParties parties{Settings, main, vessel, atlas, nullptr};
    ResetSettings(Settings);
    LoadSettings(parties);
    BuildEditMasks(Settings);
    CoordinateDecimals(Settings);

    SaveSettings(parties, file);
    QFile written(file);
    const QByteArray once = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
    written.close();
    ResetSettings(Settings);
    LoadSettings(parties);
    SaveSettings(parties, file);
    QFile again(file);
    if (!again.open(QIODevice::ReadOnly) || again.readAll() != once)
        __builtin_trap();
    return 0;
}
