#pragma once
// Notice: a notice to mariners on the chart: a numbered text with a period of
// validity, standing at one point (standard, cancellation) or covering a
// polygon (area). Saved to and read from a file of its own (*.not, INI text,
// section [Notice]).
#include "geo/Geoobject.h"

class IniDocument;

class Notice : public GeoObject
{
public:
    static constexpr int TypeCancellation = 13;
    static constexpr int TypeStandard = 14;
    static constexpr int TypeArea = 15;
    static constexpr int MaxText = 254;
    static constexpr int MaxNumber = 11;

    Notice();
    Notice(int type, const std::vector<GeoPoint>& points, const QString& number, const QString& text,
           double validFrom, double validUntil);

    int GetType() const { return type_; }
    void SetType(int type);
    QString GetNumber() const { return number_; }
    void SetNumber(const QString& number);
    QString GetText() const { return text_; }
    void SetText(const QString& text);
    double GetValidFrom() const { return validFrom_; }
    void SetValidFrom(double days);
    double GetValidUntil() const { return validUntil_; }
    void SetValidUntil(double days);
    // Strictly after the end of validity.
    bool IsExpired(double days) const { return days > validUntil_; }
    bool DeletePoint(int index);

    int GetPointCount() const override { return Points.Count(); }
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                   int bottom) override;
    bool EditProperties(int pointIndex) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;
    int GetKind() const override { return type_; }

    void ToDocument(IniDocument& document) const;
    // False (no points kept) for a point without two numbers in range, or a
    // date that is not a finite day count of years 100..9999.
    bool FromDocument(const IniDocument& document);

private:
    int32_t type_ = 0;
    QString number_;
    QString text_;
    double validFrom_ = 0.0;
    double validUntil_ = 0.0;
};

// Where an area notice's number stands: the screen polygon's centroid, or the
// mean of its points when it has no area.
QPoint NoticeLabelPoint(const QPoint* points, int count);
