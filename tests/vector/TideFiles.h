#pragma once
// Tide files for the tide tests: a TCD written with libtcd's own writer (one
// station, M2 and S2, 2018-2020) and the fixture that lets the tide table
// find it as the kernel's tide cell.
#include <QString>
#include <QTemporaryDir>
#include <string>

// The written station's constants, in its units (metres, or feet for the twin).
struct TestTideConstants {
    static constexpr double Datum = 1.0;
    static constexpr double ZoneHours = -3.0;
    static constexpr double Latitude = -23.5, Longitude = -45.1;
    static constexpr int FirstYear = 2018;
    static constexpr double Speed[2] = {28.9841042, 30.0};
    static constexpr double Amplitude[2] = {1.2, 0.4};
    static constexpr double Epoch[2] = {100.0, 140.0};
    static constexpr double Equilibrium[2][3] = {{10.5, 200.25, 30.75}, {5.0, 6.0, 7.0}};
    static constexpr double NodeFactor[2][3] = {{0.9712, 0.985, 1.0123}, {1.0, 1.0, 1.0}};
};

// Writes the file; false when libtcd refused.
bool WriteTestTcd(const QString& path, bool feet, const char* stationName = "Ponta Teste");
// h(t) of the written station straight from the constants, in metres.
double TestTideHeight(int year, double hoursSinceNewYearUtc, bool feet);

// Debian's harmonics file, or empty when xtide-data is not installed.
QString DebianTideFile();

// The kernel as the tide table needs it (active, with its dictionary, the
// reader built beside the tests) and LIB_7CS naming a folder whose tide cell
// the test writes; all of it undone at the end.
class TideKernel {
public:
    TideKernel();
    ~TideKernel();
    TideKernel(const TideKernel&) = delete;
    TideKernel& operator=(const TideKernel&) = delete;
    // <folder>/lib/predict/7C0TIDES.7CB
    QString CellPath() const;
    QString Settings() const { return temp_.filePath(QStringLiteral("redov.ini")); }
    // The environment names no folder: the default stands for Debian's file.
    void UseDefaultFolder();

private:
    QTemporaryDir temp_;
    bool wasActive_, hadDictionary_;
};
