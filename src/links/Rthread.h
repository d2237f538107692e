#pragma once
// The read thread of one open input port: it reads the port, assembles lines,
// recognises each sentence by its address, keeps the latest sentence of each
// kind, and queues every event for the user-interface thread, which takes
// the queue a few times a second and runs the owner's callback on each event
// in the order they came. The reader never waits for the window; a queue
// that is full drops what comes and counts it. It also writes the one text
// queued for output and reports silence and read errors.
#include "links/Sentence.h"
#include "platform/UiBatchQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Sentences a port dropped, the queue to the window being full; the event's
// text is how many since the last report.
constexpr int NMEA_OVERFLOW = 30003;

// The latest sentence of each recognised kind, shared by every read thread
// of the program (a second port overwrites the first port's sentence of the
// same kind). Each slot holds the text from the formatter to its CR LF.
class LatestSentenceTable
{
public:
    void Store(int kind, const std::string& text);
    void Clear();
    // Empties the slots of the kinds a silent port no longer vouches for
    // (all but TTM, TLL and PFEC).
    void ClearOnSilence();
    // The slots of RMC, GGA, VTG, GLL, VDM, VDO, DPT, DBT, WPL, RTE, HDM and
    // HDT joined in that order, at most 1023 characters (a slot that would
    // not fit whole is left out).
    std::string Joined() const;
    std::string Get(int kind) const;

private:
    static constexpr int kKinds = 20;
    mutable std::mutex lock_;
    std::array<std::string, kKinds> slots_;
};

extern LatestSentenceTable LatestSentence;

// Counts of what the thread made of the lines it completed.
struct ReadThreadCounts
{
    std::uint64_t events = 0;         // NMEA_DATA events handed over
    std::uint64_t badChecksum = 0;
    std::uint64_t noCrLf = 0;
    std::uint64_t notSentence = 0;
    std::uint64_t tooLong = 0;        // over-long sentences and lines
    std::uint64_t undelivered = 0;    // recognised but not handed over (no subscription, stopping)
    std::uint64_t queueFull = 0;      // recognised but dropped: the queue to the window was full
    std::uint64_t maxQueued = 0;      // the most events waiting for the window at once
    std::uint64_t Dropped() const { return badChecksum + noCrLf + notSentence + tooLong + undelivered + queueFull; }
};

class ReadThread
{
public:
    // The owner's callback, run on the user-interface thread. For NMEA_DATA
    // the event carries the sentence; for NMEA_TIMEOUT and NMEA_ERROR only
    // its port name is set. The event is valid during the call only.
    using Callback = std::function<int(int code, const SentenceEvent& event)>;

    static constexpr std::size_t kLineCapacity = 1024;
    static constexpr int kDefaultSilenceMs = 10000;
    static constexpr int kErrorRetryMs = 1000;
    // The window takes the queue this often at most.
    static constexpr int kBatchIntervalMs = 200;
    // Events the queue holds before it drops: some seconds of the busiest
    // AIS channel.
    static constexpr std::size_t kQueueBound = 30000;
    // How long a reader with a full queue waits for the window before it
    // drops.
    static constexpr int kFullWaitMs = 1000;

    // Starts reading fd (a non-blocking descriptor the caller keeps open
    // until Stop has returned). sleepMs pauses before every read.
    explicit ReadThread(int fd, int sleepMs = 0);
    // Stops and joins the thread.
    ~ReadThread();
    ReadThread(const ReadThread&) = delete;
    ReadThread& operator=(const ReadThread&) = delete;

    void SetCallback(Callback callback);
    bool AddEventCode(int code);
    void SetPortName(const std::string& name);
    std::string PortName() const;
    // The silence interval (10 s unless a test shortens it).
    void SetSilenceTimeout(int ms);

    // Requests the end, wakes the thread and joins it; events still queued
    // are not delivered. Safe to call from inside the callback and more than
    // once.
    void Stop();

    // Queues one event for the user-interface thread; false when stopping,
    // the code is not subscribed or the queue stays full (then counted).
    bool Notify(int code, const SentenceEvent& event);

    // The joined latest sentences built by the previous call (empty at the
    // first); then builds the joined text anew.
    bool GetLatestSentences(std::string& out);
    // The last bytes received, oldest first (at most kLineCapacity).
    bool GetRawHistory(std::string& out) const;

    // The output slot: one text for the thread to write. QueueOutput fills
    // only an empty slot (false when it was busy); the caller has checked
    // the text.
    bool QueueOutput(const std::string& text);
    bool GetPendingOutput(std::string& out) const;

    ReadThreadCounts Counts() const;
    // Writes the counts to the program log: what the port gave and what was
    // lost on the way (at close, and when the port falls silent after bytes).
    void LogCounts() const;

    // What a completed line (ending in LF) gives: its recognition, and when
    // it is a sentence, the event the thread queues (port name aside).
    static LineRecognition EventOfLine(const std::string& line, SentenceEvent& event);

private:
    void Execute();
    void ProcessBytes(const char* data, std::size_t size);
    void HandleLine();
    void SilenceStep();
    void WriteOutput();
    // The port hung up or a read or write failed: NMEA_ERROR, once until
    // bytes come again.
    void ReportFailure();
    bool OutputWaits() const;
    bool WaitForWake(int timeoutMs);
    void Wake();
    bool Subscribed(int code) const;

    int fd_;
    int wakeFd_ = -1;
    int sleepMs_;
    std::atomic<int> silenceMs_{kDefaultSilenceMs};
    std::atomic<bool> stop_{false};

    // Gives the queue the owner's callback and the port name, which the
    // drain on the user-interface thread holds copies of.
    void InstallHandlers();

    mutable std::mutex lock_;  // codes, port name, output slot, ring, counts
    std::vector<int> codes_;
    std::string portName_;
    std::string output_;
    std::array<char, kLineCapacity> ring_{};
    std::size_t ringPos_ = 0;
    bool ringFull_ = false;
    ReadThreadCounts counts_;
    std::string joined_;
    std::uint64_t loggedEvents_ = 0;  // reader thread only: events at the last silence report
    bool failureReported_ = false;    // reader thread only

    struct Pending {
        int code;
        SentenceEvent event;
    };
    UiBatchQueue<Pending> outbox_;
    Callback callback_;  // under lock_

    std::string line_;  // reader thread only
    std::thread thread_;
};
