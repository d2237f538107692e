#pragma once
// The main window's external interface: the companion program started at
// the deferred start and closed at the end, the server whose lines drive the
// plotter, and the client that says "BYE" when the program ends.
#include "links/ExtItfCanvasView.h"
#include "links/ExtItfClient.h"
#include "links/ExtItfCommands.h"
#include "links/ExtItfCompanion.h"

#include <functional>
#include <memory>
#include <optional>

class GpsFix;
class TMainForm;

class ExtItfWiring final : public ExtItfHost
{
public:
    ExtItfWiring(TMainForm& form, GpsFix& gps, std::function<void()> refresh);

    // The deferred start's two steps.
    void LaunchExtApp();
    void OpenExtSockets();
    // The close's steps: the companion ends; "BYE" leaves and the sockets close.
    void CloseCompanion() { companion_.Close(); }
    void CloseSockets();

    // ---- ExtItfHost
    int OwnPositionMode() override;
    void OwnPosition(double& latitude, double& longitude) override;
    bool GpsLossDeadReckoning() override;
    void ApplyGpsFix(bool valid, std::optional<std::pair<double, double>> position, std::optional<double> speed,
                     std::optional<double> course, double variation) override;
    std::string GpsSerialPort() override;
    Nmea* NmeaInput() override;
    ExtItfView* ActiveView() override;
    void RefreshChartWindows() override;

private:
    // The whole lines from the companion kept so far, shown in the options
    // dialog when it is open.
    void ShowReceivedLines();

    TMainForm& form_;
    GpsFix& gps_;
    std::function<void()> refresh_;
    ExtItfCommands commands_{*this};
    ExtItfCompanion companion_;
    std::unique_ptr<ExtItfClient> client_;
    std::optional<ExtItfCanvasView> view_;
};
