#pragma once
// The real BSB/KAP charts of the data root: every chart listed in
// kap/reference/raster_sha256.txt, with the file found for it (.KAP or .kap)
// and its reference values.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "charts/Kapformat.h"
#include "geo/Bufferedfile.h"

#include "TestSupport.h"

namespace testsupport {

struct KapChart {
    QString name;          // as listed, no extension
    QString path;          // the chart file
    QString referenceDir;  // kap/reference
    long long rgbBytes = 0;
    QString rgbSha256;
    QString indexSha256;

    QJsonObject GdalInfo() const
    {
        QFile f(QDir(referenceDir).filePath(name + QStringLiteral(".gdalinfo.json")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
};

// Empty when the kap folder or its list is absent.
inline std::vector<KapChart> ListedKapCharts()
{
    std::vector<KapChart> charts;
    const QString dir = DataDir(QStringLiteral("kap"));
    if (dir.isEmpty())
        return charts;
    const QString refDir = QDir(dir).filePath(QStringLiteral("reference"));
    QFile list(QDir(refDir).filePath(QStringLiteral("raster_sha256.txt")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return charts;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        KapChart c;
        c.name = fields.value(0);
        c.referenceDir = refDir;
        for (const QString& f : fields.mid(1)) {
            const qsizetype eq = f.indexOf(QLatin1Char('='));
            const QString key = f.left(eq), value = f.mid(eq + 1);
            if (key == QLatin1String("rgb_bytes"))
                c.rgbBytes = value.toLongLong();
            else if (key == QLatin1String("rgb_sha256"))
                c.rgbSha256 = value;
            else if (key == QLatin1String("kap_index_sha256"))
                c.indexSha256 = value;
        }
        for (const char* ext : {".KAP", ".kap"}) {
            const QString p = QDir(dir).filePath(c.name + QLatin1String(ext));
            if (QFileInfo(p).isFile()) {
                c.path = p;
                break;
            }
        }
        charts.push_back(c);
    }
    return charts;
}

// The file of one listed chart; empty when the chart or its list is absent.
inline QString ListedKapChartPath(const QString& name)
{
    for (const KapChart& chart : ListedKapCharts())
        if (chart.name == name)
            return chart.path;
    return QString();
}

// A reference point of a KAP header: pixel and position, the publisher's
// residual there in pixels (ERR records; 0 when it gives none) and whether
// the position is printed to 4 decimals or fewer.
struct KapRef {
    double x, y, lat, lon;
    double err = 0;
    bool coarse = false;
};

// Decimals printed in a number field, trailing zeros left out.
inline int KapFieldDecimals(const QByteArray& field)
{
    const QByteArray t = field.trimmed();
    const int dot = t.indexOf('.');
    if (dot < 0)
        return 0;
    int end = t.size() - 1;
    while (end > dot && t[end] == '0')
        --end;
    return end - dot;
}

// The REF records of a chart's header; empty when it cannot be read.
inline std::vector<KapRef> KapRefPoints(const QString& path)
{
    std::vector<KapRef> refs;
    std::vector<std::pair<double, double>> errs;
    BufferedFile f(512);
    if (!f.Open(path.toLocal8Bit().constData(), true))
        return refs;
    char rec[1024];
    while (f.ReadHeaderLine(rec, sizeof rec) != 0) {
        double v[5];
        if (std::strncmp(rec, "REF/", 4) == 0 && KapParseReals(rec + 4, v, 5) == 5) {
            const QList<QByteArray> parts = QByteArray(rec + 4).split(',');
            const int d = std::min(KapFieldDecimals(parts.value(3)), KapFieldDecimals(parts.value(4)));
            refs.push_back({v[1], v[2], v[3], v[4], 0, d <= 4});
        } else if (std::strncmp(rec, "ERR/", 4) == 0 && KapParseReals(rec + 4, v, 5) == 5) {
            errs.emplace_back(v[1], v[2]);
        }
    }
    if (errs.size() == refs.size())
        for (std::size_t i = 0; i < refs.size(); ++i)
            refs[i].err = std::max(std::fabs(errs[i].first), std::fabs(errs[i].second));
    return refs;
}

} // namespace testsupport
