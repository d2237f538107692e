/*
 * Runs the position stream across two threads. StartPvt opens a device whose worker executes
 * RunDevice, and the worker hands results back to the user-interface thread, where the fix, the
 * view and the state flags are changed. HandlePacket turns each position packet into the shared
 * fix and feeds the watchdog through lastTick_. Two recoveries exist side by side: lost_ reopens a
 * device that failed while streaming, and the watchdog timer restarts a stream that has gone
 * silent.
 */
#include "links/GarminPvtStream.h"

#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "links/GarminPvt.h"
#include "links/GarminPvtFix.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"

GarminPvtStream::GarminPvtStream(GarminPvtFix& values, GarminPvtView& view, DeviceFactory devices)
    : values_(values), view_(view), devices_(std::move(devices))
{
    // Silence is checked only on these ticks, so a limit that has passed is noticed up to about 5
    // s later.
    restartTimer_.setInterval(kWatchdogMs);
    QObject::connect(&restartTimer_, &QTimer::timeout, [this] { RestartTimerTimer(); });
    // the outcome of an attempt comes later, from the worker
    lost_.SetAttempt([this] {
        OpenDevice();
        return false;
    });
    values_.Valid = false;
    values_.Taken = false;
}

// The worker calls back into this object, so the device is closed while the members are still
// there.
GarminPvtStream::~GarminPvtStream()
{
    restartTimer_.stop();
    CloseDevice(false);
}

void GarminPvtStream::ClearPosition()
{
    const QString none = QStringLiteral("-");
    view_.ShowPosition(none, none, none, none);
}

// Harmless without a device. Hand-overs are switched off before closing because the worker waits
// for its hand-overs while this thread closes it. The stop command has to be queued before Close.
void GarminPvtStream::CloseDevice(bool sendStop)
{
    if (!device_)
        return;
    device_->SetHandOver(false);
    if (sendStop)
        device_->QueueFinalPacket(GarminUsbPacket::Command(GarminUsbPacket::kStopPvtCommand));
    device_->Close();
    device_.reset();
}

// Runs on the worker, so the view and the members are touched only inside hand-overs. A failure to
// open or to send the start command is reported and ends the run; it does not start the retries,
// which need a stream that had already started.
void GarminPvtStream::RunDevice(GarminUSBThread& device)
{
    int error = 0;
    QString message;
    if (!device.Open(error, message)) {
        device.HandOver([this, message] {
            view_.Log(QStringLiteral("Error - ") + message);
            view_.SetStatus(QStringLiteral("ERROR"));
        });
        return;
    }
    if (!device.WritePacket(GarminUsbPacket::Command(GarminUsbPacket::kStartPvtCommand))) {
        device.HandOver([this] {
            view_.Log(QStringLiteral("SendPacket error - CMD_DATA"));
            view_.SetStatus(QStringLiteral("ERROR"));
        });
        return;
    }
    // pvtRunning_ is set here, before any packet is read, and Opened() tells lost_ that its
    // attempt succeeded. A refused hand-over ends the run.
    const bool started = device.HandOver([this] {
        view_.SetStatus(QStringLiteral("STARTED"));
        pvtRunning_ = true;
        lost_.Opened();
    });
    if (!started)
        return;
    device.Execute([this](const GarminUsbPacket& packet) { HandlePacket(packet); },
                   [this](const QString& text) {
                       view_.Log(QStringLiteral("Error - ") + text);
                       view_.SetStatus(QStringLiteral("ERROR"));
                       // the worker waits for this hand-over: it is joined
                       // once the hand-over is over
                       QTimer::singleShot(0, &restartTimer_, [this] { LoseDevice(); });
                   });
}

// Runs queued, after the failing hand-over has returned. If StopPvt came in between, pvtRunning_
// is already false and no retry begins.
void GarminPvtStream::LoseDevice()
{
    if (!pvtRunning_)
        return;
    pvtRunning_ = false;
    values_.Valid = false;
    values_.Taken = false;
    ClearPosition();
    CloseDevice(false);
    lost_.Start(LinkRetry::LostText(QStringLiteral("Garmin USB")), LinkRetry::BackText(QStringLiteral("Garmin USB")));
}

void GarminPvtStream::OpenDevice()
{
    // The previous device goes first, so a repeated attempt never leaves two workers on the
    // receiver.
    CloseDevice(false);
    if (!devices_)
        return;
    device_ = std::make_unique<GarminUSBThread>(devices_());
    device_->Start([this](GarminUSBThread& device) { RunDevice(device); });
}

void GarminPvtStream::StartPvt()
{
    view_.Log(QStringLiteral("A800"));
    restartTimer_.start();
    // No position is valid until the stream delivers one.
    values_.Valid = false;
    // Silence is counted from the start; with an old tick the watchdog could restart a stream that
    // has had no time to answer.
    lastTick_ = MonotonicMs();
    OpenDevice();
}

bool GarminPvtStream::StopPvt()
{
    view_.Log(QStringLiteral("PVT Stop"));
    values_.Valid = false;
    values_.Taken = false;
    restartTimer_.stop();
    // Ends any retries as well, otherwise a pending attempt would reopen the device after the
    // stop.
    lost_.Stop();
    pvtRunning_ = false;
    ClearPosition();
    view_.SetStatus(QStringLiteral("READY"));
    view_.SetTimeText(QString());
    CloseDevice(true);
    return true;
}

bool GarminPvtStream::PauseForTransfer()
{
    pvtResume_ = view_.PositionsEnabled();
    return StopPvt();
}

// Starts without looking at pvtResume_: the caller asks PvtResume() first, since this call clears
// it.
void GarminPvtStream::ResumePvt()
{
    pvtResume_ = false;
    StartPvt();
}

void GarminPvtStream::HandlePacket(const GarminUsbPacket& packet)
{
    if (view_.DetailedLog())
        view_.Log(packet.LogText());
    if (!packet.Is(GarminUsbPacket::kApplicationLayer, GarminUsbPacket::kPvtData))
        return;
    GarminPvtRecord record;
    if (!DecodeD800(packet.Data, record))
        return;
    view_.SetTimeText(LocalNow().toString(QStringLiteral("hh:mm:ss")));
    const QString latitude = DisplayCoordinate(Latitude(record.Latitude), 3);
    const QString longitude = DisplayCoordinate(Longitude(record.Longitude), 3);
    view_.Log(QStringLiteral("Fix = %1  Lat = %2  Lon = %3  VEast = %4  VNorth = %5")
                  .arg(record.Fix)
                  .arg(latitude, -13)
                  .arg(longitude, -13)
                  .arg(DisplayDecimalText(record.East, 6), DisplayDecimalText(record.North, 6)));
    double course = 0, speed = 0;
    GarminUSBThread::CourseAndSpeed(record.East, record.North, course, speed);
    // The course is cut, not rounded, and padded to three digits: 7.9 shows as "007 T" and 359.9
    // as "359 T", not 360.
    view_.ShowPosition(latitude, longitude, QStringLiteral("%1 T").arg(static_cast<int>(course), 3, 10, QLatin1Char('0')),
                       DisplayDecimalText(speed, 1) + QStringLiteral(" kts"));
    view_.SetStatus(QStringLiteral("FIX%1").arg(record.Fix));
    // A receiver without a fix keeps sending: the stream lives, the position does not.
    if (record.HasFix()) {
        values_.Latitude = record.Latitude;
        values_.Longitude = record.Longitude;
        values_.Course = course;
        values_.Speed = speed;
    }
    values_.Valid = record.HasFix();
    values_.Taken = false;
    // Reached only by a decoded position record, so other packets and refused records do not count
    // as signs of life.
    lastTick_ = MonotonicMs();
}

void GarminPvtStream::RestartTimerTimer()
{
    const qint64 silence = MonotonicMs() - lastTick_;
    // Requiring Valid counts each loss once: the first tick past 3000 ms clears it, and later
    // ticks go on to the restart test. A stream that never had a fix is not counted as lost but
    // can still be restarted.
    if (silence > kLostMs && values_.Valid) {
        values_.Valid = false;
        values_.Taken = false;
        ClearPosition();
        view_.SetStatus(QStringLiteral("No GPS"));
        ++losses_;
        view_.SetCounters(restarts_, losses_);
    } else if (view_.AutoRestart() && silence > kRestartMs) {
        StopPvt();
        view_.Log(QStringLiteral("Restart"));
        StartPvt();
        ++restarts_;
        view_.SetCounters(restarts_, losses_);
    }
}
