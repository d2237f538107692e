#pragma once
// The constant tables of ellipsoids and datums: the named ellipsoids of the
// UTM conversions, and the three-parameter datums (with their own ellipsoid
// table) of the chart datum shift; and WGS-84 itself, the ellipsoid of every
// position the program keeps.
#include <QString>
#include <array>
#include <cstdint>

constexpr double Wgs84SemiMajorAxis = 6378137.0; // metres
constexpr double Wgs84InverseFlattening = 298.257223563;
constexpr double Wgs84Flattening = 1.0 / Wgs84InverseFlattening;
constexpr double Wgs84EccentricitySquared = Wgs84Flattening * (2.0 - Wgs84Flattening);

struct Ellipsoid {
    int32_t Id;
    QString Name;
    double EquatorialRadius; // metres
    double EccentricitySquared;
};

// Row index = identifier, except row 0 (the placeholder, identifier -1).
constexpr int EllipsoidCount = 24;
using EllipsoidTableRows = std::array<Ellipsoid, EllipsoidCount>;

// Fills a module's copy of the named ellipsoid table.
void InitEllipsoidTable(EllipsoidTableRows& table);
// The program's shared, filled copy.
const EllipsoidTableRows& EllipsoidTable();

// Identifiers of rows that hold a real ellipsoid (1..23).
inline bool IsEllipsoidId(int id) { return id >= 1 && id < EllipsoidCount; }

struct Datum {
    int16_t EllipsoidIndex; // into DatumEllipsoidTable
    int16_t Dx, Dy, Dz;     // metres added to geocentric datum coordinates to reach WGS-84
};

struct DatumEllipsoid {
    double SemiMajorAxis; // metres
    double InverseFlattening;
};

constexpr int DatumCount = 102;
constexpr int DatumEllipsoidCount = 23;
// Datum codes used by the charts.
constexpr int DatumCorregoAlegre = 24;
constexpr int DatumNad83 = 66;
constexpr int DatumWgs72 = 99;
constexpr int DatumWgs84 = 100;

extern const std::array<Datum, DatumCount> DatumTable;
extern const std::array<DatumEllipsoid, DatumEllipsoidCount> DatumEllipsoidTable;

inline bool IsDatumCode(int code) { return code >= 0 && code < DatumCount; }
