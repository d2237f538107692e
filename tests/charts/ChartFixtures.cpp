/*
 * Builds chart files byte by byte for the tests from a spec that holds size, corners and a pixel
 * function. Each writer puts its files in the given folder and returns the path of the chart or
 * header file. A NOS, CAP or KAP file with a raster has one layout: text header, 0x1A, a zero
 * byte, the depth, the run-coded rows and a big-endian table of row offsets. Offsets are positions
 * in the file, so the text has to be final before the first row is coded.
 */
#include "ChartFixtures.h"

#include "charts/Capsource.h"
#include "charts/Kapformat.h"
#include "charts/Maptechheader.h"
#include "charts/Pcxtile.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <array>

namespace fixtures {

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace

// Writes one header under CHARTHDR and one tile file for each column and row, in a folder named
// after the id. The outline is set to the same four bounds as the raster.
QString WriteMaptechChart(const QString& root, const MaptechSpec& spec)
{
    QDir dir(root);
    dir.mkpath(QStringLiteral("CHARTHDR"));
    dir.mkpath(spec.id);
    MaptechHeader h;
    h.scale = spec.scale;
    h.title = QStringLiteral("Carta ") + spec.id;
    h.chartId = spec.id;
    h.editionDate = QStringLiteral("01/2003");
    h.edition = 2;
    h.projection = spec.projection;
    h.tileWidth = PcxTile::Width;
    h.tileHeight = PcxTile::Height;
    h.columns = spec.columns;
    h.rows = spec.rows;
    h.top = spec.top;
    h.bottom = spec.bottom;
    h.left = spec.left;
    h.right = spec.right;
    h.outlineA = spec.top;
    h.outlineB = spec.bottom;
    h.outlineC = spec.left;
    h.outlineD = spec.right;
    h.datumCode = 100;
    const QString header = dir.filePath(QStringLiteral("CHARTHDR/") + spec.id + QStringLiteral(".hdr"));
    WriteFile(header, EncodeMaptechHeader(h));

    std::array<QRgb, 16> colours{};
    for (int i = 0; i < 16; ++i)
        colours[i] = qRgb(i * 17, 255 - i * 17, (i * 53) % 256);
    // One buffer serves every tile, as each pass fills it completely. The pixel function gets
    // chart-wide coordinates, so the pattern runs on across tile borders, and the mask keeps
    // values to the 16 palette entries: 18 becomes 2.
    std::vector<std::uint8_t> pixels(PcxTile::Width * PcxTile::Height);
    for (int c = 0; c < spec.columns; ++c) {
        for (int r = 0; r < spec.rows; ++r) {
            for (int y = 0; y < PcxTile::Height; ++y)
                for (int x = 0; x < PcxTile::Width; ++x)
                    pixels[y * PcxTile::Width + x] =
                        spec.pixel(c * PcxTile::Width + x, r * PcxTile::Height + y) & 0x0F;
            const std::vector<std::uint8_t> tile = EncodePcxTile(pixels, colours);
            // The extension is the column letter and a two-digit row counted from 1: column 0, row
            // 0 is .A01 and column 2, row 11 is .C12. Letters last for 26 columns.
            const QString name = QStringLiteral("%1/%1.%2%3")
                                     .arg(spec.id)
                                     .arg(QChar('A' + c))
                                     .arg(r + 1, 2, 10, QLatin1Char('0'));
            WriteFile(dir.filePath(name),
                      QByteArray(reinterpret_cast<const char*>(tile.data()),
                                 static_cast<qsizetype>(tile.size())));
        }
    }
    return header;
}

// A repeatable palette: index 0 gives (0, 0, 255) and index 1 gives (37, 91, 242). From index 20
// the blue term is below zero and qRgb keeps its low byte, so 20 gives blue 251. RGB record i in
// the NOS and KAP headers carries NosColour(i - 1).
std::uint32_t NosColour(int index)
{
    return qRgb((index * 37) % 256, (index * 91) % 256, (255 - index * 13) % 256);
}

QString WriteNosChart(const QString& folder, const NosSpec& spec)
{
    // text header
    QByteArray text;
    text += "NOS/SAMPLE CHART\r\n";
    // A given rasterRecord replaces just the text record; the rows are still coded at spec.width
    // by spec.height, so a test can make the two disagree.
    text += spec.rasterRecord.isEmpty()
        ? QStringLiteral("NOS/RA=1,1,%1,%2,\r\n").arg(spec.width).arg(spec.height).toLatin1()
        : spec.rasterRecord.toLatin1() + "\r\n";
    text += QStringLiteral("IFM/%1\r\n").arg(spec.depth).toLatin1();
    for (int i = 1; i <= spec.colours; ++i) {
        const QRgb c = NosColour(i - 1);
        text += QStringLiteral("RGB/%1,%2,%3,%4\r\n")
                    .arg(i)
                    .arg(qRed(c))
                    .arg(qGreen(c))
                    .arg(qBlue(c))
                    .toLatin1();
    }
    text += '\x1A';
    // Has to be a char: adding the zero as a string literal would stop at the zero and append
    // nothing.
    text += '\0';
    text += static_cast<char>(spec.depth);

    QByteArray file = text;
    std::vector<std::uint32_t> index;
    std::uint8_t buf[16];
    for (int y = 0; y < spec.height; ++y) {
        index.push_back(static_cast<std::uint32_t>(file.size()));
        int n = KapWriteBase128(buf, static_cast<std::uint32_t>(y + 1));
        file.append(reinterpret_cast<const char*>(buf), n);
        for (int x = 0; x < spec.width;) {
            const std::uint8_t v = spec.pixel(x, y);
            // A run ends at the row's edge, at a change of value or at the longest run the depth
            // can code, whichever comes first. It is at least 1, so x moves on each time. Where
            // the limit allows, values 2, 2, 2, 3 become a run of 3 and a run of 1.
            int run = 1;
            while (x + run < spec.width && spec.pixel(x + run, y) == v
                   && run < static_cast<int>(KapMaxRunLength(spec.depth, KapLayoutA)))
                ++run;
            // values as written are 1-based at depths 2 to 8
            n = KapEncodeRun(buf, v, static_cast<std::uint32_t>(run), spec.depth, KapLayoutA);
            file.append(reinterpret_cast<const char*>(buf), n);
            x += run;
        }
        file.append('\0');
    }
    const std::uint32_t indexOffset = static_cast<std::uint32_t>(file.size());
    // The table's own start closes the table, so it holds height + 1 entries and the file's last
    // four bytes tell where the table begins. The high byte goes first: 0x00012C04 is written as
    // 00 01 2C 04.
    index.push_back(indexOffset);
    for (std::uint32_t v : index) {
        const char be[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        file.append(be, 4);
    }
    const QString nos = QDir(folder).filePath(spec.fileName);
    WriteFile(nos, file);

    // calibration file beside it; the reference points sit at the corners
    const double w1 = spec.width - 1, h1 = spec.height - 1;
    QString geo = QStringLiteral("[MainChart]\r\nId=%1\r\nBitmap=%2\r\n").arg(spec.id, spec.fileName);
    geo += QStringLiteral("Vertex1=%1 %2\r\nVertex2=%1 %3\r\nVertex3=%4 %3\r\nVertex4=%4 %2\r\n")
               .arg(spec.north, 0, 'f', 6)
               .arg(spec.west, 0, 'f', 6)
               .arg(spec.east, 0, 'f', 6)
               .arg(spec.south, 0, 'f', 6);
    // Points are written longitude, latitude, then y before x, while the vertices above have
    // latitude first. At 20 by 10 pixels Point3, the south-east corner, ends in 9 19.
    geo += QStringLiteral("Point1=%1 %2 0 0\r\nPoint2=%3 %2 0 %4\r\nPoint3=%3 %5 %6 %4\r\n"
                          "Point4=%1 %5 %6 0\r\n")
               .arg(spec.west, 0, 'f', 6)
               .arg(spec.north, 0, 'f', 6)
               .arg(spec.east, 0, 'f', 6)
               .arg(w1)
               .arg(spec.south, 0, 'f', 6)
               .arg(h1);
    geo += QStringLiteral("Name=Carta NOS de teste\r\nLast Update=2004-05-01\r\nScale=%1\r\n"
                          "Skew Angle=%2\r\nProjection=MERCATOR\r\nDatum=WGS84\r\n")
               .arg(spec.scale)
               .arg(spec.skew);
    // Cut at the last dot only: A.B.NOS gives A.B. With no dot, left(-1) returns the whole name.
    const QString stem = spec.fileName.left(spec.fileName.lastIndexOf(QLatin1Char('.')));
    WriteFile(QDir(folder).filePath(stem + QStringLiteral(".GEO")), ToCp1252(geo));
    return nos;
}

namespace {

// Coded rows at depth d, KAP layout A; offsets gets one entry per row and the
// end of the raster.
QByteArray CodedRows(int width, int height, int depth, const PixelFn& pixel, qsizetype base,
                     std::vector<std::uint32_t>& offsets)
{
    QByteArray rows;
    std::uint8_t buf[16];
    for (int y = 0; y < height; ++y) {
        // Adding base makes this a position in the file, not in the returned bytes. With base 400
        // and a first row of 30 bytes the entries start 400, 430.
        offsets.push_back(static_cast<std::uint32_t>(base + rows.size()));
        int n = KapWriteBase128(buf, static_cast<std::uint32_t>(y + 1));
        rows.append(reinterpret_cast<const char*>(buf), n);
        for (int x = 0; x < width;) {
            const std::uint8_t v = pixel(x, y);
            int run = 1;
            while (x + run < width && pixel(x + run, y) == v
                   && run < static_cast<int>(KapMaxRunLength(depth, KapLayoutA)))
                ++run;
            n = KapEncodeRun(buf, v, static_cast<std::uint32_t>(run), depth, KapLayoutA);
            rows.append(reinterpret_cast<const char*>(buf), n);
            x += run;
        }
        rows.append('\0');
    }
    offsets.push_back(static_cast<std::uint32_t>(base + rows.size()));
    return rows;
}

QByteArray BigEndian(std::uint32_t v)
{
    const char be[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(be, 4);
}

} // namespace

// Writes the .cap with the first headLength bytes of every row blanked. When s.received is set,
// the .cai keeps those bytes with the row offsets and the .cah holds the reference and outline
// records; otherwise the blanked bytes are in no file.
QString WriteCapChart(const QString& folder, const CapSpec& s)
{
    const double w1 = s.width - 1, h1 = s.height - 1;
    const double pts[4][4] = {{0, 0, s.north, s.west},
                              {w1, 0, s.north, s.east},
                              {w1, h1, s.south, s.east},
                              {0, h1, s.south, s.west}};
    QString refs;
    for (int i = 0; i < 4; ++i)
        refs += QStringLiteral("REF/%1,%2,%3,%4,%5\r\n")
                    .arg(i + 1)
                    .arg(pts[i][0])
                    .arg(pts[i][1])
                    .arg(pts[i][2], 0, 'f', 8)
                    .arg(pts[i][3], 0, 'f', 8);
    QString plain = QStringLiteral("VER/3.0\r\nBSB/NA=CAP %1,NU=1,RA=%2,%3,DU=254\r\n"
                                   "KNP/SC=30000,GD=WGS84,PR=MERCATOR,PP=0,PI=0,SP=,SK=0\r\n"
                                   "    TA=90,UN=METERS,SD=\r\nCED/SE=1,RE=1,ED=01/01/2004\r\n"
                                   "OST/1\r\nIFM/%4\r\nCPH/%5\r\n")
                        .arg(s.name)
                        .arg(s.width)
                        .arg(s.height)
                        .arg(s.depth)
                        .arg(s.cph);
    for (int i = 1; i <= 15; ++i)
        plain += QStringLiteral("RGB/%1,%2,%3,%4\r\n").arg(i).arg(i * 16).arg(255 - i * 16).arg(i * 7);
    if (s.refsInPlain) {
        plain += refs;
        for (int i = 0; i < 4; ++i)
            plain += QStringLiteral("PLY/%1,%2,%3\r\n").arg(i + 1).arg(pts[i][2], 0, 'f', 8).arg(pts[i][3], 0, 'f', 8);
    }
    QByteArray file = plain.toLatin1();
    file += "\x1A";
    file += '\0';
    file += static_cast<char>(s.depth);
    std::vector<std::uint32_t> offsets;
    QByteArray rows = CodedRows(s.width, s.height, s.depth, s.pixel, file.size(), offsets);
    CapRowIndex index;
    index.headLength = s.headLength;
    index.offsets = offsets;
    for (int y = 0; y < s.height; ++y) {
        // Offsets count from the start of the file and the rows are not appended to it yet, so the
        // difference is a position in rows. The head is copied before it is zeroed. Each row needs
        // at least headLength coded bytes, or its head would reach into the next row.
        const qsizetype at = offsets[y] - file.size();
        index.heads += rows.mid(at, s.headLength);
        for (int i = 0; i < s.headLength; ++i)
            rows[at + i] = '\0'; // received, not in the file's plain part
    }
    file += rows;
    for (std::uint32_t v : offsets)
        file += BigEndian(v);
    QDir dir(folder);
    WriteFile(dir.filePath(s.name + QStringLiteral(".cap")), file);
    if (s.received) {
        // outline points numbered 1, 3, 2: appended in the order read
        QString received = refs;
        received += QStringLiteral("PLY/1,%1,%2\r\nPLY/3,%3,%4\r\nPLY/2,%1,%4\r\nPLY/4,%3,%2\r\n")
                        .arg(s.north, 0, 'f', 8)
                        .arg(s.west, 0, 'f', 8)
                        .arg(s.south, 0, 'f', 8)
                        .arg(s.east, 0, 'f', 8);
        WriteFile(dir.filePath(s.name + QStringLiteral(".cah")), received.toLatin1());
        WriteFile(dir.filePath(s.name + QStringLiteral(".cai")), CapFileProvider::EncodeRowIndex(index));
    }
    return dir.filePath(s.name + QStringLiteral(".cap"));
}

QString WriteKapHeader(const QString& folder, const KapHeaderSpec& s)
{
    const int w1 = s.width - 1, h1 = s.height - 1;
    QString t;
    t += QStringLiteral("VER/3.0\r\n");
    t += QStringLiteral("BSB/NA=%1,NU=1,RA=%2,%3,DU=254\r\n").arg(s.name).arg(s.width).arg(s.height);
    // The scale is in fixed notation with no decimals, as the default format would turn 1500000
    // into 1.5e+06.
    t += QStringLiteral("KNP/SC=%1,GD=WGS84,PR=%2,PP=0,PI=0,SP=,SK=%3\r\n    TA=90,UN=METERS,SD=\r\n")
             .arg(s.scale, 0, 'f', 0)
             .arg(s.projection)
             .arg(s.skew, 0, 'f', 4);
    t += QStringLiteral("CED/SE=1,RE=1,ED=01/01/2004\r\nOST/1\r\nIFM/%1\r\n").arg(s.depth);
    for (int i = 1; i <= s.colours; ++i) {
        const QRgb c = NosColour(i - 1);
        t += QStringLiteral("RGB/%1,%2,%3,%4\r\n").arg(i).arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    }
    const double pts[4][4] = {{0, 0, s.north, s.west},
                              {double(w1), 0, s.north, s.east},
                              {double(w1), double(h1), s.south, s.east},
                              {0, double(h1), s.south, s.west}};
    for (int i = 0; i < 4; ++i)
        t += QStringLiteral("REF/%1,%2,%3,%4,%5\r\n")
                 .arg(i + 1)
                 .arg(pts[i][0])
                 .arg(pts[i][1])
                 .arg(pts[i][2], 0, 'f', 8)
                 .arg(pts[i][3], 0, 'f', 8);
    for (int i = 0; i < 4; ++i)
        t += QStringLiteral("PLY/%1,%2,%3\r\n")
                 .arg(i + 1)
                 .arg(pts[i][2], 0, 'f', 8)
                 .arg(pts[i][3], 0, 'f', 8);
    t += QStringLiteral("CPH/0.00\r\n");
    QByteArray bytes = t.toLatin1();
    bytes += "\x1A";
    // Without a pixel function the file ends at the 0x1A: a header to catalogue, with no raster.
    if (s.pixel) {
        bytes += '\0';
        bytes += static_cast<char>(s.depth);
        std::vector<std::uint32_t> offsets;
        bytes += CodedRows(s.width, s.height, s.depth, s.pixel, bytes.size(), offsets);
        const std::uint32_t indexOffset = static_cast<std::uint32_t>(bytes.size());
        for (std::uint32_t v : offsets)
            bytes += BigEndian(v);
        // CodedRows has already listed the end of the rows, which is also where the table starts,
        // so the last two entries are equal.
        bytes += BigEndian(indexOffset);
    }
    const QString path = QDir(folder).filePath(s.name + QStringLiteral(".kap"));
    WriteFile(path, bytes);
    return path;
}

} // namespace fixtures
