/*
 * Turns the ship, destination and origin of one period into a set of sentences and puts it on the
 * line. SendNavigationSentences gathers the inputs, Send builds the text and picks the way out,
 * and Write puts it on the autopilot's own port. When that port fails, Lose closes it and starts
 * retry_, whose attempt is Reopen with the path and speed Open has stored.
 */
#include "links/AutoPilot.h"

#include "config/Settings.h"
#include "links/Nmea.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <cerrno>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

AutoPilot::AutoPilot()
{
    watch_.setInterval(kWatchMs);
    QObject::connect(&watch_, &QTimer::timeout, [this] { Watch(); });
    retry_.SetAttempt([this] { return Reopen(); });
}

bool AutoPilot::Open(const QString& portName, const QString& speedText)
{
    // Must run before sharesGpsPort_ changes: Close skips the device when the flag is set, so
    // setting it first would leave an earlier own port open.
    Close();
    sharesGpsPort_ = false;
    pending_.clear();
    skipping_ = false;
    if (portName == QLatin1String("GPS")) {
        sharesGpsPort_ = true;
        return true;
    }
    const QString path = SerialDevice::DevicePath(portName);
    bool ok = false;
    const int speed = speedText.trimmed().toInt(&ok);
    if (path.isEmpty() || !ok || speed <= 0)
        return false;
    // Kept in members because each later retry opens from them.
    portName_ = portName;
    path_ = path;
    speed_ = speed;
    return Reopen();
}

bool AutoPilot::Reopen()
{
    // the open closes the port first, which is no close of the user's
    reopening_ = true;
    const bool opened = OpenWithoutThread(path_, speed_, false);
    reopening_ = false;
    if (!opened)
        return false;
    watch_.start();
    return true;
}

void AutoPilot::Watch()
{
    if (!IsOpen())
        return;
    // no events asked: a hang-up and an error are told all the same
    pollfd p{Handle(), 0, 0};
    // The timeout of 0 makes this a look, not a wait, so the timer's thread is not held up.
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        Lose();
}

void AutoPilot::Lose()
{
    watch_.stop();
    pending_.clear();
    skipping_ = false;
    // The base close is called directly, because the override would also stop retry_.
    SerialDevice::Close();
    const QString link = QStringLiteral("Piloto automático ") + portName_;
    retry_.Start(LinkRetry::LostText(link), LinkRetry::BackText(link));
}

bool AutoPilot::Close()
{
    watch_.stop();
    if (!reopening_)
        retry_.Stop();
    pending_.clear();
    if (sharesGpsPort_)
        return true;
    return SerialDevice::Close();
}

bool AutoPilot::SendNavigationSentences(const Vessel* ship, const GeoObject* destination, const GeoObject* origin)
{
    NavigationInput input;
    input.Ship = ship;
    input.Destination = destination;
    input.Origin = origin;
    input.LastRmc = LastSentenceText[LAST_RMC];
    input.Utc = LocalNow().toUTC();
    input.Declination = Settings.MagneticDeclination;
    input.Reference = Settings.CourseRefLabel.c_str()[0];
    input.Choices = choices_;
    return Send(input);
}

// True means the set was built or was empty, not that it reached the line: a closed port or a
// skipped period also gives true.
bool AutoPilot::Send(const NavigationInput& input)
{
    std::string set;
    if (!BuildNavigationSentences(input, set))
        return false;
    if (set.empty())
        return true;
    if (sharesGpsPort_) {
        if (input_)
            input_->QueueOutput(set);
        return true;
    }
    if (IsOpen())
        Write(set);
    return true;
}

void AutoPilot::Write(const std::string& set)
{
    const int fd = Handle();
    // If 120 of 200 bytes went out, the other 80 are tried here in the next period and that
    // period's set is dropped, even when all 80 go.
    if (!pending_.empty()) {
        const ssize_t n = write(fd, pending_.data(), pending_.size());
        if (n > 0)
            pending_.erase(0, static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Lose();
        NoteSkipped("saída anterior incompleta");
        return;
    }
    int queued = 0;
    // If the driver cannot tell its queue length, the set is written anyway.
    if (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0) {
        NoteSkipped("porta ainda enviando");
        return;
    }
    std::size_t done = 0;
    while (done < set.size()) {
        const ssize_t n = write(fd, set.data() + done, set.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return Lose();
        // A full driver buffer ends the loop; what was not taken becomes pending_ below.
        break;
    }
    if (done == 0) {
        // Nothing of it left: the whole set waits for no one.
        NoteSkipped("porta não aceita dados");
        return;
    }
    // A set begun is finished before any other, so the line never carries a
    // cut sentence.
    pending_ = set.substr(done);
    // Cleared once a whole set was taken, so the next skip is logged again.
    if (pending_.empty())
        skipping_ = false;
}

void AutoPilot::NoteSkipped(const char* why)
{
    if (skipping_)
        return;
    skipping_ = true;
    WriteLog("Piloto automático: período não enviado (%s)", why);
}
