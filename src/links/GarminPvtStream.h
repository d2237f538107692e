#pragma once
// The Garmin USB position stream as the console runs it: starting and
// stopping the device's position stream, decoding each position packet into
// the own ship's Garmin fix, and the watchdog that declares the GPS lost
// after 3000 ms of silence and restarts the stream after 20000 ms. The
// console window shows what it reports through GarminPvtView.
//
// A receiver that fails while it streams (unplugged, a read that fails) is
// closed and opened again every LinkRetry::kRetryMs until its stream starts;
// the loss and the return go to the program log and to the notice.
#include "links/GarminUSBThread.h"
#include "links/LinkRetry.h"
#include "links/GarminUsbPacket.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

struct GarminPvtFix;

// What the console shows and the switches the stream reads.
class GarminPvtView
{
public:
    virtual ~GarminPvtView() = default;
    // One line of the console's log.
    virtual void Log(const QString& text) = 0;
    virtual void SetStatus(const QString& text) = 0;
    // The four position labels; "-" each when there is no position.
    virtual void ShowPosition(const QString& latitude, const QString& longitude, const QString& course,
                              const QString& speed) = 0;
    virtual void SetTimeText(const QString& text) = 0;
    virtual void SetCounters(int restarts, int losses) = 0;
    // "log detalhado": every packet logged in hexadecimal.
    virtual bool DetailedLog() const = 0;
    // "auto-restart PVT"
    virtual bool AutoRestart() const = 0;
    // The options dialog exists and its Garmin USB box is ticked.
    virtual bool PositionsEnabled() const = 0;
};

class GarminPvtStream
{
public:
    using DeviceFactory = std::function<std::unique_ptr<GarminUsbTransport>()>;

    static constexpr qint64 kLostMs = 3000;
    static constexpr qint64 kRestartMs = 20000;
    static constexpr int kWatchdogMs = 5000;

    // values: the own ship's Garmin fix, written only here and on the
    // user-interface thread; no position is valid before the first packet.
    GarminPvtStream(GarminPvtFix& values, GarminPvtView& view, DeviceFactory devices);
    ~GarminPvtStream();
    GarminPvtStream(const GarminPvtStream&) = delete;
    GarminPvtStream& operator=(const GarminPvtStream&) = delete;

    // Opens the device on its worker and starts the stream; the outcome
    // reaches the log and the status later.
    void StartPvt();
    bool StopPvt();
    // Around a console transfer: stops the stream, and starts it again
    // afterwards only when Garmin USB positions are enabled.
    bool PauseForTransfer();
    void ResumePvt();
    bool PvtResume() const { return pvtResume_; }

    // One packet handed over from the reader (user-interface thread).
    void HandlePacket(const GarminUsbPacket& packet);
    // The watchdog's tick.
    void RestartTimerTimer();

    // What the navigator is told of a lost receiver and its return.
    void SetLinkNotice(LinkRetry::Notice notice) { lost_.SetNotice(std::move(notice)); }
    bool Retrying() const { return lost_.Trying(); }

    bool PvtRunning() const { return pvtRunning_; }
    bool WatchdogOn() const { return restartTimer_.isActive(); }
    qint64 GarminPvtLastTick() const { return lastTick_; }
    int Restarts() const { return restarts_; }
    int Losses() const { return losses_; }

private:
    void ClearPosition();
    void CloseDevice(bool sendStop);
    void RunDevice(GarminUSBThread& device);
    // A new device on its worker, the stream started there.
    void OpenDevice();
    void LoseDevice();

    GarminPvtFix& values_;
    GarminPvtView& view_;
    DeviceFactory devices_;
    std::unique_ptr<GarminUSBThread> device_;
    QTimer restartTimer_;
    qint64 lastTick_ = 0;
    bool pvtRunning_ = false;
    bool pvtResume_ = false;
    int restarts_ = 0;
    int losses_ = 0;
    LinkRetry lost_;
};
