#pragma once
// Anota: a free text on the chart, one line in its own font, colour and angle
// beside a point, optionally on a white label box, with an optional cross and
// an optional arrow to a second point, the anchor. Saved to and read from a
// file of its own (*.ant, INI text, section [Anota]).
#include "geo/Geoobject.h"

class IniDocument;
struct Font;

class Anota : public GeoObject
{
public:
    static constexpr int MaxTextLength = 79;
    static constexpr int MaxFontName = 49;
    static constexpr int MaxFontHeight = 1000; // pixels either way

    // Before reading a file.
    Anota();
    Anota(const QString& text, double latitude, double longitude);

    int GetAngle() const { return angle_; }
    void SetAngle(int degrees);
    int GetAlignment() const { return alignment_; }
    void SetAlignment(int alignment);
    bool HasEtiquette() const { return etiquette_; }
    void SetEtiquette(bool on);
    bool HasMark() const { return mark_; }
    void SetMark(bool on);
    bool HasArrow() const { return arrow_; }
    void SetHasArrow(bool on);

    // The font the text draws with: the stored face ("Arial" and "Courier New"
    // are the bundled view face), height, weight, style, and the angle.
    Font DrawingFont() const;

    int GetPointCount() const override;
    bool GetPoint(int index, double& latitude, double& longitude) const override;
    bool SetPoint(int index, double latitude, double longitude) override;
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                   int bottom) override;
    bool EditProperties(int pointIndex) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;

    void ToDocument(IniDocument& document) const;
    // False for a file without a position, with an anchor latitude but no
    // longitude, or with a value out of its bounds (coordinates, colour, font
    // height); the object is then left without points.
    bool FromDocument(const IniDocument& document);

    // font
    uint8_t charSet = 0;
    uint32_t colour = 0xff; // red in the low byte
    int32_t fontHeight = 0;
    QString fontName = QStringLiteral("Arial");
    uint8_t pitch = 0;
    uint8_t style = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out

private:
    bool etiquette_ = false;
    bool mark_ = false;
    bool arrow_ = false;
    int32_t alignment_ = 0;
    int32_t angle_ = 0;
};

// The text box's reference corner for a point, a measured text and an
// alignment (1 right, 2 left, 3 above, 4 below, other: top-left at the point),
// turned about the point by the angle (degrees counter-clockwise).
QPoint AnotaTextCorner(QPoint point, int width, int height, int alignment, int angle);
