// The datums a calibration may name: every row of the program's datum table,
// under the name calibration files give it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <set>

#include "charts/Kapgen.h"
#include "charts/OziDatums.h"
#include "geo/Ellipsoids.h"

namespace {

// A calibration of a Mercator image whose datum line names DATUM.
const QByteArray Calibration = "OziExplorer Map Data File Version 2.1\nname\nname.jpg\n1 ,Map Code,\n"
                               "DATUM,WGS 84,0,0,WGS 84\nReserved 1\nReserved 2\nMagnetic Variation,,,E\n"
                               "Map Projection,Mercator,PolyCal,No,AutoCalOnly,No,BSBUseWPX,No\n"
                               "Point01,xy, 0, 0,in, deg, 20, 0,N, 10, 0,E\n"
                               "Point02,xy, 100, 0,in, deg, 20, 0,N, 11, 0,E\n"
                               "Point03,xy, 0, 100,in, deg, 19, 0,N, 10, 0,E\n"
                               "Projection Setup,,,,,,,,,\nMMPLL, 1, 10.0, 20.0\nMMPLL, 3, 11.0, 19.0\n";

} // namespace

TEST(OziDatums, EveryRowOfTheDatumTableConverts)
{
    // Every row of the datum table has its calibration name, with its own
    // parameters: South American 1969 on its ellipsoid, -57, 1, -41.
    const OziDatum* sad69 = FindOziDatum(QStringLiteral("South American 1969"));
    ASSERT_TRUE(sad69);
    EXPECT_EQ(sad69->Code, 90);
    EXPECT_EQ(DatumTable[90].Dx, -57);
    EXPECT_EQ(DatumTable[90].Dy, 1);
    EXPECT_EQ(DatumTable[90].Dz, -41);
    struct Named {
        const char* name;
        int code;
    };
    for (const Named& n : {Named{"Adindan", 0}, Named{"Corrego Alegre", 24}, Named{"European 1950", 28},
                           Named{"NAD83", 66}, Named{"Ord Srvy Grt Britn", 75}, Named{"Tokyo", 95},
                           Named{"WGS 72", 99}, Named{"Zanderij", 101}}) {
        ASSERT_TRUE(FindOziDatum(QString::fromLatin1(n.name))) << n.name;
        EXPECT_EQ(FindOziDatum(QString::fromLatin1(n.name))->Code, n.code) << n.name;
    }
    std::set<int> codes;
    for (int code = 0; code < DatumCount; ++code)
        codes.insert(code);
    for (const OziDatum& d : OziDatums()) {
        codes.erase(d.Code);
        // a calibration on it is read, and its shift is a few hundred metres at most
        KapGen::OziCalibration cal;
        QByteArray text = Calibration;
        text.replace("DATUM", d.OziName);
        EXPECT_EQ(KapGen::ParseOziMap(text, cal), KapGen::Ok) << d.OziName;
        double seconds[2] = {0, 0};
        DatumShiftSeconds(d.Code, 19.5, 10.5, seconds[0], seconds[1]);
        EXPECT_LT(std::hypot(seconds[0], seconds[1]), 90) << d.OziName;
    }
    EXPECT_TRUE(codes.empty()) << "datum rows without a calibration name: " << codes.size();
}
