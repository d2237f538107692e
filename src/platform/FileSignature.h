#pragma once
// A file's identity, size and times: what a cache of something read from a
// file compares to know whether the file has changed since.
#include <QString>
#include <QtGlobal>

#include <sys/types.h>

struct stat;

struct FileSignature {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const FileSignature&) const = default;
};

FileSignature SignatureOf(const struct stat& st);
// The signature of the file at a path; false when it cannot be found.
bool SignatureOfPath(const QString& path, FileSignature& signature);
// File times have the resolution of a clock tick (or worse on some file
// systems), so a file changed again within that time may keep its size and
// times: only a file left alone for a few seconds shows every change in its
// signature.
bool SignatureSettled(const FileSignature& signature);
