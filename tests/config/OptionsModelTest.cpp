// The options model: filling, the handlers of the user's changes and their
// couplings, "Ok" and "Salvar padrão".
#include "SettingsFixture.h"

#include "config/EditMask.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>
#include <functional>

using C = OptionsControl;

namespace {

// Adds the steps shared by the model tests: load a file, fill the controls, then judge the model
// by the global Settings, the call log and the recorded messages. The chart view, links and shell
// are fakes here.
class OptionsFixture : public SettingsFixture
{
protected:
    // Loads both parts from a file of these keys and shows the dialog once.
    void Show(const QString& keys)
    {
        // The file is written before LoadBoth reads it, and filling comes after loading. Log and
        // messages are cleared last, so what a test finds there comes from its own actions.
        // Calling Show again in one test refills the controls and so replaces texts typed before.
        WriteFile(WorkingSettingsPath(), keys);
        LoadBoth();
        model->SetCanvas(&view);
        model->FillControls();
        log.Calls.clear();
        messages.Clear();
    }
    const ControlState& S(C c) const { return model->Control(c); }
    // Joins each message as "caption: text", for example "Erro: Esta porta não está disponível!",
    // so that one list comparison checks number, order, caption and wording.
    QStringList Messages() const
    {
        QStringList out;
        for (const auto& m : messages.Questions())
            out << m.caption + QStringLiteral(": ") + m.text;
        return out;
    }
};

} // namespace

TEST_F(OptionsFixture, ShowingFiveTimesChangesNothingAndCallsNothing)
{
    // Values away from the defaults, so a showing that wrote back a default or a rounded text
    // would change the record or the file.
    Show(QStringLiteral("[Units]\nCourse=M\nMagDecl=21.5 E\nDistance=KM\nDistancesDecPlaces=1\n"
                        "[Voice]\nSpeakInterval=30\nCourseDeviaSpeak=10\n"
                        "[GPS]\nSerialPort=COM12\nSerialSpeed=38400\n"
                        "[AutoPilot]\nSerialPort=COM4\nSerialSpeed=9600\n"
                        "[ExtItf]\nCOM2=9600\nEnabled=Y\nAppPath=/opt/app\n"
                        "[Defaults]\nWptRadius=0.05\nAlarmInterval=2\n[Vessel]\nMode=1\n"));
    const QString file = WorkingSettingsPath();
    // Saving once first brings the file into the form the program itself writes. The hand-written
    // keys would differ from any later save, even with equal settings.
    SaveSettings(Parties(), file);
    const QByteArray before = Bytes(file);
    const SettingsRecord record = Settings;
    log.Calls.clear();

    // Each round sets the view, fills the controls and takes the view away again, as one opening
    // and closing of the dialog does. Five rounds let a small drift add up.
    for (int i = 0; i < 5; ++i) {
        model->SetCanvas(&view);
        model->FillControls();
        model->SetCanvas(nullptr);
    }
    ExpectSameRecord(Settings, record);
    EXPECT_TRUE(log.Calls.isEmpty()) << log.Calls.join(", ").toStdString();
    EXPECT_EQ(vessel.Mode(), 1) << "a fixed ship stays fixed";
    // East is stored as negative: "21.5 E" in the file is -21.5 in both the record and the vessel,
    // while the field shows the letter.
    EXPECT_EQ(vessel.MagneticVariation(), -21.5);
    SaveSettings(Parties(), file);
    EXPECT_EQ(Bytes(file), before);

    // What the controls show, the record untouched by it.
    EXPECT_EQ(S(C::Edit1).Text, DisplayDecimalPoint(QStringLiteral("21.5° E")));
    EXPECT_TRUE(S(C::RadioButton6).Checked);
    EXPECT_EQ(Settings.MagneticDeclination, -21.5);
    EXPECT_EQ(S(C::Edit10).Text, "30 s");
    EXPECT_TRUE(S(C::courseSpeak).Checked);
    // The interval field is enabled because an interval other than 0 ticks courseSpeak.
    EXPECT_TRUE(S(C::Edit10).Enabled);
    EXPECT_EQ(S(C::Edit11).Text, "10 °");
    EXPECT_EQ(Settings.SpeakInterval, 30);
    EXPECT_EQ(S(C::ComboBox1).Text, "COM12");
    // The index counts from 0. A match by prefix would stop at COM1 and select the wrong port.
    EXPECT_EQ(OptionsModel::EqualItem(C::ComboBox1, S(C::ComboBox1).Text), 11) << "the equal item, not COM1";
    EXPECT_EQ(S(C::ComboBox3).Text, "38400");
    EXPECT_EQ(S(C::ComboBox4).Text, "9600");
    // An empty text selects the first speed instead of no item.
    EXPECT_EQ(OptionsModel::EqualItem(C::ComboBox3, QString()), 0);
    // 0.05 nautical miles times 1.852 is 0.0926 km, which one decimal shows as 0.1 km. Reading
    // that text back would give about 0.054, so the record must not be taken from a field that was
    // merely shown.
    EXPECT_EQ(S(C::Edit2).Text, DisplayDecimalPoint(QStringLiteral("0.1 km")));
    EXPECT_EQ(Settings.WptRadius, 0.05) << "shown rounded, kept exact";
    EXPECT_EQ(S(C::Edit32).Text, "2");
    // The keys are read from the saved file as well, because two equal files could both lack them.
    EXPECT_EQ(Key("GPS", "SerialSpeed", file), "38400");
    EXPECT_EQ(Key("AutoPilot", "SerialSpeed", file), "9600");
    EXPECT_EQ(Key("Units", "Course", file), "M");
    EXPECT_EQ(Key("Voice", "SpeakInterval", file), "30");
}

// Runs three units with 0 to 3 decimals, twelve combinations. In several of them the shown text is
// too coarse to give the value back: with no decimals, 0.05 M shows as "0 M" and 1 M in km shows
// as "2 km".
TEST_F(OptionsFixture, ShowingAndOkKeepDistancesWhateverUnitAndDecimals)
{
    for (const char* unit : {"M", "KM", "MT"})
        for (int decimals = 0; decimals <= 3; ++decimals) {
            SCOPED_TRACE(std::string(unit) + " " + std::to_string(decimals));
            // Settings is global, so the values of the previous combination are dropped before the
            // next file is loaded.
            ResetSettings(Settings);
            Show(QStringLiteral("[Units]\nDistance=%1\nDistancesDecPlaces=%2\n"
                                "[Defaults]\nWptRadius=0.05\nWptXTE=0.05\nMinPMA=1\n")
                     .arg(QLatin1String(unit))
                     .arg(decimals));
            // The second round shows and confirms what the first one left, so an error that needs
            // two passes is caught too.
            for (int i = 0; i < 2; ++i) {
                model->FillControls();
                model->Ok();
            }
            EXPECT_EQ(Settings.WptRadius, 0.05);
            EXPECT_EQ(Settings.WptXTE, 0.05);
            EXPECT_EQ(Settings.MinPMA, 1.0);
            // This distance and the next have no key in the file; their defaults of 1.0 must
            // survive the same way as loaded values.
            EXPECT_EQ(Settings.TrackDeltaDistance, 1.0);
            EXPECT_EQ(Settings.TrackRouteWptDist, 1.0);
            // The file keeps six decimals whatever number of decimals the dialog shows.
            EXPECT_EQ(Key("Defaults", "WptRadius", WorkingSettingsPath()), "0.050000");
        }
}

// A changed number of decimals must not cost the distances their value. The first Ok takes the 0
// decimals, the refill shows the radius as "0 M", and the second Ok must still not read that text
// as a radius of 0.
TEST_F(OptionsFixture, DistanceDecimalsZeroThenOkKeepsTheRadius)
{
    Show(QString());
    model->UserSetText(C::Edit6, QStringLiteral("0"));
    EXPECT_EQ(Settings.DistancesDecPlaces, 3) << "the decimals wait for Ok";
    model->Ok();
    EXPECT_EQ(Settings.DistancesDecPlaces, 0);
    model->FillControls();
    EXPECT_EQ(S(C::Edit2).Text, "0 M");
    // The fields now read "0 M" but the user did not type that, so Ok has to leave 0.05 in place.
    model->Ok();
    EXPECT_EQ(Settings.WptRadius, 0.05);
    EXPECT_EQ(Settings.WptXTE, 0.05);
    EXPECT_EQ(Key("Defaults", "WptRadius", WorkingSettingsPath()), "0.050000");
    EXPECT_EQ(Key("Defaults", "WptXTE", WorkingSettingsPath()), "0.050000");

    // Decimals beyond any text's room are clamped.
    model->UserSetText(C::Edit6, QStringLiteral("250"));
    model->UserSetText(C::Edit3, QStringLiteral("-40"));
    model->Ok();
    // 250 is cut to 9, the largest number of decimals the model accepts here.
    EXPECT_EQ(Settings.DistancesDecPlaces, 9);
    EXPECT_EQ(Settings.CoordinatesDecPlaces, 9);
}

// Checks the masks together with the parsers: the text shown under a mask goes through
// EditMaskValue and the result must parse to the same position in both formats.
TEST_F(OptionsFixture, EditMasksFollowTheFormatAtOnce)
{
    Show(QString());
    // The default is the format with decimal minutes, which is why the cases start with the other
    // one: each selection is then a real change.
    EXPECT_EQ(Settings.LatEditMask, ">00°00.000' L;0;_");
    struct Case
    {
        C radio;
        const char* latMask;
        const char* latShown;
        const char* lonShown;
    };
    // Both rows hold one position: 30 seconds are 0.5 minutes and 12 seconds are 0.2 minutes. The
    // longitude of the first row ends in a small "w" to show that the mask raises it to upper case
    // before parsing.
    const Case cases[] = {
        {C::RadioButton8, ">00°00'00.000\" L;0;_", "22°54'30.000\" S", "043°10'12.000\" w"},
        {C::RadioButton7, ">00°00.000' L;0;_", "22°54.500' S", "043°10.200' W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latMask);
        model->UserSelectRadio(c.radio);
        EXPECT_EQ(Settings.LatEditMask, c.latMask) << "before Ok";
        Latitude lat;
        ASSERT_TRUE(lat.Parse(EditMaskValue(Settings.LatEditMask.toQString(), QString::fromUtf8(c.latShown))));
        // 22 + 54/60 + 30/3600 is 22.908333, and south is negative.
        EXPECT_NEAR(lat.Degrees(), -22.908333333, 1e-9);
        Longitude lon;
        ASSERT_TRUE(lon.Parse(EditMaskValue(Settings.LonEditMask.toQString(), QString::fromUtf8(c.lonShown))));
        // 43 + 10/60 + 12/3600 is 43.17, and west is negative.
        EXPECT_NEAR(lon.Degrees(), -43.17, 1e-9);
    }
    // The 0 in the second part of the mask leaves the literals out of the value: the degree,
    // minute and second marks, the point and the space go, and the digits and the letter remain.
    EXPECT_EQ(EditMaskValue(QStringLiteral(">00°00'00.000\" L;0;_"), QStringLiteral("22°54'30.000\" s")),
              "225430000S");
    // With 1 in that place the literals stay and the text comes back whole.
    EXPECT_EQ(EditMaskValue(QStringLiteral(">00°00' L;1;_"), QStringLiteral("22°54' S")), "22°54' S");
    // optional digits and letters-or-digits are typed positions too; '<' ends the upper case
    EXPECT_EQ(EditMaskValue(QStringLiteral(">AA<a-99;0;_"), QStringLiteral("b2c-4_")), "B2c4");
}

// "969 km/h" for 9,69 with an empty separator: the field refuses what numbers
// cannot be read with and keeps its text.
TEST_F(OptionsFixture, DecimalSeparatorRefusesEmptyAndDigits)
{
    Show(QString());
    // Sets a known mark first, so that the first refusal has a definite text to keep.
    model->UserSetText(C::Edit23, QStringLiteral(","));
    const struct
    {
        const char* typed;
        const char* kept;
    } cases[] = {{"", ","}, {"7", ","}, {".", "."}, {"1.", "."}, {",", ","}};
    // The cases run in order on one model, and each kept text is what the previous one left. "1."
    // is refused because it contains a digit, so the point accepted just before stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        model->UserSetText(C::Edit23, QString::fromUtf8(c.typed));
        EXPECT_EQ(model->DecimalSeparatorText(), c.kept);
    }
}

// The scheme number and the night state both come directly from the chosen radio button. The steps
// build on each other, so the choices are made from a day palette as well as from a night one.
TEST_F(OptionsFixture, PaletteSetsSchemeAndNightStateDirectly)
{
    Show(QString());
    struct Step
    {
        C radio;
        int scheme;
        bool night;
        const char* nightCall;  // the choice handed to the night-vision controller
    };
    const Step steps[] = {
        {C::RadioButton14, 4, true, "ChooseNightPalette 4"},   // "noturna" from day
        {C::RadioButton13, 3, true, "ChooseNightPalette 3"},   // "vespertina" while at night
        {C::RadioButton10, 0, false, "ChooseNightPalette 0"},  // "diurna"
        {C::RadioButton11, 1, false, "ChooseNightPalette 1"},  // "diurna fundo claro" is a day palette
        {C::RadioButton12, 2, true, "ChooseNightPalette 2"},
    };
    for (const Step& s : steps) {
        log.Calls.clear();
        model->UserSelectRadio(s.radio);
        EXPECT_EQ(Settings.ColourScheme, s.scheme);
        EXPECT_EQ(Settings.NightMode, s.night);
        // The matching calls are joined without a separator, so a second call would lengthen the
        // text and fail the comparison.
        EXPECT_EQ(log.Calls.filter("ChooseNightPalette").join(""), s.nightCall);
        EXPECT_TRUE(log.Calls.contains("S57ResetView"));
        // Exactly one of the five palette buttons may be ticked. The loop computes them from
        // RadioButton10, so the five must stay consecutive in OptionsControl, in the order of the
        // schemes.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(S(static_cast<C>(static_cast<int>(C::RadioButton10) + i)).Checked, i == s.scheme);
    }
}

// A restart has three outcomes: the port opens, the number is out of range and no listen is tried,
// or the listen itself fails. The receive port in the record changes in the first case alone.
TEST_F(OptionsFixture, RestartReportsAFailedListen)
{
    struct Case
    {
        const char* port;
        bool ok;
        const char* lastLine;
        const char* serverCall;  // null: no listen attempted
    };
    const Case cases[] = {
        {"5000", true, "TCP Srv 5000 open...", "RestartExtItfServer 5000"},
        {"70000", false, "TCP Srv 70000 falhou: porta fora de 1..65535", nullptr},
        {"0", false, "TCP Srv 0 falhou: porta fora de 1..65535", nullptr},
        {"5001", false, "TCP Srv 5001 falhou: Address in use", "RestartExtItfServer 5001"},
    };
    Show(QStringLiteral("[ExtItf]\nEnabled=Y\nPortRx=4000\n"));
    // Makes the fake links refuse 5001 while the number itself is valid, which separates a failed
    // listen from a refused number.
    links.BusyPorts.insert(5001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        log.Calls.clear();
        messages.Clear();
        // Taken anew for each case: after the first one it is 5000 and no longer the 4000 of the
        // file, and the refusals must keep that 5000.
        const int before = Settings.PortRx;
        model->UserSetText(C::Edit5, QLatin1String(c.port));
        model->RestartServer();
        const QStringList& memo = model->Memo3();
        // The memo grows over the cases, so the last two lines are examined rather than the whole
        // list.
        ASSERT_GE(memo.size(), 2);
        EXPECT_EQ(memo[memo.size() - 2], "TCP Srv close.");
        EXPECT_EQ(memo.back(), c.lastLine);
        // For a port outside 1 to 65535 the expected text is empty: the number is refused before
        // the links are asked.
        EXPECT_EQ(log.Calls.filter("RestartExtItfServer").join(""), c.serverCall ? c.serverCall : "");
        EXPECT_EQ(Settings.PortRx, c.ok ? QString(c.port).toInt() : before);
        EXPECT_EQ(messages.Questions().size(), c.ok ? 0 : 1);
        // A successful case has no message, so the first entry may be read just for the failed
        // ones.
        if (!c.ok) {
            EXPECT_EQ(messages.Questions()[0].caption, "Erro");
        }
    }
}

// Three rounds of Ok: with the interface off the typed ports are ignored, with it on and a server
// present they are taken and the server restarts, and without a server a bad receive port is still
// refused.
TEST_F(OptionsFixture, OkTakesThePortsOnlyWithTheInterfaceOn)
{
    Show(QStringLiteral("[ExtItf]\nEnabled=N\nPortRx=4000\nPortTx=4001\n"));
    model->UserSetText(C::Edit5, QStringLiteral("6000"));
    model->UserSetText(C::Edit13, QStringLiteral("6001"));
    model->Ok();
    EXPECT_EQ(Settings.PortRx, 4000);
    EXPECT_EQ(Settings.PortTx, 4001);
    EXPECT_TRUE(log.Calls.filter("Restart").isEmpty());

    // This box acts at once: the record and the enabled state of the port field change before Ok.
    model->UserSetChecked(C::GPSTcpIp, true);
    EXPECT_TRUE(Settings.ExtItfEnabled);
    EXPECT_TRUE(S(C::Edit5).Enabled);
    // Tells the model that a server is running, so the new receive port must lead to a restart.
    links.ServerExists = true;
    model->UserSetText(C::Edit5, QStringLiteral("6000"));
    model->UserSetText(C::Edit13, QStringLiteral("99999"));
    model->Ok();
    EXPECT_EQ(Settings.PortRx, 6000);
    // The two ports are treated differently: a send port that is too large is cut to 65535, while
    // a receive port out of range is refused and the old one stays.
    EXPECT_EQ(Settings.PortTx, 65535);
    // One closing and one opening line mean that Ok restarted the server once.
    EXPECT_EQ(model->Memo3().join("|"), "TCP Srv close.|TCP Srv 6000 open...");
    EXPECT_EQ(Key("ExtItf", "PortRx", WorkingSettingsPath()), "6000");

    // Without a server a port out of range is refused and reported too.
    links.ServerExists = false;
    messages.Clear();
    model->UserSetText(C::Edit5, QStringLiteral("70000"));
    model->Ok();
    // 6000 is the value from the previous Ok. A cut like that of the send port would have given
    // 65535 here.
    EXPECT_EQ(Settings.PortRx, 6000);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, "Erro");
}

// Letters in a number field are no zero, nor is a number out of the field's
// range taken: the setting stays as it was while the text does not pass, and
// "Ok" is refused with the field's name and what is wrong; either decimal
// mark reads, the unit's label may follow.
TEST_F(OptionsFixture, NumberFieldsAndPortsAreReadWholeBeforeOk)
{
    Show(QStringLiteral("[ExtItf]\nEnabled=Y\nPortRx=4000\nPortTx=4001\n"));
    const double radius = Settings.WptRadius;
    struct Case {
        C control;
        const char* typed;
        // The expected message, which also decides the expected field: an empty text stands for no
        // problem and a field of -1.
        const char* why; // empty: Ok may run
    };
    // Each refusal begins with the field's label. A text that cannot be read is quoted, while a
    // number out of range is repeated without quotes, as typed and with its unit. Edit25 takes
    // -0,5 m where Edit2, Edit4 and Edit22 refuse negative values, because the lower limit belongs
    // to the field.
    const Case cases[] = {
        {C::Edit2, "0,2", ""},
        {C::Edit2, "0.2 M", ""},
        {C::Edit2, "0", ""},
        {C::Edit2, "abc", "Raio Wpt.: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {C::Edit2, "0,2,0", "Raio Wpt.: \"0,2,0\" não é um número (vírgula ou ponto como separador decimal)."},
        {C::Edit2, "-1", "Raio Wpt.: -1 deve ser maior ou igual a 0."},
        {C::Edit4, "-0,1 M", "Máx. XTE: -0,1 M deve ser maior ou igual a 0."},
        {C::Edit24, "7,5 m", ""},
        {C::Edit25, "-0,5 m", ""},
        {C::Edit22, "-1", "Vel. de corte (calc. e rumo p/cima): -1 deve ser maior ou igual a 0."},
        {C::Edit7, "30 s", ""},
        {C::Edit7, "2,5", "intervalo maior que: \"2,5\" não é um número inteiro."},
        {C::Edit8, "400", "var.Rumo maior que: 400 fora da faixa de 0 a 360."},
        {C::Edit5, "6000", ""},
        {C::Edit5, "70000", "Porta TCP do Velmora para recepção: 70000 fora da faixa de 1 a 65535."},
        {C::Edit13, "x1", "Porta TCP do aplicativo externo: \"x1\" não é um número inteiro."},
    };
    for (const Case& c : cases) {
        // Loads and fills afresh for each case. A bad text left in another field would be reported
        // instead of the one under test.
        Show(QStringLiteral("[ExtItf]\nEnabled=Y\nPortRx=4000\nPortTx=4001\n"));
        model->UserSetText(c.control, QString::fromUtf8(c.typed));
        const FormProblem problem = model->OkProblem();
        EXPECT_EQ(problem.Message, QString::fromUtf8(c.why)) << c.typed;
        // Field carries the control's number, which names the place where the wrong text stands.
        EXPECT_EQ(problem.Field, *c.why ? static_cast<int>(c.control) : -1) << c.typed;
    }
    Show(QStringLiteral("[ExtItf]\nEnabled=Y\nPortRx=4000\nPortTx=4001\n"));
    model->UserSetText(C::Edit2, QStringLiteral("abc"));
    // Checked right after typing, without Ok: the setting follows this field at once, but a text
    // that does not read leaves the last good value.
    EXPECT_DOUBLE_EQ(Settings.WptRadius, radius) << "no silent zero while the text does not read";
    model->UserSetText(C::Edit2, QStringLiteral("-1"));
    EXPECT_DOUBLE_EQ(Settings.WptRadius, radius) << "no negative radius for the run";
    model->UserSetText(C::Edit2, QStringLiteral("0,25"));
    // The typed number is in the shown unit and the record keeps nautical miles, hence the
    // division. With km shown, 0.25 would be stored as about 0.135.
    EXPECT_DOUBLE_EQ(Settings.WptRadius, 0.25 / Settings.DistanceFactor);
}

// Asks three times: No with no defaults file, No with an existing one, then Yes. No must neither
// create the file nor touch it.
TEST_F(OptionsFixture, SaveAsDefaultAnsweredNoLeavesTheDefaultsFile)
{
    Show(QString());
    const QString defaults = DefaultSettingsPath();
    model->UserSetChecked(C::CheckBox23, true);

    // The answer is queued before the call because SaveAsDefault asks its question while it runs.
    messages.QueueAnswer(IDNO);
    model->SaveAsDefault();
    EXPECT_FALSE(QFile::exists(defaults));
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Salvar configuração atual como padrão?");
    EXPECT_EQ(messages.Questions()[0].caption, "Atenção");
    EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNO);

    // A file with one key that differs from the current unit, so that both a rewrite and an added
    // key would show in the bytes.
    WriteFile(defaults, QStringLiteral("[Units]\nDistance=KM\n"));
    const QByteArray before = Bytes(defaults);
    messages.QueueAnswer(IDNO);
    model->SaveAsDefault();
    EXPECT_EQ(Bytes(defaults), before);

    messages.QueueAnswer(IDYES);
    model->SaveAsDefault();
    // The current unit has replaced KM, and the next line finds a key that the small file did not
    // have: Yes writes the current settings and does not just update the keys already there.
    EXPECT_EQ(Key("Units", "Distance", defaults), "M");
    EXPECT_EQ(Key("Defaults", "AlarmInterval", defaults), "10");
}

// A user's change and what it leads to.
struct Coupling
{
    const char* name;
    const char* keys;  // the working file before loading
    // Gets the fakes besides the model, so a row can make ports present or a call fail just before
    // the user's change.
    std::function<void(OptionsModel&, FakeLinks&, FakeShell&, FakeView&)> act;
    std::function<void(const OptionsModel&, const QStringList& calls, const QStringList& messages)> check;
};

// Covers side effects, where a change in one control moves another control, the record, a file key
// or an outside call. Comparisons with a whole call list also fail on an extra call; those using
// contains or filter leave room for others.
TEST_F(OptionsFixture, CouplingsOfTheUsersChanges)
{
    using M = OptionsModel;
    const Coupling cases[] = {
        {"lowering the repeat interval lowers the banner time", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit32, "3"); },
         [](const M& m, auto&, auto&) {
             // The defaults are an interval of 10 and a banner time of 4. An interval of 3 would
             // be shorter than the banner, so the banner comes down to 3 with it.
             EXPECT_EQ(Settings.AlarmInterval, 3);
             EXPECT_EQ(Settings.VisualAlarmDuration, 3);
             EXPECT_EQ(m.Control(C::Edit33).Text, "3");
         }},
        {"raising the banner time raises the interval", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit33, "20"); },
         [](const M& m, auto&, auto&) {
             // The reverse case: a banner of 20 does not fit into the interval of 10, so the
             // interval goes up to 20, and its up-down follows.
             EXPECT_EQ(Settings.AlarmInterval, 20);
             EXPECT_EQ(Settings.VisualAlarmDuration, 20);
             EXPECT_EQ(m.Control(C::UpDown1).Value, 20);
         }},
        {"alarms off switch dangers ahead off", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetChecked(C::CheckBox8, false); },
         [](const M& m, auto&, auto&) {
             // The guard for dangers ahead depends on the alarms, so its box and its setting both
             // go off with them.
             EXPECT_FALSE(m.AlarmsOn());
             EXPECT_FALSE(m.Control(C::CheckBox21).Checked);
             EXPECT_FALSE(Settings.AntiGround);
         }},
        {"dangers ahead switch the alarms on", "[S57]\nAntiGround=N\n[Chart]\nAlarms=N\n",
         [](M& m, auto&, auto&, auto&) { m.UserSetChecked(C::CheckBox21, true); },
         [](const M& m, auto&, auto&) {
             // The same tie from the other side: the file has both off, and ticking the guard
             // brings the alarms along.
             EXPECT_TRUE(m.AlarmsOn());
             EXPECT_TRUE(Settings.AntiGround);
         }},
        {"minimum depth is the guard zone's least depth", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit24, "7.5 m"); },
         [](const M& m, auto&, auto&) {
             // The partner field receives the typed text as it is, and both settings hold the same
             // number.
             EXPECT_EQ(m.Control(C::Edit29).Text, "7.5 m");
             EXPECT_EQ(Settings.MinDepth, 7.5);
             EXPECT_EQ(Settings.AntiGrndProf, 7.5);
         }},
        {"and the other way", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit29, "4,5"); },
         [](const M& m, auto&, auto&) {
             // The comma is copied as typed; just the stored number is normalized to 4.5.
             EXPECT_EQ(m.Control(C::Edit24).Text, "4,5");
             EXPECT_EQ(Settings.MinDepth, 4.5);
             EXPECT_EQ(Settings.AntiGrndProf, 4.5);
         }},
        {"a comma is a decimal point", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit2, "0,2 M"); },
         [](const M&, auto&, auto&) { EXPECT_EQ(Settings.WptRadius, 0.2); }},
        {"a GPS port name that is no port becomes TCPIP", "[GPS]\nSerialPort=COM1\n",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::ComboBox1, "GARMIN"); },
         [](const M& m, const QStringList& calls, const QStringList& msgs) {
             // A word that is no port name is replaced quietly, and the TCPIP entry is then opened
             // at the default speed. No message appears, unlike with a port that is well formed
             // but absent.
             EXPECT_EQ(m.Control(C::ComboBox1).Text, "TCPIP");
             EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
             EXPECT_TRUE(calls.contains("OpenPort TCPIP 4800"));
             EXPECT_TRUE(msgs.isEmpty());
         }},
        {"com in lower case is no port", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::ComboBox1, "com5"); },
         [](const M& m, auto&, auto&) { EXPECT_EQ(m.Control(C::ComboBox1).Text, "TCPIP"); }},
        {"an absent GPS port is reported and falls back", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::ComboBox1, "COM5"); },
         [](const M& m, const QStringList&, const QStringList& msgs) {
             // COM5 is a proper name but the fake links do not have it, so the user is told before
             // the field falls back.
             EXPECT_EQ(m.Control(C::ComboBox1).Text, "TCPIP");
             EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
             EXPECT_EQ(msgs, QStringList{"Erro: Esta porta não está disponível!"});
         }},
        {"a present GPS port opens once at its speed, the ship goes GPS", "[Vessel]\nMode=1\n",
         [](M& m, FakeLinks& l, auto&, auto&) {
             l.Present.insert("COM5");
             m.UserSetText(C::ComboBox3, "38400");
             l.Present.insert("COM5");
             m.UserSetText(C::ComboBox1, "COM5");
         },
         [this](const M&, const QStringList& calls, const QStringList& msgs) {
             // The speed was chosen before the port, so the single open of COM5 already uses
             // 38400. A second open would add to the joined text.
             EXPECT_EQ(calls.filter("OpenPort COM5").join("|"), "OpenPort COM5 38400");
             EXPECT_EQ(Settings.GpsSerialPort, "COM5");
             EXPECT_EQ(Settings.GpsSerialSpeed, "38400");
             // The file set the mode to 1; opening a GPS port moves the ship to mode 4.
             EXPECT_EQ(vessel.Mode(), 4);
             EXPECT_TRUE(msgs.isEmpty());
         }},
        {"a device path is a port; one longer than the field is refused", "",
         [](M& m, FakeLinks& l, auto&, auto&) {
             // The first path has 12 characters and is accepted, the one further down has 19 and
             // is refused.
             l.Present.insert("/dev/ttyUSB0");
             m.UserSetText(C::ComboBox1, "/dev/ttyUSB0");
             EXPECT_EQ(Settings.GpsSerialPort, "/dev/ttyUSB0");
             m.UserSetText(C::ComboBox1, "/dev/serial/by-id/x");
         },
         [](const M& m, const QStringList& calls, const QStringList& msgs) {
             EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
             EXPECT_EQ(m.Control(C::ComboBox1).Text, "TCPIP");
             // The long path does not appear in any call: it is refused by its length before an
             // open is tried.
             EXPECT_TRUE(calls.filter("by-id").isEmpty());
             EXPECT_EQ(msgs.size(), 1);
         }},
        {"the GPS port cannot be an extra port", "[GPS]\nSerialPort=COM3\n",
         [](M& m, FakeLinks& l, auto&, auto&) {
             l.Present.insert("COM3");
             m.UserSetChecked(C::CheckBox30, true);
             // Extra ports count from 0, so an offset of 2 from COM1CheckBox is COM3, the port the
             // GPS uses.
             m.UserSetChecked(static_cast<C>(static_cast<int>(C::COM1CheckBox) + 2), true);
         },
         [](const M& m, const QStringList& calls, auto&) {
             // COM3 is present, so the refusal comes from the GPS using it, and no open is
             // attempted.
             EXPECT_FALSE(m.ExtraPortChecked(2));
             EXPECT_TRUE(calls.filter("OpenAuxPort").isEmpty());
         }},
        {"an extra port ticked without a speed opens at the list's first speed", "",
         [](M& m, FakeLinks& l, auto&, auto&) {
             l.Present.insert("COM4");
             m.UserSetChecked(C::CheckBox30, true);
             m.UserSetChecked(static_cast<C>(static_cast<int>(C::COM1CheckBox) + 3), true);
         },
         [](const M& m, const QStringList& calls, auto&) {
             // Index 3 is COM4. The missing speed is filled with 4800 before the open, so the call
             // already carries it.
             EXPECT_TRUE(m.ExtraPortChecked(3));
             EXPECT_EQ(m.ExtraPortSpeed(3), "4800");
             EXPECT_TRUE(calls.contains("OpenAuxPort 3 COM4 4800"));
         }},
        {"an extra port that fails is unchecked and cleared in the file", "[ExtItf]\nCOM2=9600\n",
         [](M& m, FakeLinks& l, auto&, auto&) {
             l.Present.insert("COM2");
             // Offset 6 is COM7, which is not among the present ports, while COM2 is present and
             // ticked from the file.
             m.UserSetChecked(static_cast<C>(static_cast<int>(C::COM1CheckBox) + 6), true);
         },
         [](const M& m, const QStringList& calls, auto&) {
             EXPECT_TRUE(m.ExtraPortChecked(1));
             EXPECT_FALSE(m.ExtraPortChecked(6));
             // Just COM7 was touched, yet COM2 is opened too: a tick goes through the other ticked
             // ports as well. The failure of one must leave the other ticked and its key in the
             // file intact.
             EXPECT_TRUE(calls.contains("OpenAuxPort 1 COM2 9600"));
             EXPECT_EQ(Key("ExtItf", "COM7", WorkingSettingsPath()), "");
             EXPECT_EQ(Key("ExtItf", "COM2", WorkingSettingsPath()), "9600");
         }},
        {"configuring extra ports enables present ones and checked absent ones", "[ExtItf]\nCOM9=4800\n",
         [](M& m, FakeLinks& l, auto&, auto&) {
             l.Present.insert("COM1");
             m.UserSetChecked(C::CheckBox30, true);
         },
         [](const M& m, auto&, auto&) {
             // COM1 is present and enabled, COM2 is absent and unticked and stays disabled. COM9
             // is absent but ticked from the file and stays enabled, so the user can still untick
             // it.
             EXPECT_TRUE(m.Control(C::COM1CheckBox).Enabled);
             EXPECT_TRUE(m.Control(C::COM1ComboBox).Enabled);
             EXPECT_FALSE(m.Control(static_cast<C>(static_cast<int>(C::COM1CheckBox) + 1)).Enabled);
             EXPECT_TRUE(m.Control(static_cast<C>(static_cast<int>(C::COM1CheckBox) + 8)).Enabled);
         }},
        {"an autopilot port that fails is emptied", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::ComboBox2, "COM9"); },
         [](const M& m, const QStringList& calls, const QStringList& msgs) {
             EXPECT_EQ(m.Control(C::ComboBox2).Text, "");
             EXPECT_EQ(Settings.AutoPilotSerialPort, "");
             // The open is really tried, at the speed shown, before the field is emptied and the
             // message appears.
             EXPECT_TRUE(calls.contains("AutoPilotOpen COM9 4800"));
             EXPECT_EQ(msgs, QStringList{"Erro: Esta porta não está disponível!"});
         }},
        {"autopilot NULL only closes", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::ComboBox2, "NULL"); },
         [](const M&, const QStringList& calls, auto&) {
             // The whole list is one close: NULL is neither opened nor reported as a missing port,
             // and it is stored as a choice of its own.
             EXPECT_EQ(calls, QStringList{"AutoPilotClose"});
             EXPECT_EQ(Settings.AutoPilotSerialPort, "NULL");
         }},
        {"the black box started in km records by nautical miles", "[Units]\nDistance=KM\n",
         [](M& m, auto&, auto&, auto&) {
             m.UserSetText(C::Edit9, "1.852 km");
             m.UserSetChecked(C::CheckBox20, true);
         },
         [](const M& m, const QStringList& calls, auto&) {
             // 1.852 km divided by 1.852 is 1 nautical mile. The file holds the distance in that
             // unit whatever the dialog shows.
             EXPECT_EQ(Key("BlackBox", "DeltaDistance", WorkingSettingsPath()), "1.000000");
             EXPECT_EQ(Key("BlackBox", "Logic", WorkingSettingsPath()), "OR");
             EXPECT_TRUE(calls.contains("StartBlackBox"));
             EXPECT_TRUE(m.BlackBoxChecked());
         }},
        {"a black box that does not start unticks its box", "",
         [](M& m, auto&, FakeShell& s, auto&) {
             // The fake shell refuses the start, so the tick must be taken back; otherwise the box
             // would claim a recording that does not run.
             s.BlackBoxStarts = false;
             m.UserSetChecked(C::CheckBox20, true);
         },
         [](const M& m, auto&, auto&) { EXPECT_FALSE(m.BlackBoxChecked()); }},
        {"the track interval reaches the black box", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit7, "15 s"); },
         [](const M&, const QStringList& calls, auto&) {
             // Changing the interval alone hands over the full set of five values, the new 15
             // first and the others as they were.
             EXPECT_EQ(calls, QStringList{"SetBlackBoxParams 15 5 1 0 255"});
         }},
        {"a refused chart switch shows its state again", "",
         [](M& m, auto&, auto&, FakeView& v) {
             // The fake view refuses the quilt switch, which is on by default.
             v.Refuse.insert("SetQuilt");
             m.UserSetChecked(C::CheckBox4, false);
             m.UserSetChecked(C::CheckBox2, true);
         },
         [](const M& m, const QStringList& calls, auto&) {
             // The box and the record return to the state the view still has. The refusal does not
             // hold up the next switch, which goes through normally.
             EXPECT_TRUE(m.Control(C::CheckBox4).Checked);
             EXPECT_TRUE(Settings.ChartQuilt);
             EXPECT_TRUE(Settings.AutoChart);
             EXPECT_EQ(calls, (QStringList{"SetQuilt 0 refused", "SetAutoChart 1"}));
         }},
        {"chart switches without a view do nothing", "",
         [](M& m, auto&, auto&, auto&) {
             m.SetCanvas(nullptr);
             m.UserSetChecked(C::CheckBox2, true);
             m.UserSetChecked(C::CheckBox11, true);
             m.UserSetChecked(C::CheckBox27, false);
         },
         [](const M&, const QStringList& calls, auto&) {
             // With no view the box's change is not taken into the record either, so the two
             // cannot disagree once a view is set again.
             EXPECT_TRUE(calls.isEmpty());
             EXPECT_FALSE(Settings.AutoChart);
             EXPECT_TRUE(Settings.RestoreWorkArea);
         }},
        {"target names follow at once, the default on Ok", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetChecked(C::CheckBox27, false); },
         [](const M&, const QStringList& calls, auto&) {
             // The view on screen changes immediately, while the stored default stays true until
             // Ok.
             EXPECT_EQ(calls, (QStringList{"SetTargetsShowName 0", "ForceRender"}));
             EXPECT_TRUE(Settings.ShowTargetName);
         }},
        {"a new distance unit shows the same distances", "",
         [](M& m, auto&, auto&, auto&) { m.UserSelectRadio(C::RadioButton2); },
         [](const M& m, auto&, auto&) {
             // Only the display changes: 0.05 times 1.852 is 0.0926, shown with three decimals as
             // 0.093 km, and the record keeps 0.05 exactly.
             EXPECT_EQ(Settings.DistanceFactor, 1.852);
             EXPECT_EQ(m.Control(C::Edit2).Text, DisplayDecimalPoint(QStringLiteral("0.093 km")));
             EXPECT_EQ(m.Control(C::Edit20).Text, DisplayDecimalPoint(QStringLiteral("1.852 km")));
             EXPECT_EQ(Settings.WptRadius, 0.05);
         }},
        {"course M takes the declination, T drops it", "",
         [](M& m, auto&, auto&, auto&) {
             // The declination is typed first, so that selecting M finds it in the field.
             m.UserSetText(C::Edit1, "12.5 W");
             m.UserSelectRadio(C::RadioButton6);
         },
         [this](const M&, auto&, auto&) {
             EXPECT_EQ(Settings.CourseRefLabel, "M");
             // West is positive, the opposite sign to the 21.5 E stored as -21.5 elsewhere, and
             // the vessel receives the same value.
             EXPECT_EQ(Settings.MagneticDeclination, 12.5);
             EXPECT_EQ(vessel.MagneticVariation(), 12.5);
         }},
        {"speaking off", "[Voice]\nSpeakInterval=30\n",
         [](M& m, auto&, auto&, auto&) { m.UserSetChecked(C::courseSpeak, false); },
         [](const M& m, auto&, auto&) {
             // Off is stored as an interval of 0, so there is no separate flag for speaking, and
             // the interval field is disabled with it.
             EXPECT_EQ(Settings.SpeakInterval, 0);
             EXPECT_FALSE(m.Control(C::Edit10).Enabled);
         }},
        {"night coefficient kept in its range", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit34, "8"); },
         [](const M& m, const QStringList& calls, auto&) {
             // 8 lies above the range and is brought down to 0.9. The up-down holds ten times the
             // coefficient, so it stands at 9.
             EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.9f);
             EXPECT_EQ(m.Control(C::UpDown3).Value, 9);
             // The order counts: the new render is requested and the old tiles are dropped before
             // the chart windows are refreshed, otherwise they could be drawn from tiles in the
             // old brightness.
             EXPECT_EQ(calls, (QStringList{"ForceRender", "FreeTileCache", "RefreshChartWindows"}));
         }},
        {"the coefficient's up-down writes the edit", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetPosition(C::UpDown3, 3); },
         [](const M& m, auto&, auto&) {
             // Position 3 is written as 0.3 with the user's decimal mark, and the setting follows
             // the text.
             EXPECT_EQ(m.Control(C::Edit34).Text, DisplayDecimalPoint(QStringLiteral("0.3")));
             EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.3f);
         }},
        {"a hidden class reaches the kernel", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetClassVisible(1, false); },
         [](const M& m, const QStringList& calls, auto&) {
             // Index 1 is BOYLAT, and a filter value of 1 means hidden. The filter of each of the
             // three classes is sent again, not just the changed one, before the view is rendered
             // and reset.
             EXPECT_FALSE(m.ClassVisible(1));
             EXPECT_EQ(calls, (QStringList{"S57SetClassFilter ACHARE 0", "S57SetClassFilter BOYLAT 1",
                                            "S57SetClassFilter WRECKS 0", "ForceRender", "S57ResetView"}));
         }},
        {"the autopilot timer saturates", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetText(C::Edit12, "9999999"); },
         [](const M&, auto&, auto&) { EXPECT_EQ(Settings.AutoPilotTimer, 2147483647); }},
        {"Garmin USB on and off", "",
         [](M& m, auto&, auto&, auto&) {
             m.UserSetChecked(C::CheckBox31, true);
             m.UserSetChecked(C::CheckBox31, false);
         },
         [](const M&, const QStringList& calls, auto&) {
             // One start and one stop in this order, with no other call between them.
             EXPECT_EQ(calls, (QStringList{"StartPvt", "StopPvt"}));
         }},
        {"vector display and screen size reset the view", "",
         [](M& m, auto&, auto&, auto&) {
             m.UserSetChecked(C::CheckBox14, true);
             m.UserSetText(C::Edit35, "410");
         },
         [](const M&, const QStringList& calls, auto&) {
             EXPECT_TRUE(Settings.ShowText);
             EXPECT_EQ(Settings.ScreenWidth, 410);
             // Two changes lead to two resets; they are not gathered into one.
             EXPECT_EQ(calls.count("S57ResetView"), 2);
         }},
        {"AIS own position", "",
         [](M& m, auto&, auto&, auto&) { m.UserSetChecked(C::CheckBox24, true); },
         [](const M& m, const QStringList& calls, auto&) {
             EXPECT_TRUE(m.UseVDO());
             EXPECT_EQ(calls, QStringList{"SetUseVDO 1"});
         }},
        {"the tool windows", "",
         [](M& m, auto&, auto&, auto&) {
             m.TestNmea();
             m.ClientServer();
         },
         [](const M&, const QStringList& calls, auto&) {
             EXPECT_EQ(calls, (QStringList{"ShowGpsTest", "ShowClientServer"}));
         }},
    };
    for (const Coupling& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the record, the vessel and the switches of the fakes go
        // back to their starting state here. Show does not reset them, and its loading must come
        // after.
        ResetSettings(Settings);
        ResetVessel();
        links.Present.clear();
        links.Pvt = false;
        shell.BlackBoxStarts = true;
        shell.Recording = false;
        view.Refuse.clear();
        Show(QLatin1String(c.keys));
        c.act(*model, links, shell, view);
        // Messages are collected after act has run, so check sees what the change itself caused.
        c.check(*model, log.Calls, Messages());
    }
}

// The chosen path lives in the model until Ok, apart from the setting that describes the companion
// already loaded.
TEST_F(OptionsFixture, ChosenProgramPathIsKeptUntilSaved)
{
    Show(QStringLiteral("[ExtItf]\nAppPath=/opt/old\n"));
    model->UserChoseAppPath(QStringLiteral("/opt/new/companion"));
    // Refilling takes most texts from the record, which still holds the old path; the pending
    // choice must win over it each time.
    for (int i = 0; i < 3; ++i)
        model->FillControls();
    EXPECT_EQ(model->AppPathText(), "/opt/new/companion");
    EXPECT_EQ(Settings.AppPath, "/opt/old") << "the running companion is the loaded one";
    model->Ok();
    EXPECT_EQ(Key("ExtItf", "AppPath", WorkingSettingsPath()), "/opt/new/companion");
}

// 250 lines into a memo of 100 drop the first 150, numbered 0 to 149, so 150 becomes the first and
// 249 stays the last.
TEST_F(OptionsFixture, ReceivedLinesKeepTheLatestHundred)
{
    Show(QString());
    for (int i = 0; i < 250; ++i)
        model->AddReceivedLine(QString::number(i));
    ASSERT_EQ(model->Memo3().size(), OptionsModel::kMemo3Lines);
    EXPECT_EQ(model->Memo3().front(), "150");
    EXPECT_EQ(model->Memo3().back(), "249");
}

TEST_F(OptionsFixture, EnabledStatesFollowTheirControls)
{
    // The empty speed is on purpose: the field still shows 4800, and the state of CheckBox30 goes
    // by what is shown.
    Show(QStringLiteral("[ExtItf]\nEnabled=N\n[GPS]\nSerialPort=TCPIP\nSerialSpeed=\n"));
    EXPECT_FALSE(S(C::Edit5).Enabled);
    EXPECT_FALSE(S(C::Memo1).Enabled);
    EXPECT_FALSE(S(C::CheckBox13).Enabled) << "no vector kernel";
    EXPECT_FALSE(model->VectorControlsEnabled());
    EXPECT_TRUE(S(C::Edit28).Enabled) << "guard zone values always";
    // The boxes of the extra ports stay disabled while CheckBox30, which switches their
    // configuration on, is not ticked.
    EXPECT_FALSE(S(C::COM1CheckBox).Enabled);
    EXPECT_TRUE(S(C::CheckBox30).Enabled) << "the speed list shows 4800";
    model->UserSetText(C::ComboBox3, QString());
    // The setting falls back to 4800, yet the box is disabled: its state follows the empty field
    // and not the stored speed.
    EXPECT_EQ(Settings.GpsSerialSpeed, "4800");
    EXPECT_FALSE(S(C::CheckBox30).Enabled);
    model->UserSetChecked(C::CheckBox31, true);
    // Garmin USB needs no serial speed, so ticking it enables the box again although the speed
    // field is still empty.
    EXPECT_TRUE(S(C::CheckBox30).Enabled);

    Settings.VectorKernelReady = true;
    // The kernel flag was set directly in the record, not through a control, so the enabled states
    // are worked out again by filling.
    model->FillControls();
    EXPECT_TRUE(S(C::CheckBox13).Enabled);
    EXPECT_TRUE(model->VectorControlsEnabled());
}

// Each row changes one control whose value must wait. Until Ok there is no outside call and no
// change to the file; after Ok the expected key stands in it.
TEST_F(OptionsFixture, ValuesTakenOnOkOrNextRunWaitForOk)
{
    struct Case
    {
        C control;
        const char* text;  // null: a check box, ticked
        const char* section;
        const char* key;
        const char* written;
    };
    const Case cases[] = {
        {C::Edit6, "1", "Units", "DistancesDecPlaces", "1"},
        {C::Edit3, "2", "Units", "CoordinatesDecPlaces", "2"},
        {C::CheckBox23, nullptr, "Defaults", "ShowWptRadius", "Y"},
        {C::CheckBox28, nullptr, "Defaults", "VectorTarget", "Y"},
        {C::Edit5, "6000", "ExtItf", "PortRx", "6000"},
        {C::Edit13, "6001", "ExtItf", "PortTx", "6001"},
        {C::Memo1, "/opt/x", "ExtItf", "AppPath", "/opt/x"},
        {C::AppGps, nullptr, "ExtItf", "StartApp", "Y"},
        {C::CheckBox12, nullptr, "S57", "ActivateOnOpening", "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ResetSettings(Settings);
        // The interface is on because Ok ignores the ports otherwise, and ShowWptRadius starts as
        // N so that ticking its box is a real change.
        Show(QStringLiteral("[ExtItf]\nEnabled=Y\n[Defaults]\nShowWptRadius=N\n"));
        EXPECT_NE(OptionsModel::WhenApplied(c.control), AppliesWhen::AtOnce);
        const QString file = WorkingSettingsPath();
        // Brings the file into the program's own form first, so that the comparison of bytes shows
        // a write and not a difference in layout.
        SaveSettings(Parties(), file);
        const QByteArray before = Bytes(file);
        const SettingsRecord record = Settings;
        if (c.text)
            model->UserSetText(c.control, QLatin1String(c.text));
        else
            model->UserSetChecked(c.control, true);
        EXPECT_TRUE(log.Calls.isEmpty());
        EXPECT_EQ(Bytes(file), before);
        // The record is compared just for controls taken on Ok. For those applied in the next run
        // this test does not require an unchanged record.
        if (OptionsModel::WhenApplied(c.control) == AppliesWhen::OnOk)
            ExpectSameRecord(Settings, record);
        model->Ok();
        EXPECT_EQ(Key(c.section, c.key, file), c.written);
    }
}

// Pins the defaults as the dialog shows them, including units and number of decimals, so a changed
// default or format shows up with the control's number.
TEST_F(OptionsFixture, FirstShowingOfAnEmptyFile)
{
    Show(QString());
    struct Shown
    {
        C control;
        const char* text;
    };
    const Shown texts[] = {
        {C::Edit6, "3"},         {C::Edit3, "3"},          {C::Edit2, "0.050 M"},   {C::Edit4, "0.050 M"},
        {C::Edit20, "1.000 M"},  {C::Edit21, "5.0 min"},   {C::Edit22, "0.5 kts"},  {C::Edit24, "10.0 m"},
        {C::Edit25, "0.00 m"},   {C::Edit7, "0 s"},        {C::Edit8, "5 °"},       {C::Edit9, "1.000 M"},
        {C::Edit26, "1.000 M"},  {C::Edit27, "5 °"},       {C::Edit28, "1.000 M"},  {C::Edit29, "10.0 m"},
        {C::Edit30, "10.0 m"},   {C::Edit31, "40 °"},      {C::Edit14, "10.0 m"},   {C::Edit15, "2.0 m"},
        {C::Edit16, "5.0 m"},    {C::Edit17, "0.0 m"},     {C::Edit18, "1.00"},     {C::Edit35, "320"},
        {C::Edit36, "240"},      {C::Edit32, "10"},        {C::Edit33, "4"},        {C::Edit10, "0 s"},
        {C::Edit11, "0 °"},      {C::Edit1, "0.0° E"},     {C::Edit34, "0.8"},      {C::Edit19, "10"},
        {C::Edit12, "0"},        {C::Edit5, "0"},          {C::Edit13, "0"},        {C::ComboBox1, "TCPIP"},
        {C::ComboBox3, "4800"},  {C::ComboBox2, ""},       {C::ComboBox4, "4800"},
    };
    // The table is written with points and converted here, so the test holds under any decimal
    // mark of the system.
    for (const Shown& s : texts)
        EXPECT_EQ(S(s.control).Text, DisplayDecimalPoint(QString::fromUtf8(s.text))) << static_cast<int>(s.control);
    for (C radio : {C::RadioButton1, C::RadioButton3, C::RadioButton5, C::RadioButton7, C::RadioButton10,
                    C::RadioButton16})
        EXPECT_TRUE(S(radio).Checked) << static_cast<int>(radio);
    for (C box : {C::CheckBox4, C::CheckBox6, C::CheckBox8, C::CheckBox26, C::CheckBox21, C::CheckBox27,
                  C::CheckBox13, C::CheckBox15, C::CheckBox18, C::CheckBox32, C::GpsWGS84})
        EXPECT_TRUE(S(box).Checked) << static_cast<int>(box);
    for (C box : {C::CheckBox2, C::CheckBox1, C::CheckBox9, C::CheckBox23, C::CheckBox20, C::courseSpeak,
                  C::GPSTcpIp, C::CheckBox31, C::CheckBox24, C::NavEstim})
        EXPECT_FALSE(S(box).Checked) << static_cast<int>(box);
    EXPECT_EQ(S(C::Panel1).Value, 255);
    // Ten times the default coefficient of 0.8, in step with the text of Edit34.
    EXPECT_EQ(S(C::UpDown3).Value, 8);
}

TEST_F(OptionsFixture, FieldsShowTheUsersDecimalMarkTheFileKeepsPoints)
{
    // Keeps the current default locale, because the next line changes it for the whole process and
    // not just for this test.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Show(QStringLiteral("[Units]\nCourse=M\nMagDecl=21.5 E\n[Defaults]\nWptRadius=0.05\nDepthOffset=2.5\n"
                        "[Chart]\nNightVisionCoef=0.6\n"));
    const std::pair<C, const char*> shown[] = {
        {C::Edit2, "0,050 M"}, {C::Edit1, "21,5° E"}, {C::Edit25, "2,50 m"}, {C::Edit18, "1,00"}, {C::Edit34, "0,6"},
    };
    // The fields carry the comma of the locale, each with its own number of decimals: three for
    // the radius, one for the declination, two for the depth offset.
    for (const auto& [control, text] : shown)
        EXPECT_EQ(S(control).Text, QString::fromUtf8(text)) << static_cast<int>(control);

    // Ok reads back what the fields show and writes the file with points.
    model->Ok();
    EXPECT_EQ(Settings.WptRadius, 0.05);
    EXPECT_EQ(Settings.DepthOffset, 2.5);
    // Were the comma not understood on the way back, 0,6 would not return as 0.6. The sign of the
    // declination must survive the round trip too.
    EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.6f);
    EXPECT_EQ(Settings.MagneticDeclination, -21.5);
    const QString file = WorkingSettingsPath();
    EXPECT_EQ(Key("Defaults", "WptRadius", file), "0.050000");
    EXPECT_EQ(Key("Chart", "NightVisionCoef", file), "0.6");
    // Only the absence of a comma is asked for here; the exact form of the declination in the file
    // is left open.
    EXPECT_FALSE(Key("Units", "MagDecl", file).contains(u',')) << Key("Units", "MagDecl", file).toStdString();
    // The checks above are EXPECTs, which go on after a failure, so this line is still reached. An
    // ASSERT before it could leave the Brazilian locale to the tests that follow.
    QLocale::setDefault(before);
}

// A change applied at once is not undone by leaving without Ok: it sits in the record, and the
// save at the end of the run writes it.
TEST_F(OptionsFixture, ClosingWithoutOkKeepsTheChangesForTheEndOfTheRun)
{
    Show(QString());
    model->UserSelectRadio(C::RadioButton2);
    // The record already has the new unit, although Ok has not been called.
    EXPECT_EQ(Settings.DistanceUnitLabel, "km");
    // The dialog is closed with its close box; the run ends.
    SaveSettings(Parties(), WorkingSettingsPath());
    EXPECT_EQ(Key("Units", "Distance", WorkingSettingsPath()), "KM");
}
