#pragma once
// One sharing connection's received text cut into whole sentences. A line
// ends at CR or LF; what follows the last end waits for the next arrival, so
// a sentence cut by the network is joined before it is used. A line is used
// only when it holds a sentence from its "$" or "!" with a matching checksum
// (when it has one), as on a serial line; the sentence is kept as received,
// from its "$" or "!", without the line end. A line that grows past kMaxLine
// is dropped whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ShareLineSplitter
{
public:
    static constexpr std::size_t kMaxLine = 1024;

    // The sentences completed by these bytes, in order, appended to out.
    void Append(std::string_view bytes, std::vector<std::string>& out);
    // Forgets a partial line (the connection was closed).
    void Reset();

    std::uint64_t Rejected() const { return rejected_; }
    std::size_t Pending() const { return pending_.size(); }

private:
    void Line(std::vector<std::string>& out);

    std::string pending_;
    bool dropping_ = false;  // inside an overlong line, until its end
    std::uint64_t rejected_ = 0;
};
