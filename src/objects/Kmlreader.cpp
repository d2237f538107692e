#include "objects/Kmlreader.h"

#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

int KmlTables::FindStyle(const QString& id) const
{
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].id.compare(id, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int ParseHexByte(const QString& text)
{
    int value = 0;
    for (QChar c : text) {
        const int d = c >= u'0' && c <= u'9'   ? c.unicode() - u'0'
                      : c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                      : c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                               : -1;
        if (d < 0 || value > 0x7ffffff)
            return -1;
        value = value * 16 + d;
    }
    return value;
}

bool ParseKmlCoordinates(const QString& text, KmlRing& ring)
{
    ring = KmlRing();
    // one pass over the bytes: tuples end at white space, numbers at commas
    const QByteArray bytes = text.toLatin1();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (p < end) {
        while (p < end && blank(*p))
            ++p;
        if (p == end)
            break;
        double values[3] = {};
        int n = 0;
        for (;;) {
            if (n == 3)
                return false;
            const char* after = ParseDecimal(p, end, values[n]);
            if (!after)
                return false;
            ++n;
            p = after;
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p == end || blank(*p))
                break;
            return false;
        }
        if (n < 2)
            return false;
        const double longitude = values[0];
        const double latitude = values[1];
        if (!(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0) || !std::isfinite(values[2]))
            return false;
        ring.latitudes.push_back(latitude);
        ring.longitudes.push_back(longitude);
        ring.maxLatitude = std::max(ring.maxLatitude, latitude);
        ring.minLatitude = std::min(ring.minLatitude, latitude);
        ring.maxLongitude = std::max(ring.maxLongitude, longitude);
        ring.minLongitude = std::min(ring.minLongitude, longitude);
    }
    return true;
}

namespace {

// A streaming walk: no tree is built, no entity resolved beyond XML's own.
class KmlWalk
{
public:
    KmlWalk(QXmlStreamReader& xml, KmlTables& tables) : xml_(xml), tables_(tables) {}

    // Skips to the end of the current element.
    void Skip() { xml_.skipCurrentElement(); }

    // The text of the current element and of every element inside it. Qt's
    // own reading of child elements recurses once per level; this one keeps a
    // count, so that no nesting depth can exhaust the stack.
    QString Text()
    {
        QString text;
        int depth = 1;
        while (depth > 0 && !xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            case QXmlStreamReader::Characters:
            case QXmlStreamReader::EntityReference:
                text += xml_.text();
                break;
            default:
                break;
            }
        }
        return text;
    }

    // A Style element; `mapId` names the StyleMap whose normal pair holds it
    // inline, which then gives the style its id.
    void Style(const QString& mapId = QString())
    {
        const QString id = mapId.isEmpty() ? xml_.attributes().value(QLatin1String("id")).toString() : mapId;
        QString colour;
        bool hasColour = false;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("PolyStyle")) {
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == QLatin1String("color")) {
                        colour = Text().trimmed();
                        hasColour = true;
                    } else {
                        Skip();
                    }
                }
            } else {
                Skip();
            }
        }
        if (id.isEmpty() || !hasColour)
            return;
        KmlStyle style;
        style.id = id;
        style.alpha = ParseHexByte(colour.mid(0, 2));
        style.blue = ParseHexByte(colour.mid(2, 2));
        style.green = ParseHexByte(colour.mid(4, 2));
        style.red = ParseHexByte(colour.mid(6, 2));
        // a pair cut short by a short text is no colour component
        for (int k = 0; k < 4; ++k)
            if (colour.size() < 2 * (k + 1))
                (k == 0 ? style.alpha : k == 1 ? style.blue : k == 2 ? style.green : style.red) = -1;
        tables_.styles.push_back(style);
    }

    // A StyleMap: a Placemark that names it is drawn in the style of its
    // "normal" pair (the other pair is Google Earth's highlight).
    void StyleMap()
    {
        const QString id = xml_.attributes().value(QLatin1String("id")).toString();
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("Pair")) {
                Skip();
                continue;
            }
            QString key;
            QString url;
            bool inlineStyle = false;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("key")) {
                    key = Text().trimmed();
                } else if (xml_.name() == QLatin1String("styleUrl")) {
                    url = Text().trimmed();
                } else if (xml_.name() == QLatin1String("Style") && !id.isEmpty() && key == QLatin1String("normal")) {
                    Style(id);
                    inlineStyle = true;
                } else {
                    Skip();
                }
            }
            if (key == QLatin1String("normal") && !id.isEmpty() && !inlineStyle && url.startsWith(QLatin1Char('#')))
                styleMaps_.emplace_back(id, url.mid(1));
        }
    }

    // A boundary: the coordinates of each of its LinearRings (a file may put
    // every hole in one innerBoundaryIs), counted in `met`; false when one of
    // them does not read.
    bool Boundary(std::vector<KmlRing>& rings, int& met)
    {
        bool ok = true;
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("LinearRing")) {
                Skip();
                continue;
            }
            ++met;
            bool found = false;
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("coordinates") && !found) {
                    found = true;
                    KmlRing ring;
                    if (ParseKmlCoordinates(Text(), ring))
                        rings.push_back(std::move(ring));
                    else
                        ok = false;
                } else {
                    Skip();
                }
            }
            ok = ok && found;
        }
        return ok;
    }

    void Polygon(const QString& name, int style)
    {
        KmlPolygon polygon;
        polygon.name = name;
        polygon.style = style;
        std::vector<KmlRing> outer;
        std::vector<KmlRing> holes;
        bool ok = true;
        int outerMet = 0;
        int holesMet = 0;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("outerBoundaryIs"))
                ok = Boundary(outer, outerMet) && ok;
            else if (xml_.name() == QLatin1String("innerBoundaryIs"))
                ok = Boundary(holes, holesMet) && ok;
            else
                Skip();
        }
        if (outer.empty() || !ok) {
            // its holes and further outer rings go with it
            ++tables_.droppedPolygons;
            tables_.droppedRings += holesMet + std::max(0, outerMet - 1);
            return;
        }
        // A second outer ring is an area of its own: a polygon of the same
        // name and style, without holes.
        polygon.outer = std::move(outer.front());
        const size_t kept = std::min(holes.size(), static_cast<size_t>(KmlTables::MaxInnerRings));
        tables_.droppedRings += static_cast<int>(holes.size() - kept);
        holes.resize(kept);
        polygon.inner = std::move(holes);
        tables_.polygons.push_back(std::move(polygon));
        for (size_t i = 1; i < outer.size(); ++i) {
            KmlPolygon extra;
            extra.name = name;
            extra.style = style;
            extra.outer = std::move(outer[i]);
            tables_.polygons.push_back(std::move(extra));
        }
    }

    // Polygons of a Placemark's geometry: directly, or in MultiGeometry at
    // any depth. The nesting is counted, not recursed, so that a file of a
    // million levels costs no stack.
    void Geometry(const QString& name, int style)
    {
        int depth = 0;
        for (;;) {
            if (xml_.name() == QLatin1String("Polygon"))
                Polygon(name, style);
            else if (xml_.name() == QLatin1String("MultiGeometry"))
                ++depth;
            else
                Skip();
            if (!NextInside(depth))
                return;
        }
    }

    void Placemark()
    {
        // the name and style may come after the geometry: the Placemark's
        // polygons take them once it ends; the style itself may be defined
        // after the Placemark, so its id is looked up once the file is read
        QString name;
        QString styleId;
        const size_t first = tables_.polygons.size();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("name"))
                name = Text();
            else if (xml_.name() == QLatin1String("styleUrl"))
                styleId = Text().trimmed().mid(1);
            else
                Geometry(name, -1);
        }
        for (size_t i = first; i < tables_.polygons.size(); ++i) {
            tables_.polygons[i].name = name;
            styleIds_.push_back(styleId);
        }
    }

    // Document or Folder content at any depth, counted as Geometry counts.
    void Container()
    {
        int depth = 1;
        while (NextInside(depth)) {
            const auto n = xml_.name();
            if (n == QLatin1String("Style"))
                Style();
            else if (n == QLatin1String("StyleMap"))
                StyleMap();
            else if (n == QLatin1String("Placemark"))
                Placemark();
            else if (n == QLatin1String("Folder") || n == QLatin1String("Document"))
                ++depth;
            else
                Skip();
        }
    }

    void ResolveStyles()
    {
        for (size_t i = 0; i < tables_.polygons.size() && i < styleIds_.size(); ++i)
            tables_.polygons[i].style = StyleOf(styleIds_[i]);
    }

private:
    // The next start element inside the `depth` open elements the caller
    // counts, closing them as their ends come; false once all are closed,
    // at the end of the text or at an error.
    bool NextInside(int& depth)
    {
        while (depth > 0) {
            if (xml_.readNextStartElement())
                return true;
            if (xml_.hasError() || xml_.atEnd())
                return false;
            --depth;
        }
        return false;
    }

    // A style id, or a StyleMap's id through the maps it names (a loop of
    // maps names no style).
    int StyleOf(QString id) const
    {
        for (size_t hops = 0; !id.isEmpty() && hops <= styleMaps_.size(); ++hops) {
            const int style = tables_.FindStyle(id);
            if (style >= 0)
                return style;
            const auto map = std::find_if(styleMaps_.begin(), styleMaps_.end(), [&](const auto& m) {
                return m.first.compare(id, Qt::CaseInsensitive) == 0;
            });
            if (map == styleMaps_.end())
                return -1;
            id = map->second;
        }
        return -1;
    }


    QXmlStreamReader& xml_;
    KmlTables& tables_;
    std::vector<QString> styleIds_; // one per stored polygon
    std::vector<std::pair<QString, QString>> styleMaps_; // StyleMap id, its normal style's id
};

} // namespace

bool ReadKmlPolygons(const QByteArray& bytes, KmlTables& tables, int& status, QString& errorText)
{
    tables = KmlTables();
    status = 0;
    errorText.clear();
    QXmlStreamReader xml(bytes);
    KmlWalk walk(xml, tables);
    bool root = false;
    bool document = false;
    if (xml.readNextStartElement()) {
        root = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Document")) {
                document = true;
                walk.Container();
            } else {
                walk.Skip();
            }
        }
    }
    walk.ResolveStyles();
    if (xml.hasError()) {
        status = 8;
        errorText = QStringLiteral("%1 (%2:%3)")
                        .arg(xml.errorString())
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber());
        return false;
    }
    if (!root) {
        status = 2;
        return false;
    }
    if (!document) {
        status = 3;
        return false;
    }
    return true;
}

bool LoadKmlPolygons(const QString& fileName, KmlTables& tables, int& status, QString& errorText)
{
    tables = KmlTables();
    errorText.clear();
    QByteArray bytes;
    if (const FileCheck check = ReadUserFile(fileName, FileBounds::kTextImport, bytes); check != FileCheck::Ok) {
        status = 1;
        if (check == FileCheck::NotRegular || check == FileCheck::TooLarge)
            errorText = FileCheckText(check, fileName, FileBounds::kTextImport);
        return false;
    }
    return ReadKmlPolygons(bytes, tables, status, errorText);
}

QString KmlZoneName(const QString& fileBase, const QString& polygonName, int index)
{
    const QString tail = QStringLiteral(" - %1").arg(index);
    QString head = fileBase + QStringLiteral(" - ") + polygonName;
    head.truncate(std::max<qsizetype>(0, Zone::MaxNameLength - tail.size()));
    return head + tail;
}

std::unique_ptr<Zone> MakeKmlZone(const KmlTables& tables, int index, const QString& fileBase)
{
    if (index < 1 || index > static_cast<int>(tables.polygons.size()))
        return nullptr;
    const KmlPolygon& polygon = tables.polygons[static_cast<size_t>(index - 1)];
    auto zone = std::make_unique<Zone>();
    zone->SetName(KmlZoneName(fileBase, polygon.name, index));
    const KmlStyle* style = polygon.style >= 0 && polygon.style < static_cast<int>(tables.styles.size())
                                ? &tables.styles[static_cast<size_t>(polygon.style)]
                                : nullptr;
    if (style) {
        const auto component = [](int v) { return static_cast<int16_t>(std::clamp(v, 0, 255)); };
        zone->SetColor(component(style->red), component(style->green), component(style->blue));
        if (style->alpha >= 0)
            zone->SetAlpha(component(style->alpha));
    } else {
        zone->SetColor(255, 0, 0);
    }
    zone->penStyle = 0;
    zone->penWidth = 1;
    zone->transparent = true;
    zone->SetClosed(true);
    zone->SetType(Zone::KindPolygon);
    const auto add = [&](const KmlRing& ring) {
        for (int i = 0; i < ring.Count(); ++i)
            zone->AddPoint(ring.latitudes[static_cast<size_t>(i)], ring.longitudes[static_cast<size_t>(i)]);
    };
    add(polygon.outer);
    for (const KmlRing& hole : polygon.inner)
        if (zone->AddHole())
            add(hole);
    return zone;
}
