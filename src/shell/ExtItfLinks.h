#pragma once
// The options model's instrument links as far as the program has them: the
// external-interface server is the real one on 127.0.0.1, created at its
// first restart; the autopilot output is the program's one autopilot port;
// the NMEA monitor, the sharing window and the Garmin USB position stream
// (run by the Garmin USB console) are the main window's. A window asked for
// before the main window gave one answers "not available" and changes
// nothing.
#include "config/SettingsPorts.h"
#include "links/AutoPilot.h"
#include "links/ExtItfServer.h"

class GarminPvtStream;

#include <functional>
#include <memory>

class ExtItfLinks final : public InstrumentLinks
{
public:
    ExtItfLinks() = default;

    void AutoPilotClose() override;
    bool AutoPilotOpen(const QString& port, const QString& speed) override;

    bool PvtActive() const override;
    void StartPvt() override;
    void StopPvt() override;

    bool ExtItfServerExists() const override { return server_ != nullptr; }
    bool RestartExtItfServer(int port, QString& error) override;

    void ShowGpsTest() override;
    void ShowClientServer() override;

    // Where the server's lines go (the receiver of the external interface);
    // kept for a server created later.
    void SetLineHandler(ExtItfServer::LineHandler handler);
    // What runs once the lines of one arrival are handled; kept the same way.
    void SetArrivalHandler(ExtItfServer::ArrivalHandler handler);
    // What hears of lines dropped with the server's queue full; kept the same way.
    void SetDropHandler(ExtItfServer::DropHandler handler);
    // The autopilot port, closed until opened.
    AutoPilot& AutoPilotPort() { return autoPilot_; }

    // The server, null until the first restart.
    ExtItfServer* Server() const { return server_.get(); }

    // What shows the NMEA monitor window.
    void SetGpsTestWindow(std::function<void()> show) { showGpsTest_ = std::move(show); }
    // The Garmin USB position stream; none: the box changes nothing.
    void SetGarminPvt(GarminPvtStream* stream) { pvt_ = stream; }
    // What shows the NMEA sharing window.
    void SetClientServerWindow(std::function<void()> show) { showClientServer_ = std::move(show); }

    // The message shown for a window that does not exist yet.
    static QString NotAvailableText();

private:
    AutoPilot autoPilot_;
    std::unique_ptr<ExtItfServer> server_;
    ExtItfServer::LineHandler lineHandler_;
    ExtItfServer::ArrivalHandler arrivalHandler_;
    ExtItfServer::DropHandler dropHandler_;
    std::function<void()> showGpsTest_;
    std::function<void()> showClientServer_;
    GarminPvtStream* pvt_ = nullptr;
};
