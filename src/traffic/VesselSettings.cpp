/*
 * Passes the settings' reads and writes straight to the Vessel given at construction, keeping no
 * copy, so a value set here shows at once wherever that vessel is read. The vessel is held by
 * reference and must outlive this object. Values go through unchecked at this level; any clamping
 * is the vessel's own.
 */
#include "traffic/VesselSettings.h"

#include "traffic/Vessel.h"

// The plain integer goes both ways without passing through VesselMode, so a value the dialog shows
// as None is still read and written unchanged.
int VesselSettings::Mode() const { return vessel_.GetPositionMode(); }
void VesselSettings::SetMode(int mode) { vessel_.SetPositionMode(mode); }
QString VesselSettings::Contact() const { return vessel_.GetContact(); }
void VesselSettings::SetContact(const QString& contact) { vessel_.SetContact(contact); }
bool VesselSettings::OrientedSymbol() const { return vessel_.IsOrientedSymbol(); }
void VesselSettings::SetOrientedSymbol(bool on) { vessel_.SetOrientedSymbol(on); }
bool VesselSettings::ProtectedSymbol() const { return vessel_.IsProtectedSymbol(); }
void VesselSettings::SetProtectedSymbol(bool on) { vessel_.SetProtectedSymbol(on); }
double VesselSettings::SymbolZoom() const { return vessel_.GetSymbolZoom(); }
void VesselSettings::SetSymbolZoom(double zoom) { vessel_.SetSymbolZoom(zoom); }
double VesselSettings::VectorWidth() const { return vessel_.GetVectorWidthMeters(); }
double VesselSettings::VectorHeight() const { return vessel_.GetVectorHeightMeters(); }

void VesselSettings::SetVectorSize(double width, double height)
{
    vessel_.SetVectorWidthMeters(width);
    vessel_.SetVectorHeightMeters(height);
}

double VesselSettings::AntennaOffsetX() const { return vessel_.AntennaOffsetX(); }
double VesselSettings::AntennaOffsetY() const { return vessel_.AntennaOffsetY(); }
void VesselSettings::SetAntennaOffsetX(double metres) { vessel_.SetAntennaOffsetX(metres); }
void VesselSettings::SetAntennaOffsetY(double metres) { vessel_.SetAntennaOffsetY(metres); }

double VesselSettings::Latitude() const
{
    // The result of GetPosition is not tested, in keeping with HasPosition, which is true at all
    // times. Longitude does the same with a second read, so the two values come from separate
    // calls.
    GeoPoint p;
    vessel_.GetPosition(p);
    return p.Lat.Degrees();
}

double VesselSettings::Longitude() const
{
    GeoPoint p;
    vessel_.GetPosition(p);
    return p.Lon.Degrees();
}

// A position read from the settings is a position typed, not a fix.
void VesselSettings::SetPosition(double latitude, double longitude) { vessel_.SetPosition(latitude, longitude, 10); }
double VesselSettings::MagneticVariation() const { return vessel_.MagneticVariation(); }
void VesselSettings::SetMagneticVariation(double degrees) { vessel_.SetMagneticVariation(degrees); }
