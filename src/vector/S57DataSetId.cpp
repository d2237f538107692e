/*
 * Reads the edition and update number from the DSID field of an S-57 cell, an ISO 8211 file, and
 * checks a chain of update files against its base cell. The descriptive record gives the subfield
 * names and widths, and the first data record's DSID is then walked by them. S57UpdatesUnfit does
 * this for the base and each update and returns the first mismatch as text, or an empty string
 * when all fit. The string views point into the caller's buffer, which must outlive them.
 */
#include "vector/S57DataSetId.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/UserFiles.h"
#include <charconv>
#include <optional>
#include <string_view>
#include <strings.h>
#include <vector>

namespace {

constexpr char FieldEnd = 0x1E;
constexpr char UnitEnd = 0x1F;
constexpr std::size_t LeaderSize = 24;
// The descriptive record and the first data record of a cell lie well
// within this; the rest of the file is not read.
constexpr qint64 Prefix = 64 * 1024;

// Strict: "024" gives 24, while an empty text, a sign or a blank gives none.
std::optional<std::size_t> Digits(std::string_view s)
{
    if (s.empty())
        return std::nullopt;
    std::size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    return v;
}

// One record's fields by tag, each checked to lie inside the record.
struct Record {
    std::string_view whole;
    std::size_t length = 0;
    std::size_t fieldArea = 0;
    std::size_t sizeLength = 0, sizePosition = 0, sizeTag = 0;

    // Takes the record length, the start of the field area and the three widths of a directory
    // entry from the fixed places of the leader. Nothing is stored unless all of them hold, so
    // Field() can rely on LeaderSize < fieldArea <= length and on widths above zero.
    bool Read(std::string_view bytes)
    {
        if (bytes.size() < LeaderSize)
            return false;
        const auto len = Digits(bytes.substr(0, 5)), area = Digits(bytes.substr(12, 5));
        const auto sl = Digits(bytes.substr(20, 1)), sp = Digits(bytes.substr(21, 1)),
                   st = Digits(bytes.substr(23, 1));
        if (!len || !area || !sl || !sp || !st || *len < LeaderSize || *len > bytes.size()
            || *area <= LeaderSize || *area > *len || *sl == 0 || *sp == 0 || *st == 0)
            return false;
        whole = bytes.substr(0, *len);
        length = *len;
        fieldArea = *area;
        sizeLength = *sl;
        sizePosition = *sp;
        sizeTag = *st;
        return true;
    }

    // Walks the directory, whose entries are tag, length and position. With widths 4, 3 and 4 an
    // entry takes 11 bytes, so they start at 24, 35, 46 and so on. The first entry with the tag
    // decides; an unreadable entry before it ends the search with none.
    std::optional<std::string_view> Field(std::string_view tag) const
    {
        const std::size_t entry = sizeTag + sizeLength + sizePosition;
        for (std::size_t at = LeaderSize; at + entry < fieldArea && whole[at] != FieldEnd; at += entry) {
            const auto len = Digits(whole.substr(at + sizeTag, sizeLength));
            const auto pos = Digits(whole.substr(at + sizeTag + sizeLength, sizePosition));
            if (!len || !pos)
                return std::nullopt;
            if (whole.substr(at, sizeTag) != tag)
                continue;
            // Compared by subtraction so that nothing wraps. With length 100 and fieldArea 40, a
            // field at position 50 may hold at most 10 bytes.
            if (*pos > length - fieldArea || *len > length - fieldArea - *pos)
                return std::nullopt;
            return whole.substr(fieldArea + *pos, *len);
        }
        return std::nullopt;
    }
};

// Empty parts are kept and there is always at least one: "a,,b" gives three parts, an empty text
// gives one empty part.
std::vector<std::string_view> Split(std::string_view s, char by)
{
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = s.find(by, from);
        parts.push_back(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return parts;
        from = at + 1;
    }
}

// The widths of the subfields a format list gives, 0 for one ended by the
// unit terminator; empty when a format is not understood.
std::vector<std::size_t> Widths(std::string_view format)
{
    // "(A(4),2b12,R)" gives 4, 2, 2, 0: a repeat count writes its width that many times, and a
    // letter without a length gives 0. Nested groups such as "(3(A,I))" are not understood and
    // give an empty list.
    if (format.size() < 2 || format.front() != '(' || format.back() != ')')
        return {};
    std::vector<std::size_t> widths;
    for (std::string_view item : Split(format.substr(1, format.size() - 2), ',')) {
        std::size_t digits = 0;
        while (digits < item.size() && item[digits] >= '0' && item[digits] <= '9')
            ++digits;
        const std::size_t repeat = digits == 0 ? 1 : Digits(item.substr(0, digits)).value_or(0);
        item.remove_prefix(digits);
        // The limit keeps a damaged repeat count from growing the list without bound.
        if (item.empty() || repeat == 0 || repeat > 64)
            return {};
        std::size_t width = 0;
        if (item[0] == 'b') {
            if (item.size() != 3 || (item[1] != '1' && item[1] != '2') || item[2] < '1' || item[2] > '8')
                return {};
            // For a binary format the last digit is the width in bytes.
            width = static_cast<std::size_t>(item[2] - '0');
        } else if (std::string_view("AIRSC").find(item[0]) != std::string_view::npos) {
            if (item.size() > 1) {
                if (item.size() < 4 || item[1] != '(' || item.back() != ')')
                    return {};
                const auto n = Digits(item.substr(2, item.size() - 3));
                if (!n || *n == 0)
                    return {};
                width = *n;
            }
        } else {
            return {};
        }
        widths.insert(widths.end(), repeat, width);
    }
    return widths;
}

} // namespace

// Needs both EDTN and UPDN to return true. id is written as each is found, so after a false it may
// hold one new value and must not be used.
bool ReadS57DataSetId(const std::uint8_t* data, std::size_t size, S57DataSetId& id)
{
    if (data == nullptr)
        return false;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Record descriptive;
    if (!descriptive.Read(bytes) || bytes[6] != 'L')
        return false;
    // Bytes 10 and 11 of the leader give the length of the field controls that precede the name.
    // Read() has already made sure the leader is there.
    const auto controlLength = Digits(bytes.substr(10, 2));
    const auto description = descriptive.Field("DSID");
    if (!controlLength || !description || *controlLength > description->size())
        return false;
    // field controls, then name, subfield names and formats, each ended by
    // the unit terminator (the last by the field terminator)
    std::string_view rest = description->substr(*controlLength);
    if (!rest.empty() && rest.back() == FieldEnd)
        rest.remove_suffix(1);
    const std::vector<std::string_view> parts = Split(rest, UnitEnd);
    if (parts.size() < 3)
        return false;
    const std::vector<std::string_view> names = Split(parts[1], '!');
    const std::vector<std::size_t> widths = Widths(parts[2]);
    // Extra widths are harmless, but each name needs one, as the loop below indexes both lists
    // together.
    if (widths.size() < names.size())
        return false;

    Record first;
    // The data record starts where the descriptive one ends. Read() comes first because its
    // success proves that the byte at offset 6 exists.
    if (!first.Read(bytes.substr(descriptive.length)) || (bytes[descriptive.length + 6] != 'D'
                                                          && bytes[descriptive.length + 6] != 'R'))
        return false;
    const auto field = first.Field("DSID");
    if (!field)
        return false;
    bool edition = false, update = false;
    std::size_t at = 0;
    // Stops once both values are found, so damage in later subfields does not matter.
    for (std::size_t i = 0; i < names.size() && !(edition && update); ++i) {
        std::string_view value;
        if (widths[i] > 0) {
            // at never passes the field's size, so the subtraction cannot wrap: it grows by a
            // width checked here, or to just past a terminator that was found.
            if (widths[i] > field->size() - at)
                return false;
            value = field->substr(at, widths[i]);
            at += widths[i];
        } else {
            const std::size_t end = field->find(UnitEnd, at);
            if (end == std::string_view::npos)
                return false;
            value = field->substr(at, end - at);
            at = end + 1;
        }
        if (names[i] == "EDTN") {
            id.Edition = std::string(value);
            edition = true;
        } else if (names[i] == "UPDN") {
            id.Update = std::string(value);
            update = true;
        }
    }
    return edition && update;
}

// Passes on only the first Prefix bytes. A record reaching beyond them fails the length test in
// Read(), so the answer is false and not a partial reading.
bool ReadS57DataSetId(const std::string& path, S57DataSetId& id)
{
    QFile file;
    if (OpenUserFile(QString::fromStdString(path), FileBounds::kChart, file) != FileCheck::Ok)
        return false;
    const QByteArray bytes = file.read(Prefix);
    return ReadS57DataSetId(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()), id);
}

namespace {

// An update number as the S-57 reader reads it (blanks before the digits
// allowed); none for a text that is no number or too large for any cell.
std::optional<long long> UpdateNumber(const std::string& text)
{
    std::size_t from = 0;
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data() + from, end, value);
    // from_chars accepts a minus sign, hence the test for negative values. It stops at the first
    // character that is no digit, so "12 " still reads as 12.
    if (result.ec != std::errc() || value < 0 || value > 999999999)
        return std::nullopt;
    return value;
}

} // namespace

// The S-57 reader takes an update when its edition is the one before (or 0,
// a cancellation) and its number the one after; anything else makes it stop
// part way.
std::string S57UpdatesUnfit(const std::string& basePath, int count)
{
    // Each update is compared with the file just before it, not with the base, so edition and
    // number move along with the loop. With a count of 0 only the base cell has to be readable.
    S57DataSetId base;
    if (!ReadS57DataSetId(basePath, base))
        return "no data set identification in the base cell";
    const QFileInfo info(QString::fromStdString(basePath));
    std::string edition = base.Edition, number = base.Update;
    for (int n = 1; n <= count; ++n) {
        // Only the last suffix is replaced and the number is padded to three digits: for n = 12,
        // "CELL.000" leads to "CELL.012" in the same folder.
        const std::string path =
            info.dir().filePath(info.completeBaseName() + QStringLiteral(".%1").arg(n, 3, 10, QLatin1Char('0')))
                .toStdString();
        const std::string which = "update " + std::to_string(n);
        S57DataSetId update;
        if (!ReadS57DataSetId(path, update))
            return which + ": no data set identification";
        // An empty edition before it skips the test. Edition "0" is accepted after any other, but
        // then becomes the one to match, so the next update must be "0" too.
        if (!edition.empty() && update.Edition != "0"
            && strcasecmp(update.Edition.c_str(), edition.c_str()) != 0)
            return which + " of edition " + update.Edition + ", the cell's " + edition;
        edition = update.Edition;
        if (!number.empty()) {
            // Compared as numbers, so "9" followed by "010" fits. The test is skipped when the
            // previous number is empty.
            const auto before = UpdateNumber(number), after = UpdateNumber(update.Update);
            if (!before || !after || *before + 1 != *after)
                return which + " numbered " + update.Update;
        }
        number = update.Update;
    }
    return {};
}
