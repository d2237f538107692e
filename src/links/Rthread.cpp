/*
 * Reads a serial port on a thread of its own and hands the recognised sentences to a callback
 * through a queue. The constructor starts Execute, which polls the port and the wake descriptor;
 * received bytes go through ProcessBytes, which gathers lines, and HandleLine, which stores a
 * sentence in LatestSentence and queues an event with Notify. Output takes the other way through
 * one slot, filled by QueueOutput and emptied by WriteOutput. lock_ guards what the reader shares
 * with its callers and is not recursive, so Notify, PortName, Subscribed and Counts must be called
 * without holding it.
 */
#include "links/Rthread.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

LatestSentenceTable LatestSentence;

namespace {

// This order is the order of the texts in Joined, so the kinds in front win when room runs short.
// ClearOnSilence empties just these slots.
constexpr int kJoinedKinds[] = {KIND_RMC, KIND_GGA, KIND_VTG, KIND_GLL, KIND_VDM, KIND_VDO,
                                KIND_DPT, KIND_DBT, KIND_WPL, KIND_RTE, KIND_HDM, KIND_HDT};
constexpr std::size_t kMaxJoined = 1023;

// A reader must never show a window itself: the message goes to the
// user-interface thread, and the reader goes on (or ends) without waiting.
void PostErrorMessage(const char* text)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const QString message = QString::fromUtf8(text);
    // The lambda holds its own QString because it runs after this function has returned.
    QMetaObject::invokeMethod(
        app, [message] { ShowMessage(message, QStringLiteral("ERRO"), MB_OK, MB_ICONERROR); },
        Qt::QueuedConnection);
}

} // namespace

// ---- LatestSentenceTable

void LatestSentenceTable::Store(int kind, const std::string& text)
{
    if (kind < 0 || kind >= kKinds || kind == KIND_OTHER)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    slots_[static_cast<std::size_t>(kind)].assign(text, 0, kMaxSentenceText);
}

void LatestSentenceTable::Clear()
{
    std::lock_guard<std::mutex> guard(lock_);
    for (std::string& s : slots_)
        s.clear();
}

void LatestSentenceTable::ClearOnSilence()
{
    std::lock_guard<std::mutex> guard(lock_);
    for (int kind : kJoinedKinds)
        slots_[static_cast<std::size_t>(kind)].clear();
}

std::string LatestSentenceTable::Joined() const
{
    std::lock_guard<std::mutex> guard(lock_);
    std::string joined;
    for (int kind : kJoinedKinds) {
        const std::string& s = slots_[static_cast<std::size_t>(kind)];
        // A text that does not fit is skipped whole and a shorter one later may still go in: after
        // 1000 characters, 80 are refused but 20 make 1020.
        if (joined.size() + s.size() <= kMaxJoined)
            joined += s;
    }
    return joined;
}

std::string LatestSentenceTable::Get(int kind) const
{
    if (kind < 0 || kind >= kKinds)
        return {};
    std::lock_guard<std::mutex> guard(lock_);
    return slots_[static_cast<std::size_t>(kind)];
}

// ---- ReadThread

ReadThread::ReadThread(int fd, int sleepMs)
    : fd_(fd), sleepMs_(std::max(0, sleepMs)), outbox_(kQueueBound, kBatchIntervalMs, kFullWaitMs)
{
    // Cleared before the thread starts, so no sentence of this reader is lost; the table is shared
    // by the whole process.
    LatestSentence.Clear();
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    line_.reserve(kLineCapacity);
    thread_ = std::thread([this] { Execute(); });
}

ReadThread::~ReadThread()
{
    // The join in Stop has to come before the close, or the loop could poll a closed descriptor.
    // fd_ stays open here.
    Stop();
    if (wakeFd_ >= 0)
        close(wakeFd_);
}

void ReadThread::SetCallback(Callback callback)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        callback_ = std::move(callback);
    }
    InstallHandlers();
}

void ReadThread::InstallHandlers()
{
    Callback callback;
    std::string portName;
    {
        // Copies are taken under lock_ and the handlers set after its release. The port name is
        // captured by value, which is why SetPortName installs the handlers again.
        std::lock_guard<std::mutex> guard(lock_);
        callback = callback_;
        portName = portName_;
    }
    if (!callback) {
        outbox_.SetHandlers(nullptr, nullptr);
        return;
    }
    outbox_.SetHandlers([callback](Pending& p) { callback(p.code, p.event); },
                        [callback, portName](std::uint64_t dropped) {
                            if (dropped == 0)
                                return;
                            SentenceEvent event;
                            event.portName = portName;
                            event.text = std::to_string(dropped);
                            callback(NMEA_OVERFLOW, event);
                        });
}

bool ReadThread::AddEventCode(int code)
{
    std::lock_guard<std::mutex> guard(lock_);
    if (std::find(codes_.begin(), codes_.end(), code) == codes_.end())
        codes_.push_back(code);
    return true;
}

void ReadThread::SetPortName(const std::string& name)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        portName_ = name.substr(0, 255);
    }
    InstallHandlers();
}

std::string ReadThread::PortName() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return portName_;
}

void ReadThread::SetSilenceTimeout(int ms)
{
    // With 0 the silence branch in Execute would be taken on every pass and the port never read.
    // Wake makes a running poll take up the new limit.
    silenceMs_ = std::max(1, ms);
    Wake();
}

bool ReadThread::Subscribed(int code) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

void ReadThread::Stop()
{
    // Set before Wake: a reader woken earlier would find it false and go back to waiting.
    stop_ = true;
    outbox_.Stop();
    {
        std::lock_guard<std::mutex> guard(lock_);
        codes_.clear();
    }
    Wake();
    // A thread cannot join itself, so a call from the reader thread leaves the join to a later
    // call.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void ReadThread::Wake()
{
    if (wakeFd_ < 0)
        return;
    // An eventfd keeps its count until it is read, so a wake sent before the reader polls is not
    // lost, and several become one.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
}

bool ReadThread::WaitForWake(int timeoutMs)
{
    pollfd p{wakeFd_, POLLIN, 0};
    const int r = poll(&p, 1, std::max(0, timeoutMs));
    if (r > 0 && (p.revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
        return true;
    }
    return false;
}

bool ReadThread::Notify(int code, const SentenceEvent& event)
{
    if (stop_ || !Subscribed(code))
        return false;
    // Pushed without lock_, which Subscribed has already released. A true result means queued; a
    // dropped event is counted here.
    const auto pushed = outbox_.Push({code, event});
    std::lock_guard<std::mutex> counts(lock_);
    if (pushed.outcome == UiBatchQueue<Pending>::Outcome::Dropped)
        ++counts_.queueFull;
    counts_.maxQueued = std::max<std::uint64_t>(counts_.maxQueued, pushed.queued);
    return pushed.outcome == UiBatchQueue<Pending>::Outcome::Queued;
}

bool ReadThread::GetLatestSentences(std::string& out)
{
    std::string fresh = LatestSentence.Joined();
    std::lock_guard<std::mutex> guard(lock_);
    // out gets the text joined at the previous call; the fresh one is kept for the next.
    out = joined_;
    joined_ = std::move(fresh);
    return true;
}

bool ReadThread::GetRawHistory(std::string& out) const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!ringFull_) {
        out.assign(ring_.data(), ringPos_);
    } else {
        // In a full ring ringPos_ is the next place to write and so the oldest byte: with a
        // capacity of 8 and position 3, bytes 3 to 7 come first, then 0 to 2.
        out.assign(ring_.data() + ringPos_, kLineCapacity - ringPos_);
        out.append(ring_.data(), ringPos_);
    }
    return true;
}

bool ReadThread::QueueOutput(const std::string& text)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        // One text at a time: a caller is refused until the whole text before it has left the
        // slot.
        if (!output_.empty())
            return false;
        output_ = text;
    }
    Wake();
    return true;
}

bool ReadThread::GetPendingOutput(std::string& out) const
{
    std::lock_guard<std::mutex> guard(lock_);
    out = output_;
    return !out.empty();
}

ReadThreadCounts ReadThread::Counts() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return counts_;
}

void ReadThread::Execute()
{
    if (fd_ < 0) {
        WriteLog("SERIAL - Essa porta não pode ser usada!");
        PostErrorMessage("Essa porta não pode ser usada!");
        return;
    }
    if (wakeFd_ < 0) {
        WriteLog("SERIAL - Erro não esperado na interface serial!");
        PostErrorMessage("Erro não esperado na interface serial!");
        return;
    }
    std::int64_t lastByte = MonotonicMs();
    bool failing = false;         // the port hung up or failed: wait before reading again
    char buffer[4096];
    while (!stop_) {
        if (sleepMs_ > 0 && WaitForWake(sleepMs_))
            continue;
        WriteOutput();
        const int silence = silenceMs_;
        const std::int64_t elapsed = MonotonicMs() - lastByte;
        if (elapsed >= silence) {
            SilenceStep();
            // Restarting the count spaces the time-outs: with 5000 ms of silence the steps come at
            // about 5000 and 10000, not on each pass.
            lastByte = MonotonicMs();
            continue;
        }
        const int timeout = static_cast<int>(silence - elapsed);
        // A port that hung up makes poll return at once, so without this pause the loop would
        // spin. The wait ends in time for a due silence step.
        if (failing) {
            if (!WaitForWake(std::min(timeout, kErrorRetryMs)))
                failing = false;
            continue;
        }
        // the rest of a text the port did not take goes out when it has room
        const short events = static_cast<short>(POLLIN | (OutputWaits() ? POLLOUT : 0));
        // POLLOUT is requested only with text waiting, since a writable port would otherwise end
        // the poll at once.
        pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
        const int r = poll(fds, 2, timeout);
        if (r <= 0)
            continue;  // time-out (silence is handled above) or a signal
        if (fds[1].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
            continue;
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            lastByte = MonotonicMs();
            failureReported_ = false;
            ProcessBytes(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // No byte although the port was ready: it hung up (an unplugged
        // adapter, a pseudo-terminal whose other side closed) or failed.
        tcflush(fd_, TCIOFLUSH);
        failing = true;
        ReportFailure();
    }
}

void ReadThread::ReportFailure()
{
    // told once: the owner closes the port and opens the device again
    if (failureReported_)
        return;
    // Set even if Notify delivers nothing, so a failure without a subscriber is not repeated
    // either.
    failureReported_ = true;
    SentenceEvent event;
    event.portName = PortName();
    Notify(NMEA_ERROR, event);
}

void ReadThread::LogCounts() const
{
    const ReadThreadCounts c = Counts();
    WriteLog("%s: %llu sentenças à janela, fila máxima %llu, %llu descartadas (fila cheia %llu, "
             "checksum %llu, sem CR LF %llu, não sentença %llu, longas %llu)",
             PortName().c_str(), static_cast<unsigned long long>(c.events),
             static_cast<unsigned long long>(c.maxQueued), static_cast<unsigned long long>(c.Dropped()),
             static_cast<unsigned long long>(c.queueFull), static_cast<unsigned long long>(c.badChecksum),
             static_cast<unsigned long long>(c.noCrLf), static_cast<unsigned long long>(c.notSentence),
             static_cast<unsigned long long>(c.tooLong));
}

void ReadThread::SilenceStep()
{
    // Logs only if more sentences were counted since the last log, so a long silence gives one
    // entry.
    if (const std::uint64_t events = Counts().events; events != loggedEvents_) {
        loggedEvents_ = events;
        LogCounts();
    }
    SentenceEvent event;
    event.portName = PortName();
    Notify(NMEA_TIMEOUT, event);
    // Half a line from before the silence must not be joined to the bytes that follow it.
    line_.clear();
    LatestSentence.ClearOnSilence();
}

void ReadThread::WriteOutput()
{
    // Writes what the port takes now and keeps the rest in the slot: nothing
    // is queued behind a text that is half out, so a sentence on the wire is
    // never followed by the start of another before its own end, and a
    // receiver that does not read holds up only this text, never the reading.
    std::string text;
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (output_.empty())
            return;
        text = output_;
    }
    std::size_t done = 0;
    bool failed = false;
    while (done < text.size()) {
        const ssize_t n = write(fd_, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        failed = n < 0 && errno != EAGAIN;  // the port failed: the text goes with it
        break;
    }
    {
        // The slot still holds the copied text, because QueueOutput refuses a new one until it is
        // empty, so done counts from its start: 50 of 80 bytes written leave 30.
        std::lock_guard<std::mutex> guard(lock_);
        if (failed)
            output_.clear();
        else
            output_.erase(0, done);
    }
    if (failed)
        ReportFailure();
}

bool ReadThread::OutputWaits() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return !output_.empty();
}

void ReadThread::ProcessBytes(const char* data, std::size_t size)
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (std::size_t i = 0; i < size; ++i) {
            ring_[ringPos_] = data[i];
            if (++ringPos_ == kLineCapacity) {
                ringPos_ = 0;
                ringFull_ = true;
            }
        }
    }
    for (std::size_t i = 0; i < size && !stop_; ++i) {
        // line_ outlives the call, so a sentence split over two reads is put together here.
        line_.push_back(data[i]);
        if (data[i] == '\n') {
            HandleLine();
            line_.clear();
        } else if (line_.size() >= kLineCapacity - 2) {
            // a line that never ends is dropped once it fills the buffer
            std::lock_guard<std::mutex> guard(lock_);
            ++counts_.tooLong;
            line_.clear();
        }
    }
}

LineRecognition ReadThread::EventOfLine(const std::string& line, SentenceEvent& event)
{
    const LineRecognition r = RecogniseLine(line);
    if (r.verdict != LineVerdict::Sentence)
        return r;
    event.kind = r.kind;
    event.text.assign(line, r.textStart);
    // a recognised line ends in CR LF
    const std::size_t start = line.find_first_of("$!");
    // Drops the CR LF that event.text keeps, and whatever stands before the start sign: 17
    // characters with the sign at 2 give 17 - 2 - 2 = 13.
    event.received.assign(line, start, line.size() - 2 - start);
    return r;
}

void ReadThread::HandleLine()
{
    SentenceEvent event;
    const LineRecognition r = EventOfLine(line_, event);
    if (r.verdict != LineVerdict::Sentence) {
        std::lock_guard<std::mutex> guard(lock_);
        switch (r.verdict) {
        case LineVerdict::BadChecksum: ++counts_.badChecksum; break;
        case LineVerdict::NoCrLf: ++counts_.noCrLf; break;
        case LineVerdict::TooLong: ++counts_.tooLong; break;
        default: ++counts_.notSentence; break;
        }
        return;
    }
    event.portName = PortName();
    // Stored before the subscription check, so the table stays current even with no listener.
    LatestSentence.Store(r.kind, event.text);
    if (stop_ || !Subscribed(NMEA_DATA)) {
        std::lock_guard<std::mutex> guard(lock_);
        ++counts_.undelivered;
        return;
    }
    // events counts queued sentences; one dropped by a full queue is counted in Notify. lock_ is
    // taken afterwards because Notify locks it itself.
    if (Notify(NMEA_DATA, event)) {
        std::lock_guard<std::mutex> guard(lock_);
        ++counts_.events;
    }
}
