#pragma once
// The autopilot output: a serial port of its own, written without a read
// thread, or the GPS port ("GPS"), whose read thread writes what is queued to
// it. Each period sends one whole set of sentences (NavigationSentences).
// The own port is non-blocking: a set is written only while nothing of an
// earlier one waits, in the driver (a slow line) or here (a short write), so
// the line carries whole sentences and never falls behind; a skipped period
// is logged once until a set goes out again.
//
// An own port whose device goes away (hung up, a write that fails) is closed
// and opened again every LinkRetry::kRetryMs at the same name and speed; it
// is watched every kWatchMs, so the loss is seen whether or not a period
// writes.
#include "links/LinkRetry.h"
#include "links/NavigationSentences.h"
#include "links/Serialdevice.h"

#include <QString>
#include <QTimer>

#include <string>

class Nmea;

class AutoPilot : public SerialDevice
{
public:
    static constexpr int kWatchMs = 1000;

    AutoPilot();

    // The input object whose GPS port a shared autopilot queues to and whose
    // last RMC is re-sent; may be none.
    void SetInput(Nmea* input) { input_ = input; }
    void SetChoices(const NavigationChoices& choices) { choices_ = choices; }
    const NavigationChoices& Choices() const { return choices_; }

    // "GPS" shares the GPS port (keeping no descriptor of it); any other name
    // opens that port at the speed given as text.
    bool Open(const QString& portName, const QString& speedText);
    using SerialDevice::Open;
    bool Close() override;
    bool SharesGpsPort() const { return sharesGpsPort_; }

    // What the navigator is told of a lost port and its return.
    void SetLinkNotice(LinkRetry::Notice notice) { retry_.SetNotice(std::move(notice)); }
    bool Retrying() const { return retry_.Trying(); }
    // The watch's tick: a device that hung up is lost.
    void Watch();

    // One period: false when there is no ship, or the destination has no
    // position (nothing is sent then).
    bool SendNavigationSentences(const Vessel* ship, const GeoObject* destination, const GeoObject* origin);
    // The same with every input given (the tests' entry).
    bool Send(const NavigationInput& input);

    // Bytes of an earlier set that the port did not take yet.
    std::size_t PendingBytes() const { return pending_.size(); }

private:
    void Write(const std::string& set);
    void NoteSkipped(const char* why);
    void Lose();
    bool Reopen();

    Nmea* input_ = nullptr;
    NavigationChoices choices_;
    bool sharesGpsPort_ = false;
    std::string pending_;
    bool skipping_ = false;
    QString portName_;
    QString path_;
    int speed_ = 0;
    bool reopening_ = false;
    QTimer watch_;
    LinkRetry retry_;
};
