#pragma once
// Text on disk is Windows-1252; inside the program it is UTF-8 (QString or
// UTF-8 byte strings). Every byte value decodes to one character and encodes
// back to the same byte: the five bytes Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number.
// Characters Windows-1252 cannot hold are written as '?'.
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

QString FromCp1252(const char* data, qsizetype size);
QString FromCp1252(const QByteArray& bytes);
QByteArray ToCp1252(const QString& text);

// Number of bytes the text takes in Windows-1252 (one per character; a
// surrogate pair, written as one '?', counts one).
qsizetype Cp1252Length(const QString& text);
qsizetype Cp1252Length(std::string_view utf8);

// The longest start of the text that takes at most maxBytes bytes in
// Windows-1252; never splits a surrogate pair.
QString TruncateCp1252(const QString& text, qsizetype maxBytes);
// The same on UTF-8 text: never cuts inside a UTF-8 sequence.
std::string TruncateCp1252(std::string_view utf8, qsizetype maxBytes);

// The longest start of UTF-8 text that fits in maxBytes bytes of UTF-8,
// never cutting inside a sequence (for fixed char buffers holding UTF-8).
std::string_view TruncateUtf8(std::string_view utf8, qsizetype maxBytes);
