#pragma once
// Frame times for finding slow paints: when the environment variable
// VELMORA_FRAME_LOG names a file, every paint of a chart window appends one
// line "<kind> <microseconds>" to it (kind "paint" for a frame drawn by the
// view, "drag" for the moved picture shown while the pointer drags it),
// followed by what caused the frame when the window knows it ("zoom",
// "render" for a new chart layer, "objects" for the objects over a kept one).
// scripts/frame-times prints their median and 95th percentile.
#include <QElapsedTimer>
#include <QString>

class FrameTimeLog {
public:
    // Logging to the file the environment names; off when it names none.
    FrameTimeLog();
    explicit FrameTimeLog(const QString& path);

    bool On() const { return !Path_.isEmpty(); }
    // Appends a line; false when off or the file cannot be written.
    bool Record(const char* kind, qint64 nanoseconds, const char* cause = nullptr) const;

    // Times one frame from construction to destruction.
    class Frame {
    public:
        Frame(const FrameTimeLog& log, const char* kind);
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;
        // What caused the frame, written after its time.
        void SetCause(const char* cause) { Cause_ = cause; }

    private:
        const FrameTimeLog& Log_;
        const char* Kind_;
        const char* Cause_ = nullptr;
        QElapsedTimer Timer_;
    };

private:
    QString Path_;
};
