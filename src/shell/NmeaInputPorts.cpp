/*
 * Carries the options' port requests to the Nmea object, keeping no state of its own, so each
 * answer reflects that object at the time of the call.
 */
#include "shell/NmeaInputPorts.h"

#include "links/Nmea.h"
#include "links/Serialdevice.h"

void NmeaInputPorts::ClosePorts()
{
    input_.ClosePorts();
}

bool NmeaInputPorts::OpenPort(const QString& port, int speed)
{
    // The call gets a local copy, so the caller's string stays as it was.
    QString name = port;
    return input_.OpenPort(name, speed);
}

bool NmeaInputPorts::RetryPort(const QString& port, int speed)
{
    QString name = port;
    return input_.OpenGpsPortAgain(name, speed);
}

bool NmeaInputPorts::OpenAuxPort(int slot, const QString& port, int speed)
{
    QString name = port;
    return input_.OpenAuxPort(slot, name, speed);
}

void NmeaInputPorts::CloseAuxPort(int slot)
{
    input_.CloseAuxPort(slot);
}

bool NmeaInputPorts::AuxPortOpen(int slot) const
{
    // A slot without a device counts as closed.
    const SerialDevice* device = input_.AuxPort(slot);
    return device && device->IsOpen();
}

bool NmeaInputPorts::PortExists(const QString& port) const
{
    return SerialDevice::PortExists(port);
}

void NmeaInputPorts::SetUseVDO(bool on)
{
    input_.UseVDO = on;
}
