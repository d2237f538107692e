#pragma once
// The 256-byte header file of a tiled (Maptech) chart, found in the folder
// CHARTHDR of a chart root; its tiles are PCX files in the folder named after
// the chart id beside that folder. Little-endian numbers; texts are
// Windows-1252 bytes; positions are minutes, longitudes counted west positive.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct MaptechHeader {
    static constexpr int Size = 256;

    int scale = 0;
    QString title;       // trailing blanks removed; the first character always stays
    QString chartId;     // up to 8 characters (the tile folder and tile name)
    QString editionDate; // up to 8 characters
    int edition = 0;     // the edition digit's value
    int projection = 0;  // 1 Mercator
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;     // from the last column letter, "A" = 1
    int rows = 0;        // from two digit characters (a non-digit counts 0)
    // Calibration corners and outline, in degrees (east positive).
    double top = 0, bottom = 0, left = 0, right = 0;
    double outlineA = 0, outlineB = 0, outlineC = 0, outlineD = 0;
    int datumCode = 0; // the Map datum code: 100 WGS-84, 66 NAD-83, 24 Corrego Alegre, 0 other

    double ImageWidth() const { return double(tileWidth) * columns; }
    double ImageHeight() const { return double(tileHeight) * rows; }
    // A corner longitude beyond +-180 or a left edge east of the right one: the
    // chart crosses the 180th meridian.
    bool CrossesAntimeridian() const;
    // The calibration corners and the tile grid can define a transform: top and
    // bottom differ, left and right differ, the image is at least 2 x 2, and
    // every corner is a finite number.
    bool HasUsableCalibration() const;
};

// Parses the 256 bytes (false for fewer). Values are taken as written; a
// column letter that is not a letter gives 0 columns.
bool ParseMaptechHeader(const QByteArray& bytes, MaptechHeader& header);
// Reads the first 256 bytes of a header file and parses them.
bool ReadMaptechHeader(const QString& path, MaptechHeader& header);

// Tile base path of the chart whose header is at headerPath: the header path
// cut after its second-to-last separator ('\' or '/'), then the chart id, a
// separator and the chart id again (root/CHARTHDR/ID.hdr -> root/ID/ID).
// Empty when the path holds fewer than two separators.
QString MaptechTileBasePath(const QString& headerPath, const QString& chartId);
// The header path of a tile base path: root/ID/ID -> root/charthdr/ID.hdr.
QString MaptechHeaderPathOf(const QString& tileBasePath, const QString& chartId);

// Writes a 256-byte header (for fixture and fuzz seed generators): positions in
// degrees, east positive; the column letter and row digits from columns, rows.
QByteArray EncodeMaptechHeader(const MaptechHeader& header);
