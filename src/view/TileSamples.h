#pragma once
// The chart pixels that a tile shown shrunk by a decimation d actually shows.
// Stretched with halftone by exactly d, a shown pixel samples the centre of
// its d x d block of chart pixels: the middle pixel for an odd d, the two
// middle pixels each way, half and half, for an even d. Those samples are
// decimated windows of the chart (every d-th pixel from an offset), so a tile
// needs only them decoded instead of all d x d pixels of each block; woven
// into one picture they shrink by 2 (two samples each way) or show one to one
// (one sample), to the same pixels as the whole tile shrunk by d.
#include <QImage>
#include <QList>
#include <QRect>

#include "platform/DibBlock.h"

struct TileSampling {
    int First = 0; // offset of the first sample inside a block, each way
    int Count = 0; // samples per block each way: 1 or 2; d (every pixel) for d < 3
};

// The samples a shown pixel takes at decimation d (d >= 1).
TileSampling SamplingForDecimation(int d);

// One 8-bit picture of count x count samples per block: parts[k * count + m]
// holds the samples at row offset k and column offset m, all of the same size
// and depth; its pixel (i, j) lands at (i * count + m, j * count + k). The
// colour table is the first part's. Null when the parts are not count x count
// 8-bit pictures of one size, or for no memory.
DibBlock WeaveSamples(const QList<DibBlock>& parts, int count);

// Shrinks the source rectangle of an 8-bit picture by exactly 2 each way into
// the top-left corner of an RGB32 picture (made or grown to hold it), with the
// weights the halftone stretch gives such a shrink, so that it shows the same
// pixels without converting the four source pixels of each shown one first.
// False for another depth, a rectangle of odd size or outside the picture.
bool ShrinkByTwo(const DibBlock& dib, const QRect& source, QImage& out);
