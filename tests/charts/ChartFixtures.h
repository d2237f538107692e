#pragma once
// Generators of small charts of the kinds no public sample exists for, built
// from the formats as the readers define them, in a temporary folder:
// - tiled (Maptech) charts: a 256-byte header file in root/CHARTHDR and
//   640 x 480 PCX tiles in root/<id>/<id>.A01 ... (header offsets as
//   Maptechheader.h lists them; tiles as Pcxtile.h describes);
// - NOS charts: a .nos file laid out as a BSB/KAP file (text header of "NOS/",
//   "IFM/" and "RGB/" records with CR LF, 0x1A, NUL, the depth byte, coded
//   rows, the row index and its offset in the last 4 bytes) and a .GEO
//   profile file beside it (section MainChart) whose Id differs from the file
//   name;
// - CAP charts: a .cap file laid out as a BSB/KAP file whose rows' first
//   bytes are blanked (they are received, not in the file), with the received
//   header "<name>.cah" and row index "<name>.cai" beside it as the program's
//   file-backed provider keeps them (Capsource.h);
// - BSB/KAP headers alone (what the catalogue reads of a chart).
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace fixtures {

// Pixel value (0..15) of a generated image at (x, y).
using PixelFn = std::function<std::uint8_t(int x, int y)>;

struct MaptechSpec {
    QString id = QStringLiteral("MT000001"); // 8 characters
    int columns = 2;
    int rows = 2;
    double top = -22.0, bottom = -23.0, left = -44.0, right = -43.0;
    int scale = 50000;
    int projection = 1;
    PixelFn pixel = [](int x, int y) { return static_cast<std::uint8_t>((x / 16 + y / 12) % 16); };
};
// Writes the header and every tile under root; returns the header path.
QString WriteMaptechChart(const QString& root, const MaptechSpec& spec);

struct NosSpec {
    QString fileName = QStringLiteral("carta.nos");
    QString id = QStringLiteral("NOS00001");
    int width = 300, height = 200;
    double north = -22.8, south = -23.0, west = -43.3, east = -43.0;
    int scale = 25000;
    QString skew = QString();
    int depth = 4;
    int colours = 16;
    PixelFn pixel = [](int x, int y) { return static_cast<std::uint8_t>(1 + (x / 10 + y / 7) % 15); };
    // The header's "NOS/" record as written.
    QString rasterRecord; // empty: "NOS/RA=1,1,<width>,<height>,"
};
// Writes the .nos file and its .GEO beside it in folder; returns the .nos path.
QString WriteNosChart(const QString& folder, const NosSpec& spec);
// The colour table of generated NOS and KAP charts: entry i as red, green, blue.
std::uint32_t NosColour(int index);

struct CapSpec {
    QString name = QStringLiteral("CAP0001");
    int width = 240, height = 160;
    double north = 10, south = 9, west = 20, east = 21;
    QString cph = QStringLiteral("0.00");
    bool received = true;      // write the received header and row index
    bool refsInPlain = false;  // REF and PLY records in the plain header too
    int headLength = 3;
    int depth = 4;
    PixelFn pixel = [](int x, int y) { return static_cast<std::uint8_t>(1 + (x / 6 + y / 4) % 15); };
};
// Returns the .cap path.
QString WriteCapChart(const QString& folder, const CapSpec& spec);

struct KapHeaderSpec {
    QString name = QStringLiteral("C0001");
    double north = 1, south = 0, west = 0, east = 1;
    double scale = 50000;
    double skew = 0;
    QString projection = QStringLiteral("MERCATOR");
    int width = 1000, height = 1000;
    int colours = 1;  // RGB records, colour i as NosColour(i - 1)
    int depth = 4;
    // With a pixel function the raster follows the header: the value as
    // written (1-based at depths 2 to 8) of every pixel, coded rows in layout
    // A, the row index and its offset in the last 4 bytes.
    PixelFn pixel;
};
// A BSB/KAP header with four REF points at the corners and PLY outline points
// at them, and the raster when the fixture has a pixel function; returns the
// path.
QString WriteKapHeader(const QString& folder, const KapHeaderSpec& spec);

} // namespace fixtures
