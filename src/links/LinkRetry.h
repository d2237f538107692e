#pragma once
// A link that is down is tried again every kRetryMs until it opens: a port
// that did not open at start (a USB adapter plugged in later), a device that
// went away while it was read or written (an unplugged adapter, a closed
// pseudo-terminal), a connection the other side closed. The settings keep
// naming the link all along; the owner stops the trying when the user closes
// or changes it. The loss and the return go to the program log and to the
// notice (the status bar).
#include <QString>
#include <QTimer>

#include <functional>

class LinkRetry
{
public:
    static constexpr int kRetryMs = 3000;

    // One attempt: true once the link is open again. A link that opens
    // later (a connection, a device opened on a worker) answers false and
    // calls Opened when it did.
    using Try = std::function<bool()>;
    // What the navigator is told; down: the link is lost (the text stays
    // until the next one), else it came back.
    using Notice = std::function<void(const QString& text, bool down)>;

    explicit LinkRetry(Try attempt = {});
    LinkRetry(const LinkRetry&) = delete;
    LinkRetry& operator=(const LinkRetry&) = delete;

    void SetAttempt(Try attempt) { attempt_ = std::move(attempt); }
    void SetNotice(Notice notice) { notice_ = std::move(notice); }
    // Whether the link is still the user's: one he changed meanwhile is
    // not tried any more (that choice opened its own).
    void SetWanted(std::function<bool()> wanted) { wanted_ = std::move(wanted); }
    // What runs once it opened, after the line and the notice.
    void SetOpened(std::function<void()> opened) { opened_ = std::move(opened); }

    // Starts trying: down is logged and told now, up once it opened.
    void Start(const QString& down, const QString& up);
    void Stop() { timer_.stop(); }
    bool Trying() const { return timer_.isActive(); }
    // While held (a transfer has the device) no attempt is made.
    void SetHeld(bool held) { held_ = held; }

    // One attempt: the timer's tick.
    void Attempt();
    // The link opened: trying ends, the return is logged and told. Nothing
    // when it was not being tried.
    void Opened();

    // The lines of a device lost while in use (link: what it is and its
    // name, "GPS COM1") and of its return.
    static QString LostText(const QString& link);
    static QString BackText(const QString& link);

private:
    Try attempt_;
    Notice notice_;
    std::function<bool()> wanted_;
    std::function<void()> opened_;
    QString up_;
    bool held_ = false;
    QTimer timer_;
};
