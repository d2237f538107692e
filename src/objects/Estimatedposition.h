#pragma once
// EstimatedPosition: a time-stamped dead-reckoning fix with the course and
// speed of its moment; a red triangle labelled with its date and time. Saved
// to and read from a file of its own (*.epo, INI text, section
// [EstimatedPosition]).
#include "geo/Geoobject.h"

#include <QStringList>

class IniDocument;

class EstimatedPosition : public GeoObject
{
public:
    // One point at 0, 0; the file reader starts from this.
    EstimatedPosition();
    EstimatedPosition(double latitude, double longitude, double course, double speed);

    int GetPointCount() const override { return 1; }
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;

    bool ToDocument(IniDocument& document) const;
    // False for a file without a position, or with a date, coordinate, course
    // or speed that is not a finite number in its range.
    bool FromDocument(const IniDocument& document);
};

// "12/12/2026 sáb 02:05 PM": the list's date and time of a time stamp (day
// names in Portuguese, a 12-hour clock with AM/PM); empty for no date.
QString EstimatedPositionListTime(double days);

// The list row of an estimated position: date and time, latitude, longitude,
// "%.2f T" course and "%.2f nós" speed.
QStringList EstimatedPositionRow(const EstimatedPosition& position);
