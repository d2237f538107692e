/*
 * Turns stat results into comparable signatures and judges from the clock whether one is old
 * enough to rely on.
 */
#include "platform/FileSignature.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace {

constexpr qint64 kSettleNs = 3'000'000'000;

qint64 Ns(const timespec& t)
{
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileSignature SignatureOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, Ns(st.st_mtim), Ns(st.st_ctim)};
}

bool SignatureOfPath(const QString& path, FileSignature& signature)
{
    // stat follows links, so a link gives the signature of the file it points to.
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    signature = SignatureOf(st);
    return true;
}

bool SignatureSettled(const FileSignature& signature)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The later time counts, since a program can set mtime back but ctime still moves. A time in
    // the future counts as not settled.
    return Ns(now) - std::max(signature.mtimeNs, signature.ctimeNs) > kSettleNs;
}
