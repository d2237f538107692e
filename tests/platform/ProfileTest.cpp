/*
 * Checks the INI functions, which carry the names of the Windows ones, on files written by hand,
 * by the functions themselves and by others in between. Section and key names match in any letter
 * case, text on disk is Windows-1252, and an edit must leave the lines it does not concern in
 * place. Put and Bytes go around the functions through QFile, so the tests see the bytes on disk
 * and can change a file without the functions knowing. The rest covers odd paths, things that are
 * not regular files, and several threads writing at once.
 */
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <thread>
#include <future>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Hand-written the way people and older versions wrote these files: a
// comment, blanks around names and values, repeated keys and sections,
// empty values, Windows-1252 accents, LF-only lines and no final line end.
const QByteArray kSample = "; configuracao\r\n"
                           "[Geral]\r\n"
                           "  Nome = Ba\xED" "a de Guanabara  \r\n"
                           "Velocidade=12\r\n"
                           "velocidade=99\r\n"
                           "Vazio=\r\n"
                           "Brancos=   \r\n"
                           "Unidade=\xB0\r\n"
                           "Negativo= -12x\r\n"
                           "Texto=abc\r\n"
                           "Grande=99999999999\r\n"
                           "\r\n"
                           "[ GERAL ]\r\n"
                           "Extra=1\r\n"
                           "[Cores]\n"
                           "Fundo = 255|000|128\n"
                           "Ultima=fim";

class ProfileTest : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Bytes(const QString& name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Truncates and rewrites the same file instead of replacing it, which the test of changes
    // behind its back relies on.
    void Put(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The default "<def>" occurs in no file here, so it tells a missing key from one that is there
    // but empty.
    QString Get(const QString& section, const QString& key, const QString& name = "orvo.ini",
                int size = 256) const
    {
        return GetPrivateProfileString(section, key, "<def>", size, Path(name));
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ProfileTest, ReadsHandWrittenFile)
{
    Put("orvo.ini", kSample);
    struct Case {
        const char* section;
        const char* key;
        int size;
        const char* expected;
    };
    // The size counts a closing NUL as the caller's buffer would: size 5 leaves 4 bytes, which
    // hold "Baía" because í is one byte in Windows-1252. Sizes 1 and 0 leave no room for text.
    // Blanks around names and values do not count, and a comment line is not a key.
    const Case cases[] = {
        {"geral", "NOME", 256, "Baía de Guanabara"},
        {"Geral", "Nome", 5, "Baía"},        // cut to size - 1 Windows-1252 bytes
        {"Geral", "Nome", 1, ""},
        {"Geral", "Nome", 0, ""},
        {"Geral", "Velocidade", 256, "12"},  // the first of repeated keys
        {"GERAL", "vazio", 256, ""},         // present but empty: not the default
        {"Geral", "Brancos", 256, ""},
        {"Geral", "Unidade", 256, "°"},
        {"Geral", "Falta", 256, "<def>"},
        {"Falta", "Nome", 256, "<def>"},
        {"Geral", "Extra", 256, "<def>"},    // only the first of repeated sections counts
        {"cores", "fundo", 256, "255|000|128"},
        {"Cores", "ULTIMA", 256, "fim"},     // no final line end
        {"Geral", "; configuracao", 256, "<def>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.section, c.key, "orvo.ini", c.size), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key << " size " << c.size;
    EXPECT_EQ(GetPrivateProfileString("Geral", "Nome", "d", 256, Path("missing.ini")), "d");

    // a garbled file's NULs end the value there, as in the caller's buffer
    static const char nuls[] = "[Geral]\r\nNulos=\0\0\0\0\r\nCorte=ab\0cd\r\n";
    // The explicit length keeps the NULs inside the text and drops only the one the compiler adds;
    // without it the array would end at the first NUL.
    Put("nulos.ini", QByteArray(nuls, sizeof nuls - 1));
    EXPECT_EQ(Get("Geral", "Nulos", "nulos.ini"), "");
    EXPECT_EQ(Get("Geral", "Corte", "nulos.ini"), "ab");
}

TEST_F(ProfileTest, ReadsIntegers)
{
    Put("orvo.ini", kSample);
    const QString file = Path("orvo.ini");
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Velocidade", 7, file), 12);
    // An empty value gives the default, like a missing key, while "abc" below gives 0.
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Vazio", 7, file), 7);
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Falta", 7, file), 7);
    // Reading stops at the first character that is not a digit: "255|000|128" gives 255 and "-12x"
    // gives -12.
    EXPECT_EQ(GetPrivateProfileInt("Cores", "Fundo", 7, file), 255);
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Negativo", 7, file), -12);
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Texto", 7, file), 0);
    // 99999999999 does not fit an int and is held at the largest one instead of wrapping round.
    EXPECT_EQ(GetPrivateProfileInt("Geral", "Grande", 7, file), INT_MAX);
}

TEST_F(ProfileTest, ListsSectionsAndKeys)
{
    Put("orvo.ini", kSample);
    // "[ GERAL ]" is the same section as "[Geral]", so it is not listed a second time.
    EXPECT_EQ(GetPrivateProfileSectionNames(Path("orvo.ini")), QStringList({"Geral", "Cores"}));
    EXPECT_EQ(GetPrivateProfileKeyNames("CORES", Path("orvo.ini")), QStringList({"Fundo", "Ultima"}));
    // The repeated velocidade is listed once, and Extra is absent because it stands in the second
    // Geral.
    EXPECT_EQ(GetPrivateProfileKeyNames("Geral", Path("orvo.ini")),
              QStringList({"Nome", "Velocidade", "Vazio", "Brancos", "Unidade", "Negativo", "Texto",
                           "Grande"}));
    EXPECT_TRUE(GetPrivateProfileSectionNames(Path("missing.ini")).isEmpty());
}

TEST_F(ProfileTest, WritesChangeOnlyTheirLines)
{
    Put("orvo.ini", kSample);
    const QString file = Path("orvo.ini");
    EXPECT_TRUE(WritePrivateProfileString("GERAL", "VELOCIDADE", "15", file)); // first of the two
    // Goes into the first Geral and disappears with it when that section is deleted below.
    EXPECT_TRUE(WritePrivateProfileString("geral", "Novo", "Ilha Grande, São Paulo", file));
    EXPECT_TRUE(WritePrivateProfileString("Cores", "Ultima", "", file));
    // A line break inside a value would start a new line in the file, so it is stored as a blank.
    EXPECT_TRUE(WritePrivateProfileString("Nova Secao", "Chave", "linha 1\nlinha 2", file));
    EXPECT_TRUE(DeletePrivateProfileKey("Geral", "vazio", file));
    // Takes the section's keys and the blank line that ended it. The comment above its header
    // stays, and "[ GERAL ]" is now the first section of that name.
    EXPECT_TRUE(DeletePrivateProfileSection("geral", file)); // the first one only
    EXPECT_TRUE(WritePrivateProfileString("Geral", "Nome", "Angra", file)); // the former second one
    // Removing a key or a section that is not there counts as success.
    EXPECT_TRUE(DeletePrivateProfileKey("Geral", "falta", file));
    EXPECT_TRUE(DeletePrivateProfileSection("Falta", file));
    // Lines that ended in a bare line feed now end in CRLF, and the last line has gained an end.
    // "Fundo = 255|000|128" keeps its blanks because no write touched that key. A new section is
    // set off by a blank line.
    EXPECT_EQ(Bytes("orvo.ini"), "; configuracao\r\n"
                                 "[ GERAL ]\r\n"
                                 "Extra=1\r\n"
                                 "Nome=Angra\r\n"
                                 "[Cores]\r\n"
                                 "Fundo = 255|000|128\r\n"
                                 "Ultima=\r\n"
                                 "\r\n"
                                 "[Nova Secao]\r\n"
                                 "Chave=linha 1 linha 2\r\n");
}

TEST_F(ProfileTest, NewKeyGoesBeforeTheBlankLinesOfItsSection)
{
    Put("w.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // Added after the blank line, z would still belong to [A] but would stand right against the
    // header of [B].
    EXPECT_TRUE(WritePrivateProfileString("a", "z", "3", Path("w.ini")));
    EXPECT_EQ(Bytes("w.ini"), "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileTest, CreatesFilesAndReadsBackWhatItWrote)
{
    const QString file = Path("novo.ini");
    const QString accented = QString::fromUtf8("Posição 12°30' – € ÿ");
    EXPECT_TRUE(WritePrivateProfileString("Geral", "Texto", accented, file));
    EXPECT_TRUE(WritePrivateProfileString("Geral", "Vazio", "", file));
    EXPECT_TRUE(WritePrivateProfileString("Outra", "N", "1", file));
    // Each accented letter and sign takes one byte, the euro sign being \x80. The first section of
    // a new file has no blank line before it, and later ones do.
    EXPECT_EQ(Bytes("novo.ini"), "[Geral]\r\nTexto=Posi\xE7\xE3o 12\xB0" "30' \x96 \x80 \xFF\r\nVazio=\r\n"
                                 "\r\n[Outra]\r\nN=1\r\n");
    EXPECT_EQ(GetPrivateProfileString("geral", "texto", "", 256, file), accented);
    EXPECT_EQ(GetPrivateProfileString("geral", "vazio", "d", 256, file), "");
    EXPECT_TRUE(FlushPrivateProfile(file));
    EXPECT_TRUE(FlushPrivateProfile());
    // nothing but the file is left beside it
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"novo.ini"}));

    // The missing folder is not created; the write fails.
    EXPECT_FALSE(WritePrivateProfileString("Geral", "X", "1", Path("no/folder.ini")));
    // None of these could be read back as a key: it would be blank, split at its first '=', or be
    // taken for a header, a comment or two lines.
    for (const char* key : {"", "  ", "a=b", "[x", ";x", "a\nb"})
        EXPECT_FALSE(WritePrivateProfileString("Geral", key, "1", file)) << key;
    // The ']' would close the header early and leave the section named "Ge".
    EXPECT_FALSE(WritePrivateProfileString("Ge]ral", "K", "1", file));
    // removing from a missing file neither fails nor creates it
    EXPECT_TRUE(DeletePrivateProfileKey("Geral", "X", Path("absent.ini")));
    EXPECT_FALSE(QFile::exists(Path("absent.ini")));
}

TEST_F(ProfileTest, FileChangedBehindItsBackReadsAnew)
{
    const QString file = Path("redov.ini");
    Put("redov.ini", "[S]\r\nK=1\r\n");
    EXPECT_EQ(Get("S", "K", "redov.ini"), "1");
    // A reader that remembered the file and compared only its size, time and identity could still
    // answer 1 here.
    Put("redov.ini", "[S]\r\nK=2\r\n"); // same size, same moment, same file
    EXPECT_EQ(Get("S", "K", "redov.ini"), "2");
    Put("redov.ini", "");               // emptied
    EXPECT_EQ(Get("S", "K", "redov.ini"), "<def>");
    Put("other.ini", "[S]\r\nK=3\r\n");
    // Once the file is gone the default comes back, not the value read before.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(Get("S", "K", "redov.ini"), "<def>");
    // The path is the same but the file behind it is another one.
    ASSERT_TRUE(QFile::rename(Path("other.ini"), file)); // replaced by another file
    EXPECT_EQ(Get("S", "K", "redov.ini"), "3");
    Put("orvo.ini", "[S]\r\nK=4\r\n");
    ASSERT_TRUE(CopyFile(Path("orvo.ini"), file));      // copied over through the file layer
    EXPECT_EQ(Get("S", "K", "redov.ini"), "4");
    // a write after a change behind its back keeps that change
    Put("redov.ini", "[S]\r\nK=5\r\nL=6\r\n");
    // The write must start from what is on disk now. Built on the contents read earlier, it would
    // bring back K=4 and lose L.
    EXPECT_TRUE(WritePrivateProfileString("S", "M", "7", file));
    EXPECT_EQ(Bytes("redov.ini"), "[S]\r\nK=5\r\nL=6\r\nM=7\r\n");
}

TEST_F(ProfileTest, PathsResolveWithoutRegardToCaseOrSeparator)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("Areas"));
    Put("Areas/Zona1.INI", "[Zone]\r\nName=Z1\r\n");
    const QString written = dir.path() + "\\AREAS\\zona1.ini";
    EXPECT_EQ(GetPrivateProfileString("zone", "name", "", 256, written), "Z1");
    EXPECT_TRUE(WritePrivateProfileString("Zone", "Color", "1", written));
    // The write went to the existing file; a second one named zona1.ini would show in this list.
    EXPECT_EQ(QDir(dir.filePath("Areas")).entryList(QDir::Files), QStringList({"Zona1.INI"}));
}

TEST_F(ProfileTest, AFolderOrAFifoInPlaceOfTheFileIsNeitherReadNorReplaced)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.ini"));
    EXPECT_EQ(Get("S", "K", "x.ini"), "<def>");
    // The folder must survive the failed write, as the next check shows.
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", Path("x.ini")));
    EXPECT_TRUE(QFileInfo(Path("x.ini")).isDir());

    // Nobody writes to the FIFO: opening it to read would wait for ever.
    const QByteArray fifo = QFile::encodeName(Path("A.wpt"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0644), 0);
    // Read on another thread with a time limit, so that a blocked open is reported as a failure
    // and does not hang the test run.
    auto read = std::async(std::launch::async, [&] { return Get("S", "K", "A.wpt"); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Opening the writing end releases a reader stuck in open. With O_NONBLOCK this call fails
        // at once if no reader is there, instead of waiting for one.
        const int unblock = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        ADD_FAILURE() << "reading a FIFO blocked";
        read.wait();
        ::close(unblock);
        return;
    }
    EXPECT_EQ(read.get(), "<def>");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", Path("A.wpt")));
    // A write that put a new file in place of the old one would have left a regular file here.
    struct stat st {};
    ASSERT_EQ(::stat(fifo.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Four threads add 25 keys each, every thread in a section of its own but all in one file. A write
// based on an outdated copy of the file would drop keys another thread had just added, and that
// section would count fewer than 25.
TEST_F(ProfileTest, ConcurrentWritersLoseNoKey)
{
    const QString file = Path("c.ini");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, file] {
            for (int i = 0; i < 25; ++i)
                WritePrivateProfileString(QString("T%1").arg(t), QString("k%1").arg(i), QString::number(i), file);
        });
    for (auto& th : threads)
        th.join();
    // Written as "T0" and asked for as "t0", since section names match in any letter case.
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(GetPrivateProfileKeyNames(QString("t%1").arg(t), file).size(), 25) << t;
}
