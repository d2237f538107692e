#pragma once
// A device-context-like drawing surface: the drawing code of the chart view and
// of the chart objects selects pens, brushes and fonts, sets mix modes and
// clipping, and draws in integer screen pixels (x right, y down). Underneath,
// everything is painted with QPainter onto a QImage (a "memory context") or any
// other paint device (a widget's paint event).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };

struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 1; // pixels; 0 draws one pixel wide like 1
    QColor colour = Qt::black;

    static Pen Make(PenStyle style, int width, const QColor& colour) { return Pen{style, width, colour}; }
    static Pen None() { return Pen{PenStyle::Null, 0, Qt::black}; }
    bool operator==(const Pen&) const = default;
};

enum class BrushStyle { Solid, Hollow, Hatched };
// Hatch patterns, 8 x 8 pixels, one-pixel lines. BDiagonal rises from left to
// right (/), FDiagonal falls (\).
enum class HatchStyle { Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross };

struct Brush {
    BrushStyle style = BrushStyle::Solid;
    HatchStyle hatch = HatchStyle::Horizontal;
    QColor colour = Qt::white;

    static Brush Solid(const QColor& colour) { return Brush{BrushStyle::Solid, HatchStyle::Horizontal, colour}; }
    static Brush Hollow() { return Brush{BrushStyle::Hollow, HatchStyle::Horizontal, Qt::black}; }
    static Brush Hatch(HatchStyle hatch, const QColor& colour) { return Brush{BrushStyle::Hatched, hatch, colour}; }
    bool operator==(const Brush&) const = default;
};

struct Font {
    int height = 0;     // pixels; negative = character height, positive = cell height, 0 = default
    int width = 0;      // average character width in pixels; 0 = the face's own proportions
    int escapement = 0; // tenths of a degree, counter-clockwise from the x axis
    int weight = 400;   // 100..900 (400 normal, 700 bold); 0 = normal
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString face = QStringLiteral("Arial");
    bool operator==(const Font&) const = default;
};

// How the pen and brush combine with what is already drawn.
enum class MixMode {
    CopyPen,   // the pen or brush colour (translucent colours blend over)
    XorPen,    // destination XOR colour: drawing twice restores the picture
    NotXorPen, // NOT (destination XOR colour)
    MaskPen,   // destination AND colour
    MergePen,  // destination OR colour
    Not,       // NOT destination
};

enum class BackgroundMode { Transparent, Opaque };

// Raster operations of the block transfers.
enum class BlitOp { SrcCopy, SrcAnd, SrcPaint, SrcInvert, DstInvert, NotSrcCopy };

enum class StretchMode { ColorOnColor, Halftone };

enum class PolyFillMode { Alternate, Winding };

// Text alignment flags: one horizontal and one vertical choice.
enum TextAlign : int {
    TextLeft = 0,
    TextRight = 2,
    TextCenter = 6,
    TextTop = 0,
    TextBottom = 8,
    TextBaseline = 24,
};

enum class RegionCombine { And, Or, Xor, Diff, Copy };

// An area of whole pixels, for clipping and filling.
class Region {
public:
    Region() = default;
    explicit Region(const QRegion& r) : region_(r) {}
    // left, top inclusive; right, bottom exclusive
    static Region Rect(int left, int top, int right, int bottom);
    static Region Polygon(const QPoint* points, int count, PolyFillMode mode = PolyFillMode::Alternate);
    static Region Ellipse(int left, int top, int right, int bottom);

    Region Combined(const Region& other, RegionCombine how) const;
    void Offset(int dx, int dy) { region_.translate(dx, dy); }
    bool Contains(int x, int y) const { return region_.contains(QPoint(x, y)); }
    bool IsEmpty() const { return region_.isEmpty(); }
    QRect Box() const { return region_.boundingRect(); }
    const QRegion& Qt() const { return region_; }

private:
    QRegion region_;
};

class DeviceContext {
public:
    // A memory context owning a white image of the given size (RGB32).
    DeviceContext(int width, int height);
    // Paints onto an image that outlives the context (RGB32 or ARGB32 formats).
    explicit DeviceContext(QImage* target);
    // Paints onto any paint device (a widget in its paint event); raster
    // operations need an image target.
    explicit DeviceContext(QPaintDevice* target);
    virtual ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    int Width() const;
    int Height() const;
    // The image drawn on, or null for a device that is not an image.
    QImage* Image() const { return image_; }
    // Finishes pending painting so that Image() shows everything drawn.
    void Flush();

    // ---- selected objects: each returns the previous one, to be selected back
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& CurrentPen() const { return pen_; }
    const Brush& CurrentBrush() const { return brush_; }
    const Font& CurrentFont() const { return font_; }

    MixMode SetMixMode(MixMode mode);
    MixMode GetMixMode() const { return mix_; }
    BackgroundMode SetBkMode(BackgroundMode mode);
    QColor SetBkColor(const QColor& colour);
    QColor SetTextColor(const QColor& colour);
    int SetTextAlign(int align);
    StretchMode SetStretchMode(StretchMode mode);
    PolyFillMode SetPolyFillMode(PolyFillMode mode);

    // ---- clipping (no region = the whole device)
    void SelectClipRegion(const Region* region);
    void ExcludeClipRect(int left, int top, int right, int bottom);
    void IntersectClipRect(int left, int top, int right, int bottom);
    std::optional<Region> ClipRegion() const;

    // ---- drawing, in device pixels. Virtual so that a recording context can
    // observe what is drawn.
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y);
    QPoint CurrentPosition() const { return position_; }
    virtual void Polyline(const QPoint* points, int count);
    virtual void Polygon(const QPoint* points, int count);
    // Rectangle and ellipse within left..right-1, top..bottom-1: outlined with
    // the pen, filled with the brush.
    virtual void Rectangle(int left, int top, int right, int bottom);
    virtual void Ellipse(int left, int top, int right, int bottom);
    // Fills left..right-1, top..bottom-1 with a brush, ignoring the pen.
    virtual void FillRect(int left, int top, int right, int bottom, const Brush& brush);
    virtual void FillRegion(const Region& region, const Brush& brush);
    virtual void SetPixel(int x, int y, const QColor& colour);
    QColor GetPixel(int x, int y) const;

    virtual void TextOut(int x, int y, const QString& text);
    QSize TextExtent(const QString& text) const;

    // Many figures of one layer at once (a fleet's course vectors, triangles
    // or labels), drawn as the single calls would draw them one after the
    // other, with the state of drawing set once: separate lines as MoveTo and
    // LineTo would (the current position is left alone), polygons of `corners`
    // points each from consecutive points, texts as TextOut.
    struct PlacedText {
        QPoint at;
        QString text;
    };
    virtual void Lines(const std::vector<QLine>& lines);
    virtual void Polygons(const std::vector<QPoint>& points, int corners);
    virtual void TextsOut(const std::vector<PlacedText>& texts);

    // Block transfers from a bitmap (a QImage of any format).
    virtual void BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                        BlitOp op = BlitOp::SrcCopy);
    virtual void StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                            int sourceWidth, int sourceHeight, BlitOp op = BlitOp::SrcCopy);
    // Source-over blending with a constant alpha (0..255) and, when asked, the
    // source's own per-pixel alpha.
    virtual void AlphaBlend(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                            int sourceWidth, int sourceHeight, int constantAlpha, bool perPixelAlpha);

    // Qt's font for a selected font (used to measure and to draw text).
    static QFont ToQFont(const Font& font);

protected:
    QPainter& Painter() { return *painter_; }

private:
    void Begin(QPaintDevice* device);
    void ApplyPen();
    void ApplyBrush(const Brush& brush);
    void ApplyMix(bool forText);
    void ApplyClip();
    // One text at (x, y) on a painter whose mix is set, from the base transform.
    void PaintText(int x, int y, const QString& text, const QTransform& base);
    bool Drawing() const { return painter_ && painter_->isActive(); }

    std::unique_ptr<QImage> ownImage_;
    QImage* image_ = nullptr;
    QPaintDevice* device_ = nullptr;
    std::unique_ptr<QPainter> painter_;

    Pen pen_;
    Brush brush_;
    Font font_;
    MixMode mix_ = MixMode::CopyPen;
    BackgroundMode bkMode_ = BackgroundMode::Opaque;
    QColor bkColour_ = Qt::white;
    QColor textColour_ = Qt::black;
    int textAlign_ = TextLeft | TextTop;
    StretchMode stretch_ = StretchMode::ColorOnColor;
    PolyFillMode fillMode_ = PolyFillMode::Alternate;
    std::optional<QRegion> clip_;
    QPoint position_;
};

// Selects a pen (or brush, font) for the lifetime of the guard and selects the
// previous one back afterwards.
class SelectedPen {
public:
    SelectedPen(DeviceContext& dc, const Pen& pen) : dc_(dc), old_(dc.SelectPen(pen)) {}
    ~SelectedPen() { dc_.SelectPen(old_); }
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    DeviceContext& dc_;
    Pen old_;
};

class SelectedBrush {
public:
    SelectedBrush(DeviceContext& dc, const Brush& brush) : dc_(dc), old_(dc.SelectBrush(brush)) {}
    ~SelectedBrush() { dc_.SelectBrush(old_); }
    SelectedBrush(const SelectedBrush&) = delete;
    SelectedBrush& operator=(const SelectedBrush&) = delete;

private:
    DeviceContext& dc_;
    Brush old_;
};

class SelectedFont {
public:
    SelectedFont(DeviceContext& dc, const Font& font) : dc_(dc), old_(dc.SelectFont(font)) {}
    ~SelectedFont() { dc_.SelectFont(old_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    DeviceContext& dc_;
    Font old_;
};
