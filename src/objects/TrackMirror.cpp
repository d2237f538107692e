/*
 * Appends lines to files on a background thread, so a slow or hanging disk does not hold up the
 * caller. Append queues a path and a line and starts the worker if none is running; the worker
 * writes them in order. The mutex guards all shared state and is released while writing.
 */
#include "objects/TrackMirror.h"

#include "platform/FdWrite.h"
#include "platform/Files.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>

struct TrackMirror::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::pair<QString, QByteArray>> queue; // path, line
    // Set while a line is off the queue but not yet written; an empty queue alone does not mean
    // the work is done.
    bool busy = false;
    bool stopping = false;
    bool running = false;
};

namespace {

void AppendTo(const QString& path, const QByteArray& line)
{
    // found on disk here, not by the caller: a dead mount may hang any look at it
    const QByteArray name = QFile::encodeName(ResolvePath(path));
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A line whose file cannot be opened is dropped without a report.
    if (fd < 0)
        return;
    WriteFully(fd, line.constData(), line.size());
    ::close(fd);
}

} // namespace

TrackMirror::TrackMirror() : shared_(std::make_shared<Shared>()) {}

// Does not wait for the worker; call WaitIdle first if the lines must be written.
TrackMirror::~TrackMirror()
{
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
}

void TrackMirror::Append(const QString& path, const QByteArray& line)
{
    std::lock_guard lock(shared_->mutex);
    shared_->queue.emplace_back(path, line);
    if (!shared_->running) {
        shared_->running = true;
        // the worker holds the shared state, so it may outlive this object
        std::thread([shared = shared_] {
            std::unique_lock lock(shared->mutex);
            for (;;) {
                shared->wake.wait(lock, [&] { return !shared->queue.empty() || shared->stopping; });
                // Stopping ends the loop only once the queue is empty, so lines already queued are
                // still tried.
                if (shared->queue.empty())
                    break;
                auto [path, line] = std::move(shared->queue.front());
                shared->queue.pop_front();
                shared->busy = true;
                lock.unlock();
                AppendTo(path, line);
                lock.lock();
                shared->busy = false;
                if (shared->queue.empty())
                    shared->idle.notify_all();
            }
            shared->running = false;
            shared->idle.notify_all();
        }).detach();
    }
    shared_->wake.notify_one();
}

void TrackMirror::WaitIdle()
{
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [&] { return shared_->queue.empty() && !shared_->busy; });
}
