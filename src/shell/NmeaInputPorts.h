/*
 * Lets code that knows only the InputPorts interface drive one Nmea object, bound at construction
 * for the adapter's whole life.
 */
#pragma once
// The options model's input ports on the program's NMEA input object.
#include "config/SettingsPorts.h"

class Nmea;

class NmeaInputPorts final : public InputPorts
{
public:
    explicit NmeaInputPorts(Nmea& input) : input_(input) {}

    void ClosePorts() override;
    bool OpenPort(const QString& port, int speed) override;
    bool RetryPort(const QString& port, int speed) override;
    bool OpenAuxPort(int slot, const QString& port, int speed) override;
    void CloseAuxPort(int slot) override;
    bool AuxPortOpen(int slot) const override;
    bool PortExists(const QString& port) const override;
    void SetUseVDO(bool on) override;

private:
    // Borrowed, not owned: the Nmea object must outlive this adapter.
    Nmea& input_;
};
