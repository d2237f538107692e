#pragma once
// The datums and projections an OZI calibration may name that a KAP chart can
// carry: each datum's row of the three-parameter datum table (its shift to
// WGS-84) and its KAP name, each projection's KAP name.
#include <QString>
#include <span>

struct OziDatum {
    const char* OziName;
    const char* KapName; // the text of the chart's GD= field
    int Code;            // row of DatumTable
};

// Every datum a calibration may name, one for each row of the datum table.
std::span<const OziDatum> OziDatums();

// The datum of a calibration's datum name (case ignored); null when it is
// empty or not one the datum table holds.
const OziDatum* FindOziDatum(const QString& name);

// The projection text of a UTM chart, the name other chart readers know.
inline constexpr const char KapUtmProjection[] = "UNIVERSAL TRANSVERSE MERCATOR";

// The KAP projection text (PR=) of a calibration's projection name (case
// ignored); null for a projection the charts cannot carry.
const char* KapProjectionName(const QString& name);

// Seconds of latitude and longitude to add to a position on the datum to reach
// WGS-84 there (the values of a chart's DTM record).
void DatumShiftSeconds(int code, double latitude, double longitude, double& latitudeSeconds,
                       double& longitudeSeconds);
