#pragma once
// A BMP file written band by band: the first band is a whole DIB (headers,
// colour table and its rows), later bands add their pixel rows after it. BMP
// rows are stored bottom-up, so the bands come from the bottom of the picture
// upwards. The file is written beside its name and takes the name only when
// every band was written, so a failed export never leaves half a picture
// under the name (nor removes the former one).
#include <QSaveFile>
#include <QString>
#include <cstdint>

#include "platform/DibBlock.h"

class BandedBmpFile {
public:
    explicit BandedBmpFile(const QString& path);
    ~BandedBmpFile();
    BandedBmpFile(const BandedBmpFile&) = delete;
    BandedBmpFile& operator=(const BandedBmpFile&) = delete;

    // The first (bottom) band, an uncompressed bottom-up DIB; the header will
    // state height rows in all. False when the band is not such a DIB or the
    // file cannot be written.
    bool Begin(const DibBlock& band, int height);
    // The rows of a later band (of the first band's width and depth).
    bool Append(const DibBlock& band);
    // Completes the headers once all the rows stated were written, and puts
    // the file in place.
    bool Finish();
    // Drops the file; the former one under the name stays.
    void Abort();

    // The first `rows` stored rows of a bottom-up DIB (its bottom rows), as a
    // DIB of its own; null when the block does not hold them.
    static DibBlock BottomRows(const DibBlock& dib, int rows);

private:
    QSaveFile File_;
    BitmapInfoHeader Header_;
    int64_t RowBytes_ = 0;
    int64_t RowsWritten_ = 0;
    int Height_ = 0;
    bool Open_ = false;
};
