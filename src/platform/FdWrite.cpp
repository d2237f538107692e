/*
 * Repeats write() from where the last call stopped until the block is out or a call fails for
 * good.
 */
#include "platform/FdWrite.h"

#include <cerrno>
#include <unistd.h>

qint64 WriteFully(int fd, const char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // nothing taken: retrying would spin for ever
        done += n;
    }
    return done;
}
