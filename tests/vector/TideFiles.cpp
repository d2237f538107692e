/*
 * Produces a small tide file, calculates independently the heights it should yield, and prepares
 * the global kernel to find such a file. The writer and the height formula draw on the same
 * constants, so a prediction read back through the file can be checked against a value that never
 * went through it. The kernel fixture saves the global flags when built and puts them back when
 * destroyed, so it has to outlive every tide query of its test.
 */
#include "TideFiles.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <tcd.h>
#include <vector>

#include "shell/Globals.h"
#include "vector/S57kernel.h"
#include "vector/TideTable.h"
#include "vector/VectorKernel.h"

bool WriteTestTcd(const QString& path, bool feet, const char* stationName)
{
    using K = TestTideConstants;
    char m2[] = "M2", s2[] = "S2";
    char* names[] = {m2, s2};
    double speeds[] = {K::Speed[0], K::Speed[1]};
    float eq[2][3], nf[2][3];
    for (int c = 0; c < 2; ++c)
        for (int y = 0; y < 3; ++y) {
            eq[c][y] = static_cast<float>(K::Equilibrium[c][y]);
            nf[c][y] = static_cast<float>(K::NodeFactor[c][y]);
        }
    // libtcd takes one pointer per constituent, each to its values by year, so these arrays must
    // live until create_tide_db returns.
    float* equilibrium[] = {eq[0], eq[1]};
    float* nodes[] = {nf[0], nf[1]};
    QByteArray file = QFile::encodeName(path);
    if (!create_tide_db(file.data(), 2, names, speeds, K::FirstYear, 3, equilibrium, nodes))
        return false;
    DB_HEADER_PUBLIC db = get_tide_db_header();
    static TIDE_RECORD rec;
    // The record is static and keeps the previous station's contents between calls. Clearing it
    // also supplies the terminating zero that strncpy omits when a name fills the field.
    std::memset(&rec, 0, sizeof rec);
    rec.header.record_type = REFERENCE_STATION;
    rec.header.latitude = K::Latitude;
    rec.header.longitude = K::Longitude;
    rec.header.reference_station = -1;
    std::strncpy(rec.header.name, stationName, sizeof rec.header.name - 1);
    char zone[] = ":America/Sao_Paulo";
    rec.header.tzfile = static_cast<NV_INT16>(find_or_add_tzfile(zone, &db));
    char units[] = "meters", unitsFeet[] = "feet";
    rec.level_units = static_cast<NV_U_BYTE>(find_level_units(feet ? unitsFeet : units));
    rec.min_direction = rec.max_direction = 361;
    rec.confidence = 10;
    rec.datum_offset = static_cast<float>(K::Datum);
    // Offsets are stored as hours times 100, so -3 hours becomes -300.
    rec.zone_offset = static_cast<NV_INT32>(K::ZoneHours * 100);
    for (int c = 0; c < 2; ++c) {
        rec.amplitude[c] = static_cast<float>(K::Amplitude[c]);
        rec.epoch[c] = static_cast<float>(K::Epoch[c]);
    }
    rec.flood_begins = rec.ebb_begins = NULLSLACKOFFSET;
    const bool added = add_tide_record(&rec, &db);
    // The database is closed before the size is examined, so the check sees the finished file.
    close_tide_db();
    return added && QFileInfo(path).size() > 0;
}

double TestTideHeight(int year, double hours, bool feet)
{
    using K = TestTideConstants;
    // The year indexes the tables directly, so it must lie between 2018 and 2020.
    const int y = year - K::FirstYear;
    double h = K::Datum;
    for (int c = 0; c < 2; ++c)
        h += K::NodeFactor[c][y] * K::Amplitude[c] *
             std::cos((K::Speed[c] * (hours + K::ZoneHours) + K::Equilibrium[c][y] - K::Epoch[c]) *
                      3.14159265358979323846 / 180.0);
    return feet ? h * 0.3048 : h;
}

QString DebianTideFile()
{
    const QString path = SystemTideFile();
    return QFileInfo(path).isFile() ? path : QString();
}

// The initialisers copy both flags before the body changes them.
TideKernel::TideKernel() : wasActive_(S57KernelActive), hadDictionary_(S57Kernel.Dictionary)
{
    S57KernelActive = true;
    S57Kernel.Dictionary = true;
    S57Kernel.SetTideReader(QStringLiteral(VELMORA_TCD_READER));
    // The folder must exist before a test can write its cell at CellPath.
    QDir(temp_.path()).mkpath(QStringLiteral("lib/predict"));
    qputenv("LIB_7CS", temp_.path().toUtf8());
}

TideKernel::~TideKernel()
{
    qunsetenv("LIB_7CS");
    S57KernelActive = wasActive_;
    S57Kernel.Dictionary = hadDictionary_;
}

QString TideKernel::CellPath() const
{
    return temp_.filePath(QStringLiteral("lib/predict/7C0TIDES.7CB"));
}

void TideKernel::UseDefaultFolder()
{
    qunsetenv("LIB_7CS");
}
