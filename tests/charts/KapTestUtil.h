#pragma once
// What the decoder needs of a KAP header, read the plain way, for tests that
// decode charts without loading them; and small charts KapGen writes from a
// picture.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "charts/Kapformat.h"
#include "charts/Kapgen.h"
#include "geo/Bufferedfile.h"

struct RasterInfo {
    int width = 0, height = 0, depth = 0, rowStep = 1, colours = 0;
    std::uint8_t bgr[256 * 3] = {};
};

inline RasterInfo ReadRasterInfo(const QString& path)
{
    RasterInfo info;
    BufferedFile f(512);
    if (!f.Open(path.toLocal8Bit().constData(), true))
        return info;
    char rec[1024];
    while (f.ReadHeaderLine(rec, sizeof rec) != 0) {
        const char* v = rec + 4;
        if (std::strncmp(rec, "BSB/", 4) == 0) {
            const char* p = KapFindField(v, "RA=");
            if (p && KapParseInt(p, info.width) && *p == ',')
                ++p, KapParseInt(p, info.height);
        } else if (std::strncmp(rec, "IFM/", 4) == 0) {
            KapParseInt(v, info.depth);
        } else if (std::strncmp(rec, "OST/", 4) == 0) {
            KapParseInt(v, info.rowStep);
        } else if (std::strncmp(rec, "RGB/", 4) == 0) {
            double e[4];
            if (KapParseReals(v, e, 4) == 4 && e[0] >= 1 && e[0] <= 256) {
                const int i = static_cast<int>(e[0]) - 1;
                info.bgr[3 * i] = static_cast<std::uint8_t>(e[3]);
                info.bgr[3 * i + 1] = static_cast<std::uint8_t>(e[2]);
                info.bgr[3 * i + 2] = static_cast<std::uint8_t>(e[1]);
                ++info.colours;
            }
        }
    }
    return info;
}

// Writes kapPath with KapGen from the picture (kept as a BMP of the same name
// beside it), with the given reference and outline points and plain texts
// for the records KapGen requires; false when either write fails.
inline bool WritePictureKap(const QImage& picture, const QString& kapPath,
                            std::initializer_list<KapGen::RefPoint> refs,
                            std::initializer_list<KapGen::PlyPoint> plys)
{
    const QFileInfo kap(kapPath);
    const QString bmp = kap.dir().filePath(kap.completeBaseName() + QStringLiteral(".bmp"));
    if (!picture.save(bmp, "BMP") || refs.size() > static_cast<size_t>(KapGen::MaxPoints)
        || plys.size() > static_cast<size_t>(KapGen::MaxPoints))
        return false;
    KapGen gen;
    gen.BitmapPath = bmp.toUtf8().constData();
    gen.Title = "T";
    gen.ChartNumber = "1";
    gen.Scale = "1";
    gen.Datum = "WGS84";
    gen.Projection = "MERCATOR";
    gen.Edition = "1";
    gen.Revision = "1";
    gen.EditionDate = "1";
    for (const KapGen::RefPoint& r : refs)
        gen.RefPoints[gen.RefPointCount++] = r;
    for (const KapGen::PlyPoint& p : plys)
        gen.PlyPoints[gen.PlyPointCount++] = p;
    return gen.WriteKap(kapPath.toUtf8().constData()) == KapGen::Ok;
}
