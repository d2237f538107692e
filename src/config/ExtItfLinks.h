#pragma once
// The options model's instrument links as far as the program has them: the
// external-interface server is the real one on 127.0.0.1, created at its
// first restart. The autopilot output, the Garmin USB position stream and the
// NMEA monitor and sharing windows do not exist yet: each answers "not
// available" (a port that does not open, a stream that stays off, a message
// for a window asked for) and changes nothing.
#include "config/SettingsPorts.h"
#include "links/ExtItfServer.h"

#include <memory>

class ExtItfLinks final : public InstrumentLinks
{
public:
    ExtItfLinks() = default;

    void AutoPilotClose() override;
    bool AutoPilotOpen(const QString& port, const QString& speed) override;

    bool PvtActive() const override { return false; }
    void StartPvt() override;
    void StopPvt() override;

    bool ExtItfServerExists() const override { return server_ != nullptr; }
    bool RestartExtItfServer(int port, QString& error) override;

    void ShowGpsTest() override;
    void ShowClientServer() override;

    // Where the server's lines go (the receiver of the external interface);
    // kept for a server created later.
    void SetLineHandler(ExtItfServer::LineHandler handler);
    // The server, null until the first restart.
    ExtItfServer* Server() const { return server_.get(); }

    // The message shown for a window that does not exist yet.
    static QString NotAvailableText();

private:
    std::unique_ptr<ExtItfServer> server_;
    ExtItfServer::LineHandler lineHandler_;
};
