/*
 * Holds waiting sentences and gathers them into batches for sending. Gather records each sentence
 * it takes in the echo filter, which the receiving side then asks about.
 */
#include "links/ShareQueues.h"

#include <algorithm>

bool ShareSentenceQueue::Add(std::string_view text)
{
    if (items_.size() > kMaxWaiting) {
        if (!overflowing_ && log_)
            log_(fullText_);
        overflowing_ = true;
        return false;
    }
    overflowing_ = false;
    if (text.size() > 2 && text.ends_with("\r\n"))
        text.remove_suffix(2);
    if (text.size() > kMaxSentence)
        return false;
    items_.emplace_back(text);
    return true;
}

std::string ShareSentenceQueue::TakeFirst()
{
    std::string first = std::move(items_.front());
    items_.pop_front();
    return first;
}

void ShareEchoFilter::Forget(std::int64_t now)
{
    // Entries are in time order, so only the front can have expired. The count covers repeats: a
    // sentence sent at 0 and 4000 is still an echo at 10001 and forgotten at 14001.
    while (!sent_.empty() && now - sent_.front().first > kWindowMs) {
        const auto it = counts_.find(sent_.front().second);
        if (it != counts_.end() && --it->second == 0)
            counts_.erase(it);
        sent_.pop_front();
    }
}

void ShareEchoFilter::NoteSent(const std::string& sentence, std::int64_t now)
{
    Forget(now);
    sent_.emplace_back(now, sentence);
    ++counts_[sentence];
}

bool ShareEchoFilter::IsEcho(const std::string& sentence, std::int64_t now)
{
    Forget(now);
    return counts_.count(sentence) > 0;
}

std::string ShareSender::Gather(int count, std::int64_t now)
{
    std::string batch;
    const std::size_t n = std::min(queue_.Size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& sentence = queue_.First();
        // The 2 is for the CR LF. An empty batch skips the test, so the first sentence always
        // leaves.
        if (!batch.empty() && batch.size() + sentence.size() + 2 > kMaxBatch) {
            if (log_)
                log_("Muitos dados para enviar!");
            break;
        }
        // Copied before TakeFirst, which moves the text out from under this reference.
        batch += sentence;
        batch += "\r\n";
        echo_.NoteSent(queue_.TakeFirst(), now);
    }
    return batch;
}
