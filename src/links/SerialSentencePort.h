#pragma once
// Sentences written to an open serial device (non-blocking descriptor). A
// write may take 10 ms per byte plus 100 ms, which leaves room for 4800 baud;
// a device that takes the bytes no faster than that, or a raised stop flag,
// makes the write short.
#include "links/SentenceUpload.h"

#include <atomic>

class SerialSentencePort : public SentencePort
{
public:
    explicit SerialSentencePort(int handle, const std::atomic<bool>* stop = nullptr)
        : handle_(handle), stop_(stop)
    {
    }
    bool Write(const QByteArray& bytes) override;

private:
    int handle_;
    const std::atomic<bool>* stop_;
};
