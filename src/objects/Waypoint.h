#pragma once
// WayPoint: a named position the navigator can sail to, with an arrival
// radius, a largest cross-track error, an optional Garmin symbol and the
// times it became the destination and was reached. Saved to and read from a
// file of its own (*.wpt, INI text, section [Waypoint]).
#include "geo/Geoobject.h"

class IniDocument;
class WaypointGrid;

class WayPoint : public GeoObject
{
public:
    // One point at 0, 0; the file reader and the loaders start from this.
    WayPoint();
    WayPoint(double latitude, double longitude, int symbol, const QString& name);
    ~WayPoint() override;

    void SetArrivalRadius(double nm); // saved flag cleared
    double ArrivalRadius() const { return arrivalRadius; }
    void SetMaxXte(double nm); // saved flag cleared
    double MaxXte() const { return maxXte; }
    void SetRangeShown(bool shown);
    bool IsArrivalAsked() const { return arrivalAsked; }
    void SetArrivalAsked(bool asked) { arrivalAsked = asked; }

    int GetPointCount() const override;
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool EditProperties(int pointIndex) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;
    bool ContainsPosition(double latitude, double longitude) const override;
    double GetRangeNm() const override;
    bool IsRangeShown() const override;

    // The [Waypoint] section as SaveToFile writes it; false without a position.
    bool ToDocument(IniDocument& document) const;

protected:
    void PositionChanged() override;

private:
    friend class WaypointGrid;
    void TakeDefaults();

    // the flags first: they take the room the base leaves at its end
    bool rangeShown = false;
    bool arrivalAsked = false;

public:
    int32_t symbolNumber = 2;   // given by the creator; neither drawn nor saved
    int32_t externalSymbol = -1; // Garmin symbol code; -1 draws the built-in symbol
    double arrivalTime = 0.0;    // when reached as destination; 0 none
    double activationTime = 0.0; // when it last became the destination; 0 never

private:
    double arrivalRadius = 0.0;
    double maxXte = 0.0;
    // where the grid of its list filed it; null when in none
    WaypointGrid* grid_ = nullptr;
    std::int32_t gridCell_ = -1;
    std::int32_t gridSlot_ = -1;
};
