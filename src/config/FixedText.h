#pragma once
// A text of bounded length, as the settings record keeps its texts.
//
// The bound counts characters as the files on disk count them: one
// Windows-1252 byte per character (a character that code page cannot hold is
// written as one substitute byte, so it counts one as well). Inside the
// program the text is UTF-8, so the buffer holds up to four bytes per
// character; a longer text is cut at a character boundary, never inside a
// UTF-8 sequence. A zero-filled FixedText is the empty text.
#include <QString>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

// utf8 up to its first NUL, cut at a character boundary to maxChars
// characters as Windows-1252 counts them.
std::string BoundedUtf8(std::string_view utf8, std::size_t maxChars);

// Untyped access to one FixedText, for code that walks the settings table.
class TextFieldRef
{
public:
    TextFieldRef(char* bytes, std::size_t bufferSize, std::size_t maxChars)
        : bytes_(bytes), bufferSize_(bufferSize), maxChars_(maxChars)
    {
    }

    // Stores utf8 cut to the field's bound; returns false when it was cut.
    bool assign(std::string_view utf8) const;
    std::string_view view() const { return std::string_view(bytes_); }
    // The bound in characters (the declared size less the terminator).
    std::size_t maxChars() const { return maxChars_; }

private:
    char* bytes_;
    std::size_t bufferSize_;
    std::size_t maxChars_;
};

// N is the declared size in Windows-1252 bytes with the terminator: a
// FixedText<20> holds at most 19 characters.
template <std::size_t N>
class FixedText
{
    static_assert(N >= 1, "a text needs room for its terminator");

public:
    static constexpr std::size_t Size = N;
    static constexpr std::size_t MaxChars = N - 1;

    FixedText() = default;
    explicit FixedText(std::string_view utf8) { assign(utf8); }

    FixedText& operator=(std::string_view utf8)
    {
        assign(utf8);
        return *this;
    }
    FixedText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    FixedText& operator=(const char* utf8)
    {
        assign(utf8);
        return *this;
    }

    // Stores utf8 cut to MaxChars characters; returns false when it was cut.
    bool assign(std::string_view utf8) { return ref().assign(utf8); }
    bool assign(const char* utf8) { return assign(std::string_view(utf8 ? utf8 : "")); }
    bool assign(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        return assign(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }

    const char* c_str() const { return bytes_; }
    std::string_view view() const { return std::string_view(bytes_); }
    QString toQString() const { return QString::fromUtf8(bytes_); }
    bool empty() const { return bytes_[0] == '\0'; }
    void clear() { std::memset(bytes_, 0, sizeof bytes_); }

    TextFieldRef ref() { return TextFieldRef(bytes_, sizeof bytes_, MaxChars); }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const FixedText& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }
    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const FixedText& text) { return out << text.view(); }

private:
    // Four UTF-8 bytes per character at most, and the terminator.
    char bytes_[4 * MaxChars + 1] = {};
};

// The same bounded text held on the heap, only as long as it is: for the
// texts of objects the program keeps by the hundred thousand (waypoints,
// marks), where FixedText's room for four bytes a character would cost a
// kilobyte a field whatever the text.
template <std::size_t N>
class BoundedText
{
    static_assert(N >= 1, "a text needs room for its terminator");

public:
    static constexpr std::size_t Size = N;
    static constexpr std::size_t MaxChars = N - 1;

    BoundedText() = default;
    explicit BoundedText(std::string_view utf8) { assign(utf8); }
    BoundedText(const BoundedText& other) { assign(other.view()); }
    BoundedText(BoundedText&&) noexcept = default;
    BoundedText& operator=(const BoundedText& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    BoundedText& operator=(BoundedText&&) noexcept = default;

    BoundedText& operator=(std::string_view utf8)
    {
        assign(utf8);
        return *this;
    }
    BoundedText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    BoundedText& operator=(const char* utf8)
    {
        assign(utf8);
        return *this;
    }

    // Stores utf8 cut to MaxChars characters; returns false when it was cut.
    bool assign(std::string_view utf8)
    {
        const std::string cut = BoundedUtf8(utf8, MaxChars);
        text_.reset();
        if (!cut.empty()) {
            text_ = std::make_unique<char[]>(cut.size() + 1);
            std::memcpy(text_.get(), cut.c_str(), cut.size() + 1);
        }
        return cut.size() == utf8.size();
    }
    bool assign(const char* utf8) { return assign(std::string_view(utf8 ? utf8 : "")); }
    bool assign(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        return assign(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    }

    const char* c_str() const { return text_ ? text_.get() : ""; }
    std::string_view view() const { return c_str(); }
    QString toQString() const { return QString::fromUtf8(c_str()); }
    bool empty() const { return !text_; }
    void clear() { text_.reset(); }

    friend bool operator==(const BoundedText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const BoundedText& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }
    friend bool operator==(const BoundedText& a, const BoundedText& b) { return a.view() == b.view(); }
    friend std::ostream& operator<<(std::ostream& out, const BoundedText& text) { return out << text.view(); }

private:
    // one pointer, null for the empty text (most objects leave most texts
    // empty); the text exactly as long as it is, terminated
    std::unique_ptr<char[]> text_;
};
