#pragma once
// Three KAP charts written in a temporary folder and catalogued: "beta"
// (1..2 N, 10..11 E, 1:25000), "Alpha" (0..1 N, 10..11 E) and "gamma"
// (40..41 S, 20..21 W).
#include <QTemporaryDir>

#include "ChartFixtures.h"
#include "charts/Atlas.h"

namespace fixtures {

inline void WriteThreeCharts(const QString& folder)
{
    struct Spec {
        const char* name;
        double north, south, west, east, scale;
    };
    for (const Spec& s : {Spec{"beta", 2, 1, 10, 11, 25000}, Spec{"Alpha", 1, 0, 10, 11, 50000},
                          Spec{"gamma", -40, -41, -21, -20, 80000}}) {
        KapHeaderSpec spec;
        spec.name = QString::fromLatin1(s.name);
        spec.north = s.north;
        spec.south = s.south;
        spec.west = s.west;
        spec.east = s.east;
        spec.scale = s.scale;
        WriteKapHeader(folder, spec);
    }
}

struct ThreeCharts {
    QTemporaryDir dir;
    Atlas atlas;
    ThreeCharts()
    {
        WriteThreeCharts(dir.path());
        atlas.ScanDirectory(dir.path(), KindNoaa);
    }
    Map& Chart(const char* id) { return *atlas.GetChart(atlas.FindChart(id)); }
};

} // namespace fixtures
