#pragma once
// A GPS port that did not open at start (a USB adapter plugged in later, a
// device that was busy) is tried again every kRetryMs until it opens, the
// settings still naming it. The attempt opens the GPS port alone, the extra
// inputs untouched. Trying stops when it opens (logged, and the window told)
// or once the settings name another GPS port.
#include "links/LinkRetry.h"

#include <QString>

#include <functional>

class InputPorts;

class GpsPortRetry
{
public:
    static constexpr int kRetryMs = LinkRetry::kRetryMs;

    // currentPort: the GPS port the settings name now.
    GpsPortRetry(InputPorts& input, std::function<QString()> currentPort);
    GpsPortRetry(const GpsPortRetry&) = delete;
    GpsPortRetry& operator=(const GpsPortRetry&) = delete;

    // What runs once the port opened (the GPS state shown again).
    void SetOpened(std::function<void(const QString& port)> opened) { opened_ = std::move(opened); }

    void Start(const QString& port, int speed);
    void Stop() { retry_.Stop(); }
    bool Trying() const { return retry_.Trying(); }
    // While held (a transfer uses the port) no attempt is made.
    void SetHeld(bool held) { retry_.SetHeld(held); }
    const QString& Port() const { return port_; }

    // One attempt: the timer's tick.
    void Attempt() { retry_.Attempt(); }

    // The log's line for a port that opened.
    static QString OpenedText(const QString& port, int speed);

private:
    InputPorts& input_;
    std::function<void(const QString&)> opened_;
    QString port_;
    int speed_ = 0;
    LinkRetry retry_;
};
