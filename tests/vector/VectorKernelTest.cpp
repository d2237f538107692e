/*
 * Checks how the S57 kernel is switched on from a profile setting, which data folder it takes, and
 * how its danger rule table is parsed. The load tests write a small profile into the temporary
 * folder, pass it to the loader, then compare the global active flag, the ready flag in Settings,
 * the log, the window's lines and the setting itself. These globals are shared, so a test that
 * loads more than once tears the fixture down and sets it up again between loads. The parsing test
 * works on a local table and needs no kernel.
 */
#include <QFile>

#include "VectorFixture.h"
#include "platform/Profile.h"

class KernelLoad : public VectorKernelFixture {
protected:
    QString Ini(const QString& body)
    {
        const QString path = temp.filePath("redov.ini");
        QFile f(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a QString.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body.toLatin1());
        f.close();
        // Every case writes the same path, so the profile code must drop what it may hold of the
        // previous body before the next read.
        ForgetProfileFile(path);
        return path;
    }
    QString Activate(const QString& ini)
    {
        return GetPrivateProfileString("S57", "ActivateOnOpening", "<none>", 255, ini);
    }
};

// The setting's first letter decides; anything but Y leaves the kernel
// unloaded and the setting as it was.
TEST_F(KernelLoad, ActivationSetting)
{
    // A folder named by the machine's own environment would win over the default that the active
    // cases expect in the window's lines.
    qunsetenv("LIB_7CS");
    const struct {
        const char* body;
        bool active;
        const char* logged;
    } cases[] = {
        {"[S57]\r\nActivateOnOpening=Y\r\n", true, "S"},
        {"[S57]\r\nActivateOnOpening=yes\r\n", true, "S"},
        {"[S57]\r\nActivateOnOpening=N\r\n", false, "N"},
        {"[S57]\r\nActivateOnOpening=x\r\n", false, "N"},
        {"[Other]\r\nA=1\r\n", false, "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const QString ini = Ini(c.body);
        const QString before = Activate(ini);
        RecordingWindow window;
        // Preset to the opposite of the expected value, so the check after the load passes only if
        // the load wrote the flag.
        Settings.VectorKernelReady = !c.active;
        S57KernelLoad(ini, &window);
        EXPECT_EQ(S57KernelActive, c.active);
        EXPECT_EQ(Settings.VectorKernelReady, c.active);
        EXPECT_EQ(Activate(ini), before);
        // The log takes S or N and not the setting's text: "yes" is logged as S, "x" and a missing
        // key as N, each on one line.
        EXPECT_EQ(LogLines(QStringLiteral("Ativar recursos vetoriais : ") + c.logged).size(), 1);
        if (c.active) {
            EXPECT_TRUE(window.Lines.contains("OK: GDAL S57 encontrada!"));
            EXPECT_TRUE(window.Lines.contains("Procs carregadas!"));
            EXPECT_TRUE(window.Lines.contains("Kernel setenv ===> c:\\usr\\local"));
            EXPECT_TRUE(S57Kernel.Dictionary);
            EXPECT_TRUE(S57Kernel.DangerRules);
        }
        // gtest resets the fixture only around the whole test, so each round does it by hand. The
        // SetUp of the last round is paired with gtest's own TearDown.
        TearDown();
        SetUp();
    }
}

// A reader missing, or one that cannot do what the charts need, is not used
// and the setting becomes "N" so that the next start does not try again.
TEST_F(KernelLoad, MissingModuleOrProcedureWritesTheSettingBack)
{
    qunsetenv("LIB_7CS");
    const struct {
        VectorKernel::Missing missing;
        const char* line;
        const char* logged;
    } cases[] = {
        {VectorKernel::Missing::Module, "ERRO: GDAL S57 não encontrada!", "DLL não encontrada : GDAL S57"},
        {VectorKernel::Missing::Procedure, "ERRO: Erro ao carregar procs 7Cs!", "Erro ao carregar procs 7Cs!"},
    };
    for (const auto& c : cases) {
        const QString ini = Ini("[S57]\r\nActivateOnOpening=Y\r\nLIB_7CS=\r\n");
        // Must stand before the load, which is where the missing part is met.
        S57Kernel.ForceMissing(c.missing);
        RecordingWindow window;
        Settings.VectorKernelReady = true;
        S57KernelLoad(ini, &window);
        EXPECT_FALSE(S57KernelActive);
        EXPECT_FALSE(Settings.VectorKernelReady);
        EXPECT_TRUE(window.Lines.contains(QString::fromUtf8(c.line))) << window.Lines.join('|').toStdString();
        EXPECT_EQ(LogLines(QString::fromUtf8(c.logged)).size(), 1) << Log().toStdString();
        // Makes the next read go to the file, so "N" is proved to be stored there.
        ForgetProfileFile(ini);
        EXPECT_EQ(Activate(ini), "N");
        EXPECT_FALSE(S57ReadCatalogue(temp.path().toUtf8().constData()));
        TearDown();
        SetUp();
    }
}

// The environment's folder wins and the setting's key is not read; an empty
// key falls back to the default folder.
TEST_F(KernelLoad, DataFolderRule)
{
    const QString ini = Ini("[S57]\r\nActivateOnOpening=Y\r\nLIB_7CS=\r\n");
    qunsetenv("LIB_7CS");
    S57KernelLoad(ini, nullptr);
    ASSERT_TRUE(S57KernelActive);
    EXPECT_EQ(LogLines("EcKernelSetEnv LIB_7CS=c:\\usr\\local").size(), 1);
    // The profile written above has to outlive this reset, since the second load reads the same
    // path.
    TearDown();
    SetUp();

    qputenv("LIB_7CS", temp.path().toUtf8());
    S57KernelLoad(ini, nullptr);
    // The environment belongs to the whole process. It is cleared before the checks because a
    // failing ASSERT would leave the test early and pass the folder on to later tests.
    qunsetenv("LIB_7CS");
    // Active and Dictionary are separate states: the kernel stays active although its dictionary
    // could not be read.
    EXPECT_TRUE(S57KernelActive);
    EXPECT_EQ(LogLines("GetEnv LIB_7CS " + temp.path()).size(), 1);
    EXPECT_TRUE(LogLines("EcKernelSetEnv").isEmpty());
    // that folder holds no dictionary: a box, and nothing is catalogued
    EXPECT_FALSE(S57Kernel.Dictionary);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "EcDictionaryReadModule() failed: error 1\n");
    EXPECT_FALSE(S57ReadCatalogue(temp.path().toUtf8().constData()));
}

// A folder with the dictionary but without danger rules: told once, and the
// guard zone finds nothing while depths still read.
TEST_F(VectorKernelFixture, DangerRulesMissingAreToldOnce)
{
    VELMORA_REQUIRE_DATA(cells, "s57/s58/AA500006");
    const QString gdal = S57Kernel.DictionaryFolder();
    // Only the three dictionary tables are copied. That is enough for Dictionary to become true,
    // while DangerRules stays false.
    for (const char* name : {"s57objectclasses.csv", "s57attributes.csv", "s57expectedinput.csv"})
        ASSERT_TRUE(QFile::copy(QDir(gdal).filePath(name), temp.filePath(name)));
    Start(temp.path());
    ASSERT_TRUE(S57Kernel.Dictionary);
    EXPECT_FALSE(S57Kernel.DangerRules);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions()[0].text.startsWith("Tabela de perigos não carregada"));
    EXPECT_EQ(LogLines("Tabela de perigos").size(), 1);
    ASSERT_TRUE(S57ReadCatalogue(cells.toUtf8().constData()));
    EXPECT_FALSE(S57CheckGuardZone(-32.49, 60.99, 270, 1, 10, 10, 40));
    double depth = 0;
    EXPECT_TRUE(S57DepthAt(-32.4942566, 60.9741665, -32.5, 60.96, -32.47, 61.0, 0, depth));
    // Still one box after a guard zone check and a depth read: using the kernel does not repeat
    // the message.
    EXPECT_EQ(messages.Questions().size(), 1);
}

// The rule table's own format: bad lines refuse the table.
TEST(S57DangerRules, Parsing)
{
    // The first text has five lines but gives 3 rules, as the note and the blank line do not
    // count. A text without any rule is refused like a malformed one.
    const struct {
        const char* text;
        bool ok;
        int rules;
    } cases[] = {
        {"LNDARE\nDEPARE DRVAL1 < depth\n# note\n\nBRIDGE VERCLR < height\n", true, 3},
        {"", false, 0},
        {"# only a note\n", false, 0},
        {"LAND\n", false, 0},
        {"DEPARE DRVAL1 > depth\n", false, 0},
        {"DEPARE COLOUR < depth\n", false, 0},
        {"DEPARE DRVAL1 < draught\n", false, 0},
        {"DEPARE DRVAL1 <\n", false, 0},
    };
    for (const auto& c : cases) {
        S57DangerRules rules;
        QString error;
        EXPECT_EQ(rules.Parse(c.text, error), c.ok) << c.text;
        EXPECT_EQ(static_cast<int>(rules.Rules().size()), c.rules) << c.text;
    }
    S57DangerRules rules;
    QString error;
    ASSERT_TRUE(rules.Parse("LNDARE\nOBSTRN VALSOU < depth\nBRIDGE VERCLR < height\n", error));
    // The same feature is reused below, with 10 as the depth and 20 as the height. The limits are
    // strict: 9.9 is a danger and 10 is not.
    S57Feature f;
    f.Class = "OBSTRN";
    EXPECT_FALSE(rules.IsDanger(f, 10, 20));   // no sounding: none
    f.Valsou = 9.9;
    EXPECT_TRUE(rules.IsDanger(f, 10, 20));
    f.Valsou = 10;
    EXPECT_FALSE(rules.IsDanger(f, 10, 20));
    f.Class = "BRIDGE";
    f.Verclr = 15;
    EXPECT_TRUE(rules.IsDanger(f, 10, 20));
    // A rule without a condition holds for its class whatever the feature's values are; SOUNDG has
    // no rule and is no danger.
    f.Class = "LNDARE";
    EXPECT_TRUE(rules.IsDanger(f, 10, 20));
    f.Class = "SOUNDG";
    EXPECT_FALSE(rules.IsDanger(f, 10, 20));
}
