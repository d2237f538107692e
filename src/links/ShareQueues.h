#pragma once
// The sharing window's queues, free of sockets: the sentences waiting to be
// sent to this installation's clients, the sentences received from other
// servers waiting for the dispatcher, and the memory of what was sent, so
// that two installations sharing with each other do not pass a sentence
// back and forth for ever.
//
// Both queues are bounded. A full queue refuses what comes and says so once
// until it has room again, rather than once per refused sentence.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// A log line for the sharing window (always an error here).
using ShareLogLine = std::function<void(const std::string& text)>;

class ShareSentenceQueue
{
public:
    // Sentences waiting, at most one more than this.
    static constexpr std::size_t kMaxWaiting = 5000;
    static constexpr std::size_t kMaxSentence = 255;

    ShareSentenceQueue(std::string fullText, ShareLogLine log)
        : fullText_(std::move(fullText)), log_(std::move(log))
    {
    }

    // Without a final CR LF. False when the queue is full or the text is
    // longer than kMaxSentence: a cut sentence would only be refused on its
    // checksum by whoever gets it.
    bool Add(std::string_view text);
    // The oldest sentence; the queue must not be empty.
    std::string TakeFirst();
    const std::string& First() const { return items_.front(); }
    std::size_t Size() const { return items_.size(); }
    const std::deque<std::string>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

private:
    std::deque<std::string> items_;
    std::string fullText_;
    ShareLogLine log_;
    bool overflowing_ = false;
};

// What this installation sent in the last kWindowMs.
class ShareEchoFilter
{
public:
    static constexpr std::int64_t kWindowMs = 10000;

    void NoteSent(const std::string& sentence, std::int64_t now);
    bool IsEcho(const std::string& sentence, std::int64_t now);
    std::size_t Remembered() const { return sent_.size(); }

private:
    void Forget(std::int64_t now);

    std::deque<std::pair<std::int64_t, std::string>> sent_;
    std::unordered_map<std::string, int> counts_;
};

// Gathers up to `count` sentences for one send, each followed by CR LF;
// more than kMaxBatch characters leave the rest for the next tick (said in
// the log). What leaves is remembered by the echo filter.
class ShareSender
{
public:
    static constexpr std::size_t kMaxBatch = 64512;
    static constexpr int kDefaultPerTick = 10;

    ShareSender(ShareSentenceQueue& queue, ShareEchoFilter& echo, ShareLogLine log)
        : queue_(queue), echo_(echo), log_(std::move(log))
    {
    }
    std::string Gather(int count, std::int64_t now);

private:
    ShareSentenceQueue& queue_;
    ShareEchoFilter& echo_;
    ShareLogLine log_;
};
