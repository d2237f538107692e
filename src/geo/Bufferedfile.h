#pragma once
// Sequential reader of chart headers, calibration files, shapefiles, tracks and
// the replay file: bytes, blocks, text lines and the logical header record of
// raster charts (a record continues on following lines that begin with four
// blanks; the pieces are joined with commas).
//
// The file is opened "without sharing": on Linux that is an advisory lock
// (flock) that every other opener through this class respects. Readers take a
// shared lock, so several readers of one chart never fail on each other; an
// opener that may write takes an exclusive one.
#include "platform/UserFiles.h"

#include <cstdint>

class BufferedFile {
public:
    // Access bits of OpenWithAccess.
    static constexpr int AccessRead = 1;
    static constexpr int AccessWrite = 2;
    // Longest file name accepted (the name buffer holds it and its terminator).
    static constexpr int MaxFileName = 511;
    // The look-ahead line keeps at most this many characters of a line.
    static constexpr int LookAheadSize = 255;

    explicit BufferedFile(int bufferSize);
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    // Opens for reading; when that fails and mustExist is false, creates the
    // file (read and write). False when there is no buffer, the name is empty
    // or longer than MaxFileName, or the open fails.
    // Only a regular file is opened, of at most maxBytes (FileBounds::kChart
    // unless set): a FIFO, a device or a file above the bound fails the open.
    bool Open(const char* fileName, bool mustExist);
    bool OpenWithAccess(const char* fileName, bool mustExist, int access);
    void SetMaxBytes(std::int64_t maxBytes) { maxBytes_ = maxBytes; }
    bool IsOpen() const { return handle_ >= 0; }
    // The file descriptor, -1 when closed.
    int Handle() const { return handle_; }
    void Close();
    void DiscardBuffer();
    // Absolute position from the start; discards the buffer.
    bool Seek(std::int64_t offset);

    bool ReadByte(unsigned char& out);
    // Up to count bytes; fewer only at the end of the file.
    int Read(void* out, int count);
    // One text line: LF ends it (not stored), CR is dropped anywhere, Ctrl-Z is
    // stored and ends it. The first capacity - 1 characters are kept and the
    // rest of the line is still consumed. Returns the bytes consumed, line end
    // included; 0 only at the end of the file.
    int ReadLine(char* text, int capacity);
    // As ReadLine, but returns as soon as maxChars characters are stored,
    // without reading further; text must hold maxChars + 1 bytes.
    int ReadLineMax(char* text, int maxChars);
    // One logical header record with its continuation lines joined by commas,
    // cut to capacity - 1 characters while still consuming the whole record.
    // 0 at the end of the file or at the Ctrl-Z line that ends a chart header.
    int ReadHeaderLine(char* text, int capacity);

    // The file name given to the last successful open.
    const char* FileName() const { return fileName_; }

private:
    bool Refill();
    int ReadLineInto(char* text, int capacity, int maxChars);

    unsigned char* buffer_ = nullptr;
    std::int32_t bufferSize_ = 0;
    std::int32_t readPos_ = 0;
    std::int32_t bytesInBuffer_ = 0;
    char lookAhead_[LookAheadSize] = {};
    char fileName_[MaxFileName + 1] = {};
    int handle_ = -1;
    std::int64_t maxBytes_ = FileBounds::kChart;
    bool lineStartsWithCtrlZ_ = false; // of the last line read
};
