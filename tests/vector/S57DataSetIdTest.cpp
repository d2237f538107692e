#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gdal.h>

#include "TestSupport.h"
#include "vector/S57DataSetId.h"
#include "vector/S57cell.h"

namespace {

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Id(const QByteArray& bytes, S57DataSetId& id)
{
    return ReadS57DataSetId(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                            static_cast<std::size_t>(bytes.size()), id);
}

// The file with text replaced inside the DSID field of its first data
// record, the record's length and its directory's lengths and positions
// moved to match (ISO 8211); empty when the file is not laid out so.
QByteArray WithDsidText(const QByteArray& file, const QByteArray& from, const QByteArray& to)
{
    const int descriptive = file.left(5).toInt();
    const QByteArray record = file.mid(descriptive, file.mid(descriptive, 5).toInt());
    const int area = record.mid(12, 5).toInt();
    const int sizeLength = record.mid(20, 1).toInt(), sizePosition = record.mid(21, 1).toInt();
    const int sizeTag = record.mid(23, 1).toInt();
    const int entry = sizeTag + sizeLength + sizePosition;
    const qsizetype at = record.indexOf(from, area);
    if (at < 0 || entry <= 0)
        return {};
    const int delta = static_cast<int>(to.size() - from.size());
    QByteArray out = record;
    out.replace(at, from.size(), to);
    const auto number = [](int value, int width) { return QByteArray::number(value).rightJustified(width, '0'); };
    out.replace(0, 5, number(static_cast<int>(out.size()), 5));
    for (int e = 24; e + entry < area && record[e] != '\x1e'; e += entry) {
        const int length = record.mid(e + sizeTag, sizeLength).toInt();
        const int position = record.mid(e + sizeTag + sizeLength, sizePosition).toInt();
        if (record.mid(e, sizeTag) == "DSID")
            out.replace(e + sizeTag, sizeLength, number(length + delta, sizeLength));
        else if (area + position > at)
            out.replace(e + sizeTag + sizeLength, sizePosition, number(position + delta, sizePosition));
    }
    return file.left(descriptive) + out + file.mid(descriptive + record.size());
}

} // namespace

// Edition and update number as the S-57 reader gives them (reference
// listing of AA400001; the NOAA cell's edition 9 and its updates 1-8).
TEST(S57DataSetId, EditionAndUpdateOfTheRealFiles)
{
    VELMORA_REQUIRE_DATA(aa, "s57/s58/AA400001/ENC_ROOT");
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    S57DataSetId id;
    ASSERT_TRUE(ReadS57DataSetId(QDir(aa).filePath("AA400001.000").toStdString(), id));
    EXPECT_EQ(id.Edition, "1");
    EXPECT_EQ(id.Update, "0");
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        S57DataSetId u;
        ASSERT_TRUE(ReadS57DataSetId(
            QDir(us).filePath(QStringLiteral("US1AK90M.%1").arg(n, 3, 10, QLatin1Char('0'))).toStdString(), u));
        EXPECT_EQ(u.Edition, "9");
        EXPECT_EQ(u.Update, std::to_string(n));
    }
    EXPECT_FALSE(ReadS57DataSetId(QDir(us).filePath("US000721.TXT").toStdString(), id));
    EXPECT_FALSE(ReadS57DataSetId(QDir(us).filePath("absent.000").toStdString(), id));
}

// A file cut anywhere before the end of its first data record has no
// identification; from there on it has.
TEST(S57DataSetId, CutFilesHaveNoIdentification)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    const QByteArray whole = Bytes(QDir(us).filePath("US1AK90M.001"));
    ASSERT_GT(whole.size(), 24);
    const int descriptive = whole.left(5).toInt();
    const int first = whole.mid(descriptive, 5).toInt();
    ASSERT_GT(descriptive, 24);
    ASSERT_GT(first, 24);
    S57DataSetId id;
    for (int cut = 0; cut < descriptive + first; ++cut)
        ASSERT_FALSE(Id(whole.left(cut), id)) << cut;
    EXPECT_TRUE(Id(whole.left(descriptive + first), id));
    // record lengths beyond the bytes, and letters for digits
    QByteArray longer = whole;
    longer.replace(descriptive, 5, "99999");
    EXPECT_FALSE(Id(longer.left(descriptive + first), id));
    QByteArray letters = whole;
    letters.replace(0, 5, "0x1f0");
    EXPECT_FALSE(Id(letters, id));
}

// Update numbers at the end of the integers: the one after the largest is
// no number of this world, and saying so overflows nothing.
TEST(S57DataSetId, UpdateNumbersAtTheEndOfTheIntegers)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray base = WithDsidText(Bytes(QDir(us).filePath("US1AK90M.000")), "US1AK90M.000\x1f" "9\x1f" "0\x1f",
                                         "US1AK90M.000\x1f" "9\x1f" "2147483647\x1f");
    ASSERT_FALSE(base.isEmpty());
    S57DataSetId id;
    ASSERT_TRUE(Id(base, id));
    EXPECT_EQ(id.Update, "2147483647");
    for (const auto& [name, bytes] : {std::pair{"US1AK90M.000", base},
                                      std::pair{"US1AK90M.001", Bytes(QDir(us).filePath("US1AK90M.001"))}}) {
        QFile f(temp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(S57UpdatesUnfit(temp.filePath("US1AK90M.000").toStdString(), 1), "update 1 numbered 1");
}

// Update sets that follow their base, and ones the reader would stop in:
// another edition, a number out of turn, a file that is no update. Those
// read the base alone.
TEST(S57DataSetId, UpdatesThatDoNotFollowTheBase)
{
    VELMORA_REQUIRE_DATA(us, "s57/noaa/ENC_ROOT/US1AK90M");
    // the program registers the drivers when the vector module loads
    GDALAllRegister();
    struct Case {
        const char* name;
        std::function<void(QByteArray& first, const QByteArray& second)> change;
        const char* unfit;
    };
    const Case cases[] = {
        {"whole", [](QByteArray&, const QByteArray&) {}, ""},
        {"edition",
         [](QByteArray& first, const QByteArray&) {
             first.replace(QByteArray("US1AK90M.001\x1f" "9\x1f"), QByteArray("US1AK90M.001\x1f" "8\x1f"));
         },
         "update 1 of edition 8, the cell's 9"},
        {"number", [](QByteArray& first, const QByteArray& second) { first = second; },
         "update 1 numbered 2"},
        {"no update", [](QByteArray& first, const QByteArray&) { first = QByteArray(4000, 'x'); },
         "update 1: no data set identification"},
    };
    const QByteArray one = Bytes(QDir(us).filePath("US1AK90M.001"));
    const QByteArray two = Bytes(QDir(us).filePath("US1AK90M.002"));
    ASSERT_FALSE(one.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QFile::copy(QDir(us).filePath("US1AK90M.000"), temp.filePath("US1AK90M.000")));
        QByteArray first = one;
        c.change(first, two);
        for (const auto& [name, bytes] : {std::pair{"US1AK90M.001", first}, std::pair{"US1AK90M.002", two}}) {
            QFile f(temp.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const std::string base = temp.filePath("US1AK90M.000").toStdString();
        EXPECT_EQ(S57UpdatesUnfit(base, 2), c.unfit);
        std::string error;
        std::vector<std::string> notes;
        const auto cell = S57Cell::Read(base, error, notes);
        ASSERT_TRUE(cell) << error;
        const bool fits = std::string(c.unfit).empty();
        EXPECT_EQ(cell->Header.UpdatesApplied, fits ? 2 : 0);
        EXPECT_EQ(cell->Header.Update, fits ? "2" : "0");
        ASSERT_EQ(notes.size(), fits ? 0u : 1u);
        if (!fits) {
            EXPECT_EQ(notes[0], "updates do not fit the base cell (" + std::string(c.unfit) + "): base only");
        }
    }
}
