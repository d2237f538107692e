/*
 * Writes one block of bytes to a non-blocking descriptor by alternating short polls with partial
 * writes until all are out, the deadline passes, the stop flag is raised or the device fails.
 */
#include "links/SerialSentencePort.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

bool SerialSentencePort::Write(const QByteArray& bytes)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole block and partial writes do not extend it: 80 bytes get 10 *
    // 80 + 100 = 900 ms.
    const auto deadline = Clock::now() + std::chrono::milliseconds(10 * bytes.size() + 100);
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (handle_ < 0 || (stop_ && stop_->load()))
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        // short polls, so that a raised stop flag is seen soon
        pollfd p{handle_, POLLOUT, 0};
        const int ready = poll(&p, 1, static_cast<int>(left < 50 ? left : 50));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        if (p.revents & (POLLERR | POLLNVAL))
            return false;
        const ssize_t n = write(handle_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        // A full output buffer or an interrupting signal is no failure; the loop polls again.
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
    }
    return true;
}
