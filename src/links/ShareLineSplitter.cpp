/*
 * Joins arriving bytes into lines and passes on those that hold a valid sentence; pending_ and
 * dropping_ carry an unfinished line from one Append to the next.
 */
#include "links/ShareLineSplitter.h"

#include "links/Sentence.h"

void ShareLineSplitter::Append(std::string_view bytes, std::vector<std::string>& out)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view part = bytes.substr(0, end);
        if (!dropping_) {
            if (pending_.size() + part.size() > kMaxLine) {
                pending_.clear();
                dropping_ = true;
                ++rejected_;
            } else {
                pending_.append(part);
            }
        }
        if (end == std::string_view::npos)
            return;
        bytes.remove_prefix(end + 1);
        // The end of an overlong line only ends the dropping; its tail is not read as a line.
        if (dropping_)
            dropping_ = false;
        else
            Line(out);
        pending_.clear();
    }
}

void ShareLineSplitter::Reset()
{
    pending_.clear();
    dropping_ = false;
}

void ShareLineSplitter::Line(std::vector<std::string>& out)
{
    if (pending_.empty())
        return;  // the LF of a CR LF, or a blank line
    // pending_ never holds the line end, so one is added for the recogniser.
    const LineRecognition r = RecogniseLine(pending_ + "\r\n");
    if (r.verdict != LineVerdict::Sentence) {
        ++rejected_;
        return;
    }
    out.push_back(pending_.substr(pending_.find_first_of("$!")));
}
