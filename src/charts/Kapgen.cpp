/*
 * Turns a 24-bit BMP plus the caller's header texts and points into a KAP chart. WriteKap opens
 * the output, runs a fixed table of steps and commits the file only if they all returned Ok. The
 * steps append through WriteBytes to the one open Output, whose failed flag sticks once set. The
 * colour table links them: WriteIfm scans the bitmap and fills it, then WriteRgb lists it and
 * WriteRaster codes the pixels against it, so WriteIfm must run before both. A caller driving the
 * steps itself starts with CreateOutputFile and ends with CloseFile.
 */
#include "charts/Kapgen.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "charts/Kapformat.h"
#include "geo/Bufferedfile.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

namespace {

constexpr int kBmpHeaderBytes = 54;

// Assembled byte by byte, so neither the host's byte order nor the alignment of p matters. The
// bytes 36 00 00 00 give 0x36, or 54.
std::uint32_t Le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

// Header values as the file gives them, not yet checked. Width and height are signed: a negative
// height marks rows stored top-down, which WritableBitmap refuses.
struct BmpFacts {
    std::uint32_t pixelOffset = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::int64_t fileSize = 0;
};

// 4 no path, 5 unreadable.
int ReadBmpFacts(const char* path, BmpFacts& facts)
{
    if (!path || !*path)
        return KapGen::ErrBmpFileNotDefined;
    BufferedFile file(1024);
    std::uint8_t h[kBmpHeaderBytes];
    // A failed open, a file shorter than 54 bytes and a wrong signature all end in the same error.
    if (!file.Open(path, true) || file.Read(h, kBmpHeaderBytes) != kBmpHeaderBytes || h[0] != 'B'
        || h[1] != 'M')
        return KapGen::ErrCantReadBmpFile;
    facts.pixelOffset = Le32(h + 10);
    facts.width = static_cast<std::int32_t>(Le32(h + 18));
    facts.height = static_cast<std::int32_t>(Le32(h + 22));
    facts.bitCount = static_cast<std::uint16_t>(h[28] | (h[29] << 8));
    facts.compression = Le32(h + 30);
    struct stat st {};
    // The size comes from the file system and not from the header, so WritableBitmap can tell a
    // truncated bitmap from a whole one.
    if (::fstat(file.Handle(), &st) != 0)
        return KapGen::ErrCantReadBmpFile;
    facts.fileSize = st.st_size;
    return KapGen::Ok;
}

// BMP rows are padded to a multiple of 4 bytes. A width of 5 takes 15 bytes, and (15 + 3) with the
// low two bits cleared gives 16; a width of 4 takes 12 and stays 12.
std::int64_t RowBytes(std::int32_t width)
{
    return (3 * static_cast<std::int64_t>(width) + 3) & ~std::int64_t(3);
}

// Rows bottom-up, uncompressed, 24 bits, a row readable in one block: what
// the writer takes.
bool WritableBitmap(const BmpFacts& f)
{
    // The cap of 1 << 26 bytes on a row lets the callers cast the row size to int for a read. The
    // sum on the last line is done in 64 bits, so a huge height cannot wrap it below the file
    // size.
    return f.bitCount == 24 && f.compression == 0 && f.width > 0 && f.height > 0
        && RowBytes(f.width) <= (1 << 26)
        && f.pixelOffset + RowBytes(f.width) * f.height <= f.fileSize;
}

// Tries an exclusive flock without waiting: EWOULDBLOCK means another open of the file holds a
// lock. A path that cannot be opened, such as a chart that does not exist yet, counts as not held.
// Closing the descriptor gives up the lock if it was obtained, so the answer holds for this moment
// only.
bool TargetHeldElsewhere(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

// The open chart. Once failed is set, WriteBytes refuses further data and neither CloseFile nor
// WriteKap commits the file.
struct KapGen::Output {
    QSaveFile file;
    bool failed = false;
};

// Both are defined here and not in the header because unique_ptr must see the complete Output to
// destroy it.
KapGen::KapGen() = default;
KapGen::~KapGen() = default; // an output still open is discarded

bool KapGen::WriteBytes(const void* data, std::int64_t size)
{
    if (!out_ || out_->failed)
        return false;
    // A short write counts as a failure too, since the row offsets written later depend on every
    // byte being in place.
    if (out_->file.write(static_cast<const char*>(data), size) != size)
        out_->failed = true;
    return !out_->failed;
}

// Every header record passes through here. With no output open WriteBytes returns false, which is
// why steps with constant text, such as WriteVersion, need no check of their own.
bool KapGen::WriteLine(const QString& text)
{
    const QByteArray bytes = ToCp1252(text) + "\r\n";
    return WriteBytes(bytes.constData(), bytes.size());
}

bool KapGen::CreateOutputFile(const char* path)
{
    // An output still open is dropped uncommitted, even if the new path is then refused.
    out_.reset();
    if (!path || !*path || TargetHeldElsewhere(path))
        return false;
    auto out = std::make_unique<Output>();
    out->file.setFileName(QString::fromUtf8(path));
    if (!out->file.open(QIODevice::WriteOnly))
        return false;
    // Stored only after the open succeeded, so a non-null out_ means an open file. The step
    // methods test it on that basis.
    out_ = std::move(out);
    return true;
}

void KapGen::CloseFile()
{
    if (!out_)
        return;
    if (out_->failed)
        out_->file.cancelWriting();
    else
        out_->file.commit();
    out_.reset();
}

void KapGen::SetCallback(Callback callback, void* userData)
{
    callback_ = callback;
    userData_ = userData;
}

// Gives 1 when the callback returned true, 0 when it returned false or none is set. The writer
// here ignores the result, so a callback cannot stop a chart this way. Data pointers often lead to
// locals of the caller, so a callback must copy what it wants to keep.
int KapGen::FireEvent(int eventId, void* data)
{
    return callback_ ? (callback_(userData_, eventId, data) ? 1 : 0) : 0;
}

// Covers some codes that have no enum constant, such as 3 and 16 to 21. Ok and codes above 48 fall
// to the default name.
const char* KapGen::ErrorName(int code)
{
    switch (code) {
    case 1: return "GEN_ERROR_CANTCREATEKAPFILE";
    case 2: return "GEN_ERROR_SAVING";
    case 3: return "GEN_ERROR_IFMCALCULATION";
    case 4: return "GEN_ERROR_BMPFILENOTDEFINED";
    case 5: return "GEN_ERROR_CANTREADBMPFILE";
    case 6: return "GEN_ERROR_INVALIDBITMAP";
    case 7: return "GEN_ERROR_CANTADDCOLOR";
    case 8: return "GEN_ERROR_NOREFERENCEPOINTS";
    case 9: return "GEN_ERROR_NOCOLORS";
    case 10: return "GEN_ERROR_NOBOUNDARYPOINTS";
    case 11: return "GEN_ERROR_NOBSBNADEFINED";
    case 12: return "GEN_ERROR_NOBSBNUDEFINED";
    case 13: return "GEN_ERROR_NOKNPSCDEFINED";
    case 14: return "GEN_ERROR_NOKNPGDDEFINED";
    case 15: return "GEN_ERROR_NOKNPPRDEFINED";
    case 16: return "GEN_ERROR_NOKNPPPDEFINED";
    case 17: return "GEN_ERROR_NOKNPPIDEFINED";
    case 18: return "GEN_ERROR_NOKNPSKDEFINED";
    case 19: return "GEN_ERROR_NOKNPTADEFINED";
    case 20: return "GEN_ERROR_NOKNPUNDEFINED";
    case 21: return "GEN_ERROR_NOKNPSDDEFINED";
    case 22: return "GEN_ERROR_NOCEDSEDEFINED";
    case 23: return "GEN_ERROR_NOCEDREDEFINED";
    case 24: return "GEN_ERROR_NOCEDEDDEFINED";
    case 25: return "GEN_ERROR_WPX_CALCULATION";
    case 26: return "GEN_ERROR_WPY_CALCULATION";
    case 27: return "GEN_ERROR_PWX_CALCULATION";
    case 28: return "GEN_ERROR_PWY_CALCULATION";
    case 29: return "GEN_ERROR_SAVING_LINETOOLONG";
    case 30: return "GEN_ERROR_UNKNOWN_COLOR";
    case 31: return "GEN_ERROR_CANTCREATEPTRFILE";
    case 32: return "GEN_ERROR_OZIMAP2KAPNOID";
    case 33: return "GEN_ERROR_OZIMAP2KAPNOTITLE";
    case 34: return "GEN_ERROR_OZIMAP2KAPJPGNOTFOUND";
    case 35: return "GEN_ERROR_OZIMAP2KAPCANNOTCREATEBMP";
    case 36: return "GEN_ERROR_OZIMAP2KAPCANNOTCREATEJPG";
    case 37: return "GEN_ERROR_OZIMAP2KAPCANNOTCREATEJPG";
    case 38: return "GEN_ERROR_OZIMAP2KAPERRORREFPARSE";
    case 39: return "GEN_ERROR_OZIMAP2KAPERRORREF2";
    case 40: return "GEN_ERROR_OZIMAP2KAPERRORPLLPARSE";
    case 41: return "GEN_ERROR_OZIMAP2KAPERRORINVALIDPLL";
    case 42: return "GEN_ERROR_OZIMAP2KAPNOHEADER";
    case 43: return "GEN_ERROR_OZIMAP2KAPUNKNOWNDATUM";
    case 44: return "GEN_ERROR_OZIMAP2KAPUNKNOWNPROJECTION";
    case 45: return "GEN_ERROR_OZIMAP2KAPDEGENERATEPOINTS";
    case 46: return "GEN_ERROR_OZIMAP2KAPBADSCALE";
    case 47: return "GEN_ERROR_OZIMAP2KAPIMAGETOOLARGE";
    case 48: return "GEN_ERROR_OZIMAP2KAPIMAGENOTJPEG";
    default: return "GEN_ERROR_UNKNOWN_ERROR";
    }
}

// Leaves width and height untouched on an error. The values are not checked for being writable:
// WriteBsb uses them before WriteIfm has scanned the bitmap, so an unsuitable bitmap is refused
// there and not here.
int KapGen::ReadBitmapSize(std::int32_t& width, std::int32_t& height)
{
    BmpFacts f;
    const int err = ReadBmpFacts(BitmapPath.c_str(), f);
    if (err != Ok)
        return err;
    width = f.width;
    height = f.height;
    return Ok;
}

bool KapGen::IsTrueColourBitmap()
{
    BmpFacts f;
    // An unreadable bitmap also answers true and leaves BitmapDepth as it was; ReadBitmapSize is
    // the call that reports the error.
    if (ReadBmpFacts(BitmapPath.c_str(), f) != Ok)
        return true;
    BitmapDepth = f.bitCount;
    return f.bitCount == 24;
}

// A colour already in the table succeeds without a second entry. False means the table is full at
// 256 and the colour is new. Entries are only appended, so a value handed out earlier keeps its
// meaning.
bool KapGen::AddColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    for (int i = 0; i < ColourCount; ++i)
        if (ColourTable[i][0] == red && ColourTable[i][1] == green && ColourTable[i][2] == blue)
            return true;
    if (ColourCount >= 256)
        return false;
    ColourTable[ColourCount][0] = red;
    ColourTable[ColourCount][1] = green;
    ColourTable[ColourCount][2] = blue;
    ++ColourCount;
    return true;
}

// Looks up a packed 0xRRGGBB colour and gives its table position plus 1, so the third entry has
// value 3 and 0 is free to mean not found. The last hit is remembered, which spares the search
// when a colour repeats; a miss is not remembered.
int KapGen::ColourValue(std::uint32_t rgb)
{
    if (rgb == lastColour_)
        return lastValue_;
    for (int i = 0; i < ColourCount; ++i) {
        const std::uint32_t c = (std::uint32_t(ColourTable[i][0]) << 16)
            | (std::uint32_t(ColourTable[i][1]) << 8) | ColourTable[i][2];
        if (c == rgb) {
            lastColour_ = rgb;
            lastValue_ = i + 1;
            return lastValue_;
        }
    }
    return 0;
}

int KapGen::ScanColours()
{
    ColourCount = 0;
    // The table is about to be refilled, so the remembered colour may get another value.
    // 0xFFFFFFFF cannot match, as a packed colour uses 24 bits.
    lastColour_ = 0xFFFFFFFFu;
    BmpFacts f;
    int err = ReadBmpFacts(BitmapPath.c_str(), f);
    if (err != Ok)
        return err;
    BitmapDepth = f.bitCount;
    if (!WritableBitmap(f))
        return ErrInvalidBitmap;
    BufferedFile file(1024);
    if (!file.Open(BitmapPath.c_str(), true) || !file.Seek(f.pixelOffset))
        return ErrCantReadBmpFile;
    // The rows are read in file order, bottom row first, so the bitmap's bottom left pixel gets
    // colour value 1.
    const std::int64_t rowBytes = RowBytes(f.width);
    std::vector<std::uint8_t> row(static_cast<size_t>(rowBytes));
    std::uint32_t seen[256];
    int seenCount = 0;
    for (std::int32_t r = 0; r < f.height; ++r) {
        // The text lives until the end of this pass of the loop, long enough for the callback but
        // no longer.
        const QByteArray tag = QByteArray("Scanning colors at line ") + QByteArray::number(r);
        FireEvent(EventTag, const_cast<char*>(tag.constData()));
        if (file.Read(row.data(), static_cast<int>(rowBytes)) != rowBytes)
            return ErrCantReadBmpFile;
        std::uint32_t last = 0xFFFFFFFFu;
        for (std::int32_t x = 0; x < f.width; ++x) {
            const std::uint8_t* p = row.data() + 3 * x;
            const std::uint32_t rgb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            // Neighbouring pixels are often equal, and this skips the search through seen for
            // them.
            if (rgb == last)
                continue;
            last = rgb;
            bool known = false;
            for (int i = 0; i < seenCount && !known; ++i)
                known = seen[i] == rgb;
            if (known)
                continue;
            if (!AddColour(p[2], p[1], p[0]))
                return ErrCantAddColour;
            // Cannot run past the 256 entries: seen grows in step with the table, and AddColour
            // has already refused a 257th colour.
            seen[seenCount++] = rgb;
        }
    }
    return Ok;
}

int KapGen::BitsPerPixelForColours(int& depth) const
{
    // Values start at 1, so up to depth 7 a depth of d bits holds 2^d - 1 colours. Three colours
    // fit in 2 bits, but a fourth has value 4, binary 100, and needs 3.
    const int n = ColourCount;
    depth = n <= 0 ? 9 : n == 1 ? 1 : n <= 3 ? 2 : n <= 7 ? 3 : n <= 15 ? 4 : n <= 31 ? 5
        : n <= 63 ? 6 : n <= 127 ? 7 : 8;
    return depth;
}

namespace {

QString Text(const FixedText<256>& t)
{
    return QString::fromUtf8(t.c_str());
}

} // namespace

int KapGen::WriteComment1()
{
    // Tested first because an empty comment writes nothing and would otherwise report Ok without
    // an output.
    if (!out_)
        return ErrSaving;
    return Comment1.empty() || WriteLine(QStringLiteral("!") + Text(Comment1)) ? Ok : ErrSaving;
}

int KapGen::WriteComment2()
{
    if (!out_)
        return ErrSaving;
    return Comment2.empty() || WriteLine(QStringLiteral("!") + Text(Comment2)) ? Ok : ErrSaving;
}

int KapGen::WriteVersion()
{
    return WriteLine(QStringLiteral("VER/3.0")) ? Ok : ErrSaving;
}

int KapGen::WriteBsb()
{
    if (!out_)
        return ErrSaving;
    std::int32_t width = 0, height = 0;
    if (const int err = ReadBitmapSize(width, height))
        return err;
    if (Title.empty())
        return ErrNoBsbNa;
    if (ChartNumber.empty())
        return ErrNoBsbNu;
    return WriteLine(QStringLiteral("BSB/NA=%1,NU=%2,RA=%3,%4,DU=254")
                         .arg(Text(Title), Text(ChartNumber))
                         .arg(width)
                         .arg(height))
        ? Ok
        : ErrSaving;
}

// Scale, datum and projection are required; the other texts may be empty and leave their field
// blank. The second line starts with spaces because it continues the KNP record. All texts of a
// line go into one arg call, so a text that itself holds "%2" is not expanded again.
int KapGen::WriteKnp()
{
    if (!out_)
        return ErrSaving;
    if (Scale.empty())
        return ErrNoKnpSc;
    if (Datum.empty())
        return ErrNoKnpGd;
    if (Projection.empty())
        return ErrNoKnpPr;
    const bool written =
        WriteLine(QStringLiteral("KNP/SC=%1,GD=%2,PR=%3,PP=%4,PI=%5,SP=,SK=%6")
                      .arg(Text(Scale), Text(Datum), Text(Projection), Text(ProjectionParameter),
                           Text(PI), Text(Skew)))
        && WriteLine(QStringLiteral("    TA=%1,UN=%2,SD=%3,DX=,DY=")
                         .arg(Text(TA), Text(DepthUnits), Text(SoundingDatum)));
    return written ? Ok : ErrSaving;
}

int KapGen::WriteIfm()
{
    if (!out_)
        return ErrSaving;
    // The scan has to come first, as the depth follows from the number of colours found. It also
    // leaves the table that WriteRgb and WriteRaster use.
    if (const int err = ScanColours())
        return err;
    int depth;
    if (BitsPerPixelForColours(depth) > 8)
        return ErrNoColours;
    return WriteLine(QStringLiteral("IFM/%1").arg(depth)) ? Ok : ErrSaving;
}

int KapGen::WriteCed()
{
    if (!out_)
        return ErrSaving;
    if (Edition.empty())
        return ErrNoCedSe;
    if (Revision.empty())
        return ErrNoCedRe;
    if (EditionDate.empty())
        return ErrNoCedEd;
    return WriteLine(QStringLiteral("CED/SE=%1,RE=%2,ED=%3")
                         .arg(Text(Edition), Text(Revision), Text(EditionDate)))
        ? Ok
        : ErrSaving;
}

int KapGen::WriteOst()
{
    return WriteLine(QStringLiteral("OST/1")) ? Ok : ErrSaving;
}

int KapGen::WriteRgb()
{
    if (!out_)
        return ErrSaving;
    int depth;
    BitsPerPixelForColours(depth);
    // Depth 1 stores colour values 0 and 1, which readers take for palette
    // entries 0 and 1 (ours) or 1 and 2 (those that count from RGB/1): with a
    // single colour, entry 2 repeats it so that every reader shows it.
    const int entries = depth == 1 ? 2 : ColourCount;
    for (int i = 0; i < entries; ++i) {
        // The fallback to entry 0 applies to the second line of a one-colour chart, where i is 1
        // and ColourCount is 1.
        const std::uint8_t* c = ColourTable[i < ColourCount ? i : 0];
        if (!WriteLine(QString::asprintf("RGB/%d,%03d,%03d,%03d", i + 1, c[0], c[1], c[2])))
            return ErrSaving;
    }
    return Ok;
}

int KapGen::WriteRef()
{
    if (!out_)
        return ErrSaving;
    if (RefPointCount <= 0)
        return ErrNoReferencePoints;
    // Bounded by MaxPoints as well, since RefPointCount is a public field and could exceed the
    // array. Points are numbered from 1.
    for (int i = 0; i < RefPointCount && i < MaxPoints; ++i) {
        const RefPoint& p = RefPoints[i];
        if (!WriteLine(QStringLiteral("REF/%1,%2,%3,%4,%5")
                           .arg(i + 1)
                           .arg(p.X)
                           .arg(p.Y)
                           .arg(FormatDecimalText(p.Latitude, 6), FormatDecimalText(p.Longitude, 6))))
            return ErrSaving;
    }
    return Ok;
}

int KapGen::WritePly()
{
    if (!out_)
        return ErrSaving;
    if (PlyPointCount <= 0)
        return ErrNoBoundaryPoints;
    for (int i = 0; i < PlyPointCount && i < MaxPoints; ++i)
        if (!WriteLine(QStringLiteral("PLY/%1,%2,%3")
                           .arg(i + 1)
                           .arg(FormatDecimalText(PlyPoints[i].Latitude, 6),
                                FormatDecimalText(PlyPoints[i].Longitude, 6))))
            return ErrSaving;
    return Ok;
}

int KapGen::WriteCph()
{
    return WriteLine(QStringLiteral("CPH/0.00")) ? Ok : ErrSaving;
}

int KapGen::WriteDtm()
{
    if (!out_)
        return ErrSaving;
    // The record is optional: with either shift empty it is left out and the step still succeeds.
    if (LatitudeShift.empty() || LongitudeShift.empty())
        return Ok;
    return WriteLine(QStringLiteral("DTM/%1,%2").arg(Text(LatitudeShift), Text(LongitudeShift)))
        ? Ok
        : ErrSaving;
}

int KapGen::EncodeRun(std::uint32_t colourValue, std::uint32_t lengthMinus1, int depth)
{
    if (!out_)
        return ErrSaving;
    const KapRunLayout layout = depth == 7 ? KapLayoutPacked : KapLayoutA;
    std::uint8_t b[16];
    // The length is compared before 1 is added, so 0xFFFFFFFF is refused instead of wrapping round
    // to a run of 0.
    const int n = lengthMinus1 < KapMaxRunLength(depth, layout)
        ? KapEncodeRun(b, colourValue, lengthMinus1 + 1, depth, layout)
        : 0;
    if (n == 0)
        return ErrLineTooLong;
    return WriteBytes(b, n) ? Ok : ErrSaving;
}

int KapGen::WriteRowNumber(std::uint32_t rowNumber)
{
    std::uint8_t b[8];
    return WriteBytes(b, KapWriteBase128(b, rowNumber)) ? Ok : ErrSaving;
}

// For example 0x00012345 is written as 00 01 23 45. WriteRaster writes its index with this.
int KapGen::WriteBigEndian32(std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                               static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return WriteBytes(b, 4) ? Ok : ErrSaving;
}

// Writes the end mark and depth, then the rows from the top down, then the index. Depth and colour
// values come from the table as it stands, so a colour scan must have been made on the same
// bitmap.
int KapGen::WriteRaster()
{
    if (!out_)
        return ErrSaving;
    int depth;
    BitsPerPixelForColours(depth);
    const std::uint8_t start[3] = {0x1A, 0x00, static_cast<std::uint8_t>(depth)};
    if (!WriteBytes(start, 3))
        return ErrSaving;
    BmpFacts f;
    if (const int err = ReadBmpFacts(BitmapPath.c_str(), f))
        return err;
    // A copy for the callback; the loops below go by f.height. The event fires before the bitmap
    // is checked, so it can be followed by a failure.
    std::int32_t rows = f.height;
    FireEvent(EventRowCount, &rows);
    if (!WritableBitmap(f))
        return ErrInvalidBitmap;
    BufferedFile file(1024);
    if (!file.Open(BitmapPath.c_str(), true))
        return ErrCantReadBmpFile;

    const KapRunLayout layout = depth == 7 ? KapLayoutPacked : KapLayoutA;
    const std::uint32_t maxRun = KapMaxRunLength(depth, layout);
    const std::int64_t rowBytes = RowBytes(f.width);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(rowBytes));
    // A whole coded row is built in memory and written at once; the row
    // offsets stay in memory until the index is written.
    std::vector<std::uint8_t> coded;
    std::vector<std::uint32_t> offsets;
    // One more than the rows, for the start of the index itself, which goes in last.
    offsets.reserve(static_cast<size_t>(f.height) + 1);
    lastColour_ = 0xFFFFFFFFu;
    for (std::int32_t r = 0; r < f.height; ++r) {
        // The bitmap stores its bottom row first while the chart starts at the top. With 100 rows,
        // r = 0 reads the row 99 row sizes past the pixel offset and r = 99 the one at the offset.
        const std::int64_t at = f.pixelOffset + static_cast<std::int64_t>(f.height - 1 - r) * rowBytes;
        if (!file.Seek(at) || file.Read(pixels.data(), static_cast<int>(rowBytes)) != rowBytes)
            return ErrCantReadBmpFile;
        const qint64 pos = out_->file.pos();
        if (pos > static_cast<qint64>(UINT32_MAX))
            return ErrSaving; // row offsets are 32 bits
        offsets.push_back(static_cast<std::uint32_t>(pos));
        coded.clear();
        std::uint8_t b[16];
        // A coded row is its number counted from 1, its runs, and a closing 0 byte.
        coded.insert(coded.end(), b, b + KapWriteBase128(b, static_cast<std::uint32_t>(r) + 1));
        std::int32_t x = 0;
        while (x < f.width) {
            const std::uint8_t* p = pixels.data() + 3 * x;
            const std::uint32_t rgb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            std::int32_t end = x + 1;
            // Compares raw pixel bytes, so the colour is looked up once for the whole run.
            while (end < f.width && std::memcmp(pixels.data() + 3 * end, p, 3) == 0)
                ++end;
            const int value = ColourValue(rgb);
            // The bitmap holds a colour the table lacks, for instance because the file changed
            // after the scan.
            if (value == 0)
                return ErrUnknownColour;
            // A run longer than one coded run holds is written as several.
            for (std::uint32_t left = static_cast<std::uint32_t>(end - x); left > 0;) {
                // With a limit of M, a run of 2M + 5 pixels becomes runs of M, M and 5.
                const std::uint32_t len = left < maxRun ? left : maxRun;
                const int n = KapEncodeRun(b, static_cast<std::uint32_t>(value), len, depth, layout);
                if (n == 0)
                    return ErrLineTooLong;
                coded.insert(coded.end(), b, b + n);
                left -= len;
            }
            x = end;
        }
        coded.push_back(0);
        if (!WriteBytes(coded.data(), static_cast<std::int64_t>(coded.size())))
            return ErrSaving;
        std::int32_t written = r;
        FireEvent(EventRow, &written);
    }
    const qint64 indexStart = out_->file.pos();
    if (indexStart > static_cast<qint64>(UINT32_MAX))
        return ErrSaving;
    // The index ends with its own position, so a reader can find it from the last four bytes of
    // the file.
    offsets.push_back(static_cast<std::uint32_t>(indexStart));
    for (const std::uint32_t offset : offsets)
        if (WriteBigEndian32(offset) != Ok)
            return ErrSaving;
    return Ok;
}

int KapGen::WriteKap(const char* outputPath)
{
    // Drops colours left from an earlier chart; WriteIfm fills the table again.
    ColourCount = 0;
    using Step = int (KapGen::*)();
    static const struct {
        const char* tag;
        Step write;
    } steps[] = {
        {"!1", &KapGen::WriteComment1}, {"!2", &KapGen::WriteComment2}, {"VER", &KapGen::WriteVersion},
        {"BSB", &KapGen::WriteBsb},     {"KNP", &KapGen::WriteKnp},     {"IFM", &KapGen::WriteIfm},
        {"CED", &KapGen::WriteCed},     {"OST", &KapGen::WriteOst},     {"RGB", &KapGen::WriteRgb},
        {"REF", &KapGen::WriteRef},     {"PLY", &KapGen::WritePly},     {"CPH", &KapGen::WriteCph},
        {"DTM", &KapGen::WriteDtm},     {"IMG", &KapGen::WriteRaster},
    };
    int err = CreateOutputFile(outputPath) ? Ok : ErrCantCreateKapFile;
    const char* lastTag = "";
    for (const auto& step : steps) {
        if (err != Ok)
            break;
        lastTag = step.tag;
        FireEvent(EventTag, const_cast<char*>(step.tag));
        err = (this->*step.write)();
    }
    // err is Ok only if the output was created, so out_ is not null here. The commit renames the
    // temporary file into place, and a failed commit counts as a failed save.
    if (err == Ok && (out_->failed || !out_->file.commit()))
        err = ErrSaving;
    if (err != Ok) {
        if (out_)
            out_->file.cancelWriting();
        // The output is closed before the callback hears of the failure. Both out_ tests are
        // needed because a failed CreateOutputFile leaves it null.
        out_.reset();
        Failure failure{err, ErrorName(err), nullptr};
        FireEvent(EventFailed, &failure);
        return err;
    }
    out_.reset();
    FireEvent(EventDone, const_cast<char*>(lastTag));
    return Ok;
}
