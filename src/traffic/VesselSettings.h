#pragma once
// The own ship as the settings files and the options dialog read and write
// it: the values of section Vessel kept between runs.
#include "config/SettingsPorts.h"

class Vessel;

class VesselSettings final : public OwnVesselSettings
{
public:
    explicit VesselSettings(Vessel& vessel) : vessel_(vessel) {}

    int Mode() const override;
    void SetMode(int mode) override;
    QString Contact() const override;
    void SetContact(const QString& contact) override;
    bool OrientedSymbol() const override;
    void SetOrientedSymbol(bool on) override;
    bool ProtectedSymbol() const override;
    void SetProtectedSymbol(bool on) override;
    double SymbolZoom() const override;
    void SetSymbolZoom(double zoom) override;
    double VectorWidth() const override;
    double VectorHeight() const override;
    void SetVectorSize(double width, double height) override;
    double AntennaOffsetX() const override;
    double AntennaOffsetY() const override;
    void SetAntennaOffsetX(double metres) override;
    void SetAntennaOffsetY(double metres) override;
    // The own ship always has a position (its start position until a fix).
    bool HasPosition() const override { return true; }
    double Latitude() const override;
    double Longitude() const override;
    void SetPosition(double latitude, double longitude) override;
    double MagneticVariation() const override;
    void SetMagneticVariation(double degrees) override;

private:
    Vessel& vessel_;
};
