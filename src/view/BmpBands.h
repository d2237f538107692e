#pragma once
// Reading a 24-bit uncompressed BMP (the exported chart.bmp) a band of rows
// at a time, so that a picture of up to 20000 x 20000 pixels is drawn without
// ever being whole in memory.
#include <QFile>
#include <QImage>
#include <QString>

class BmpBandReader {
public:
    // False for a file that is not a 24-bit uncompressed BMP holding the rows
    // its header states.
    bool Open(const QString& path);
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    // Rows top .. top + rows - 1 (counted from the top of the picture) as an
    // RGB32 image; null when they are not all in the file.
    QImage Band(int top, int rows);

private:
    QFile File_;
    int Width_ = 0, Height_ = 0;
    bool TopDown_ = false;
    qint64 Bits_ = 0, RowBytes_ = 0;
};
