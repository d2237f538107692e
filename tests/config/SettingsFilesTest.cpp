// Loading and saving the settings files: the main part, the options part,
// the keys held outside the record, and what a save leaves in the file.
#include "SettingsFixture.h"

#include "platform/Files.h"
#include "platform/Numbers.h"

#include <functional>

namespace {

// Every key the program reads or writes, none at its default.
QString EveryKeyFile(const QString& chartDir)
{
    // The single %1 takes the chart folder. Some entries are there for a special reason: COGTop is
    // present but empty, so its place must be derived, and keys such as ServerPort, LIB_7CS and
    // Show in Term must come through a save unchanged. MagDecl is given without the degree sign
    // that a save adds.
    return QStringLiteral(
               "[Timers]\nUpdateTimer=500\n"
               "[ChartDirectories]\npath0=%1\n"
               "[Buttons]\nSmall=Y\n"
               "[Vessel]\nMode=2\nContact=PY2ABC\nSymbol=21\nOrientedSymbol=N\nProtectedSymbol=Y\n"
               "ScaleFactor=1.5\nVectorWidthMeters=4.2\nVectorHeightMeters=12\nAntenaOffsetX=-1.5\n"
               "AntenaOffsetY=2\nLatitude=-22.908333\nLongitude=-43.17\n"
               "[GPS]\nSerialPort=COM3\nSerialSpeed=38400\nSerialThreadSleep=10\nDR=Y\nDatumWGS84=N\n"
               "[AutoPilot]\nSerialPort=COM4\nSerialSpeed=9600\nAPB=N\nRMB=Y\nVTG=N\nGLL=Y\nRMC=Y\n"
               "Timer=2\nGPSOnly=Y\n"
               "[ExtItf]\nEnabled=Y\nPortRx=5000\nPortTx=5001\nAppPath=/opt/companion/app\nStartApp=Y\n"
               "COM2=9600\nCOM5=38400\nServerPort=2000\n"
               "[NavCtrls]\nLatLonWidth=200\nLatLonHeight=60\nLatLonTop=50\nLatLonLeft=1000\n"
               "LatLonVisible=N\nCOGTop=\n"
               "[Chart]\nChartQuilt=N\nPickObjects=N\nPaintScale=Y\nRelativeMove=Y\nAutoChart=Y\n"
               "AutoChartScroll=Y\nBestChart=Y\nAlw1:1=Y\nCourseUp=Y\nRestoreWorkArea=Y\nAlarms=Y\n"
               "AlarmSound=N\nNightVisionCoef=0.5\n"
               "[Units]\nDistance=KM\nSpeed=KMH\nCourse=M\nMagDecl=21.5 E\nGPSMagDecl=Y\n"
               "Coordinates=GMS\nCoordinatesDecPlaces=2\nDistancesDecPlaces=2\n"
               "[Defaults]\nWptRadius=0.1\nShowWptRadius=Y\nShowTargetName=N\nVectorTarget=Y\n"
               "WptXTE=0.2\nMinPMA=0.5\nMinTPMA=12\nCutSpeed=0.7\nMinDepth=6\nDepthOffset=-0.4\n"
               "FontHeight=14\nIcnSymbolZoom=1.25\nTrackColor=65280\nTrackSaveInterval=30\n"
               "TrackDeltaCOG=10\nTrackDeltaDistance=0.25\nTrackRouteWptDist=2\nTrackRouteWptVar=15\n"
               "TrackANDLogic=Y\nAlarmInterval=20\nVisualAlarmDuration=6\nAutoNavNextWpt=Y\n"
               "[Voice]\nSpeakInterval=30\nCourseDeviaSpeak=10\n"
               "[S57]\nShowDeep=N\nShowText=Y\nShowShallowDeep=N\nShowTwoShades=Y\nSafetyDepth=4\n"
               "SafetyContour=6\nDeepContour=20\nShallowContour=3\nOverscale=N\nShowGrid=Y\n"
               "AntiGround=N\nTextOutline=Y\nTextSizeFactor=1.5\nActivateOnOpening=Y\n"
               "AntiGrndMinDist=2.5\nAntiGrndProf=6\nAntiGrndAlt=12\nAntiGrndAng=30\nScreenWidth=400\n"
               "ScreenHeight=300\nLIB_7CS=/usr/local\n"
               "[AIS]\nUseVDO=Y\nAutoRemoveInterval=15\n"
               "[USB]\nActivateGarminUSB=Y\nGarminModel=76\n"
               "[BlackBox]\nEnabled=N\nMaxPts=5000\n"
               "[Term]\nShow=N\n")
        .arg(chartDir);
}

} // namespace

// A missing file and an empty one must lead to the same result. The log is not cleared between the
// two passes, so the check on opened ports covers both.
TEST_F(SettingsFixture, EmptyFileGivesEveryDefaultAfterBothLoads)
{
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "empty file" : "no file");
        ResetSettings(Settings);
        if (present)
            WriteFile(WorkingSettingsPath(), QString());
        LoadBoth();

        // The expected record is built by the defaults function alone, without any file, so a
        // default that the loading code sets differently shows up as a difference between the two.
        SettingsRecord expected{};
        FillSettingsDefaults(expected);
        ExpectSameRecord(Settings, expected);
        EXPECT_EQ(Settings.MinDepth, 10.0);
        EXPECT_EQ(Settings.AntiGrndProf, 10.0);
        EXPECT_TRUE(model->AlarmsOn()) << "the dangers-ahead alarm is on by default";
        EXPECT_TRUE(model->AlarmSoundOn());
        EXPECT_EQ(model->AutoRemoveInterval(), "10");
        EXPECT_TRUE(model->SentenceChecked(0));
        EXPECT_FALSE(model->SentenceChecked(4));
        EXPECT_EQ(main.Period, 1000);
        EXPECT_FALSE(main.Small);
        EXPECT_EQ(vessel.SymbolZoom(), 1.0);
        EXPECT_TRUE(vessel.OrientedSymbol());
        EXPECT_EQ(vessel.Latitude(), StartLatitude()) << "no position in the file: the ship keeps its start";
        EXPECT_EQ(main.Geometry[0].Top, 46);
        EXPECT_EQ(main.Geometry[12].Top, 459);
        // Integer division: 1280 / 6 gives a width of 213, while 1024 / 12 gives window 0 a height
        // of 85 and 1024 / 16 gives window 1 a height of 64.
        EXPECT_EQ(main.Geometry[1].Width, 1280 / 6);
        EXPECT_EQ(main.Geometry[0].Height, 1024 / 12);
        EXPECT_EQ(main.Geometry[1].Height, 1024 / 16);
        // The right-hand column: 1280 less the window width of 213 and a margin of 42 puts its
        // left edge at 1025.
        EXPECT_EQ(main.Geometry[5].Left, 1280 - 1280 / 6 - 1280 / 30);
        EXPECT_TRUE(main.Geometry[7].Visible);
        // These folders must exist once loading is done, even when nothing is configured.
        for (const char* folder : {"Data", "Data/Waypoints", "Data/XYZ", "Sounds", "Omni", "Log", "Internet"})
            EXPECT_TRUE(FolderExists(dir.filePath(QLatin1String(folder)))) << folder;
        // Loading opens nothing: the deferred start opens each port once.
        for (const QString& call : log.Calls)
            EXPECT_FALSE(call.startsWith(QLatin1String("Open")) || call.startsWith(QLatin1String("AutoPilot"))
                         || call.startsWith(QLatin1String("StartPvt")))
                << call.toStdString();
    }
}

TEST_F(SettingsFixture, EveryKeyLoadSaveLoadSaveGivesByteIdenticalFiles)
{
    const QString charts = dir.filePath(QStringLiteral("charts"));
    // The atlas knows the same folder that path0 names in the file. The save is later expected to
    // write this one folder as path0 and to leave path1 empty.
    ASSERT_TRUE(atlas.AddDirectory(charts));
    const QString file = WorkingSettingsPath();
    WriteFile(file, EveryKeyFile(charts));

    LoadBoth();
    // A copy, because Settings itself is reset and loaded again below.
    const SettingsRecord first = Settings;
    EXPECT_EQ(Settings.DistanceUnitLabel, "km");
    // East is negative in the record, so "21.5 E" becomes -21.5; the save turns it back into a
    // positive number with its letter.
    EXPECT_EQ(Settings.MagneticDeclination, -21.5);
    EXPECT_EQ(Settings.MinDepth, 6.0);
    // The file holds seconds and the record milliseconds: Timer=2 gives 2000.
    EXPECT_EQ(Settings.AutoPilotTimer, 2000);
    EXPECT_EQ(vessel.Mode(), 2);
    // LatLonTop 50 plus LatLonHeight 60 puts the next window at 110.
    EXPECT_EQ(main.Geometry[1].Top, 50 + 60) << "an empty COGTop follows LatLon";
    SaveSettings(Parties(), file);
    const QByteArray second = Bytes(file);

    // A new run on the file just written.
    ResetSettings(Settings);
    // What the first load changed outside the record has to be undone as well. The buttons command
    // toggles, and the file's Small=Y must find large buttons again.
    main.Small = false;
    ResetVessel();
    // The file switches Garmin USB on, so the first load has left the stream running; a new run
    // begins without it.
    links.Pvt = false;
    LoadBoth();
    ExpectSameRecord(Settings, first);
    SaveSettings(Parties(), file);
    const QByteArray third = Bytes(file);
    // The two written files are compared with each other, not with the hand-written one, because
    // the first save brings values into their own formats.
    EXPECT_EQ(second, third);

    // Keys of other owners are left as they were.
    EXPECT_EQ(Key("ExtItf", "ServerPort", file), "2000");
    EXPECT_EQ(Key("S57", "SafetyDepth", file), "4");
    EXPECT_EQ(Key("S57", "LIB_7CS", file), "/usr/local");
    EXPECT_EQ(Key("Term", "Show", file), "N");
    // Values written in their own formats.
    EXPECT_EQ(Key("Units", "MagDecl", file), "21.5° E");
    // Numbers differ in format by key: here 15 is written with six decimals, while the guard
    // length just below gets two and ScaleFactor keeps its short form.
    EXPECT_EQ(Key("Defaults", "TrackRouteWptVar", file), "15.000000");
    // The record holds this length in miles: with KM chosen, 2.5 is divided by 1.852 on loading
    // and multiplied again on saving, which gives 2.50 back.
    EXPECT_EQ(Key("S57", "AntiGrndMinDist", file), "2.50");
    EXPECT_EQ(Key("Vessel", "ScaleFactor", file), "1.5");
    EXPECT_EQ(Key("ExtItf", "COM5", file), "38400");
    // COM6 is not in the source file, and the save must not invent a value for it.
    EXPECT_EQ(Key("ExtItf", "COM6", file), "");
    EXPECT_EQ(Key("ChartDirectories", "path0", file), charts);
    EXPECT_EQ(Key("ChartDirectories", "path1", file), "");
    // The source file gives these two values under Defaults, as TrackANDLogic=Y and
    // TrackDeltaDistance=0.25. Its BlackBox section lacks both keys, so finding them there shows
    // that the save wrote them.
    EXPECT_EQ(Key("BlackBox", "Logic", file), "AND");
    EXPECT_EQ(Key("BlackBox", "DeltaDistance", file), "0.250000");
}

// Covers a program that ends after the main load but before the options load. The options values
// in memory are then not the user's, and writing them would replace the settings in the file.
TEST_F(SettingsFixture, EndingBeforeTheOptionsLoadLeavesEveryOptionsKey)
{
    const QString file = WorkingSettingsPath();
    WriteFile(file, EveryKeyFile(QStringLiteral("/charts")));
    const QString before = WorkingSettingsPath() + QStringLiteral(".before");
    ASSERT_TRUE(QFile::copy(file, before));

    SettingsParties parties = Parties();
    LoadSettings(parties);
    // A null Options is how SaveSettings knows that the options part was not loaded, so this
    // precondition is checked before the save.
    ASSERT_EQ(parties.Options, nullptr);
    SaveSettings(parties, file);

    // What the main part writes: the rest keeps its text.
    auto mainKey = [](const QString& section, const QString& key) {
        const QString s = section.toLower();
        // The GPS section is shared: the main part writes SerialPort and SerialThreadSleep, while
        // SerialSpeed, DR and DatumWGS84 belong to the options and are compared. Section names are
        // matched in any case, key names exactly.
        return s == "timers" || s == "chartdirectories" || s == "buttons" || s == "vessel" || s == "navctrls"
               || (s == "gps" && (key == "SerialPort" || key == "SerialThreadSleep"));
    };
    int compared = 0;
    // The walk goes over the copy made before the save, so a key that the save removed is still
    // visited.
    for (const QString& section : GetPrivateProfileSectionNames(before))
        for (const QString& key : GetPrivateProfileKeyNames(section, before)) {
            if (mainKey(section, key))
                continue;
            ++compared;
            // The default "<missing>" tells a deleted key from one that is present but empty, such
            // as COGTop.
            EXPECT_EQ(GetPrivateProfileString(section, key, "<missing>", 256, file),
                      GetPrivateProfileString(section, key, "<missing>", 256, before))
                << section.toStdString() << "/" << key.toStdString();
        }
    // Guards against a loop that compared next to nothing, for instance because the sections could
    // not be listed.
    EXPECT_GT(compared, 80);
    EXPECT_EQ(Key("Timers", "UpdateTimer", file), "500");
}

// One key file and what loading it gives.
struct LoadCase
{
    const char* name;
    const char* file;
    // Takes the fixture as well as the record, because many keys take effect in the ship, the main
    // window, the model or the call log instead.
    std::function<void(const SettingsFixture&, const SettingsRecord&)> check;
};

// Public read access to the fixture's parts, for check functions that receive the fixture as a
// plain reference. A case that needs another part needs another accessor here.
class SettingsLoadCases : public SettingsFixture
{
public:
    const FakeMainWindow& Main() const { return main; }
    const VesselSettings& Vessel() const { return vessel; }
    const OptionsModel& Model() const { return *model; }
    const FakeLinks& Links() const { return links; }
    const CallLog& Log() const { return log; }
};

TEST_F(SettingsLoadCases, KeysGiveTheirValues)
{
    using F = SettingsLoadCases;
    // LoadCase passes the base fixture, so the checks cast down to reach the accessors. The cast
    // is valid because the loop at the end passes *this, whose class derives from
    // SettingsLoadCases.
    auto self = [](const SettingsFixture& f) -> const F& { return static_cast<const F&>(f); };
    const LoadCase cases[] = {
        {"distance KM in any case", "[Units]\nDistance=kM\n",
         [](auto&, const SettingsRecord& s) {
             EXPECT_EQ(s.DistanceFactor, 1.852);
             EXPECT_EQ(s.DistanceUnitLabel, "km");
         }},
        {"unknown distance is miles", "[Units]\nDistance=yards\n",
         [](auto&, const SettingsRecord& s) {
             // An unknown unit is not an error: the factor falls back to 1.0 and the label to "M",
             // both at once, so that numbers and label agree.
             EXPECT_EQ(s.DistanceFactor, 1.0);
             EXPECT_EQ(s.DistanceUnitLabel, "M");
         }},
        {"course M keeps the declination", "[Units]\nCourse=m\nMagDecl=21.5 E\n",
         [self](auto& f, const SettingsRecord& s) {
             EXPECT_EQ(s.CourseRefLabel, "M");
             EXPECT_EQ(s.MagneticDeclination, -21.5);
             EXPECT_EQ(self(f).Vessel().MagneticVariation(), -21.5);
         }},
        {"course T: no declination, the ship still takes it", "[Units]\nCourse=T\nMagDecl=21.5 E\n",
         [self](auto& f, const SettingsRecord& s) {
             EXPECT_EQ(s.CourseRefLabel, "T");
             // With true courses the record's declination is zeroed, so displayed courses are not
             // corrected, while the ship still receives the variation of -21.5 from the file.
             EXPECT_EQ(s.MagneticDeclination, 0.0);
             EXPECT_EQ(self(f).Vessel().MagneticVariation(), -21.5);
         }},
        {"empty waypoint radius and TPMA", "[Defaults]\nWptRadius=\nMinTPMA=\n",
         [](auto&, const SettingsRecord& s) {
             EXPECT_EQ(s.WptRadius, 0.1);
             EXPECT_EQ(s.MinTPMA, 1.0);
         }},
        {"empty font height reads as it is written back", "[Defaults]\nFontHeight=\n",
         [](auto&, const SettingsRecord& s) { EXPECT_EQ(s.FontHeight, 16); }},
        {"datum WGS84 whatever the file", "[GPS]\nDatumWGS84=N\n",
         [self](auto& f, const SettingsRecord& s) {
             // The file's N is overruled, and the box is shown ticked but disabled, so the user
             // cannot choose another datum.
             EXPECT_TRUE(s.DatumWGS84);
             EXPECT_TRUE(self(f).Model().Control(OptionsControl::GpsWGS84).Checked);
             EXPECT_FALSE(self(f).Model().Control(OptionsControl::GpsWGS84).Enabled);
         }},
        {"alarms off stay off without dangers ahead", "[S57]\nAntiGround=N\n[Chart]\nAlarms=N\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_FALSE(self(f).Model().AlarmsOn()); }},
        {"dangers ahead switch the alarms on", "[S57]\nAntiGround=Y\n[Chart]\nAlarms=N\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_TRUE(self(f).Model().AlarmsOn()); }},
        {"minimum depth is the guard zone's", "[Defaults]\nMinDepth=5\n[S57]\nAntiGrndProf=10\n",
         [](auto&, const SettingsRecord& s) {
             // Two keys hold one depth. With MinDepth=5 and AntiGrndProf=10 the guard zone's 10
             // wins, and both fields end up equal.
             EXPECT_EQ(s.MinDepth, 10.0);
             EXPECT_EQ(s.AntiGrndProf, 10.0);
         }},
        {"guard length in km", "[Units]\nDistance=KM\n[S57]\nAntiGrndMinDist=1.85\n",
         [self](auto& f, const SettingsRecord& s) {
             // The file's value is in the displayed unit: 1.85 km becomes about 0.9989 miles in
             // the record, and the control multiplies it by 1.852 again to show 1.850 km.
             EXPECT_DOUBLE_EQ(s.AntiGrndMinDist, 1.85 / 1.852);
             EXPECT_EQ(self(f).Model().Control(OptionsControl::Edit28).Text, DisplayDecimalPoint(QStringLiteral("1.850 km")));
         }},
        {"missing guard length under MT is one mile", "[Units]\nDistance=MT\n",
         [](auto&, const SettingsRecord& s) { EXPECT_EQ(s.AntiGrndMinDist, 1.0); }},
        {"small buttons need an upper-case Y", "[Buttons]\nSmall=y\n[Chart]\nCourseUp=y\n",
         [self](auto& f, const SettingsRecord& s) {
             // The same lower-case y is refused for Small but accepted for CourseUp, so the two
             // keys are not read by the same rule.
             EXPECT_FALSE(self(f).Main().Small);
             EXPECT_TRUE(s.CourseUp);
         }},
        {"small buttons Y runs the command once", "[Buttons]\nSmall=Y\n",
         [self](auto& f, const SettingsRecord&) {
             EXPECT_TRUE(self(f).Main().Small);
             // Exactly one run matters because the command toggles: a second would restore the
             // large buttons.
             EXPECT_EQ(self(f).Log().Calls.count("SmallButtons"), 1);
         }},
        {"vessel mode is absolute", "[Vessel]\nMode=-2\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_EQ(self(f).Vessel().Mode(), 2); }},
        {"a missing mode leaves the ship's", "[Vessel]\nContact=X\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_EQ(self(f).Vessel().Mode(), StartMode()); }},
        {"latitude without longitude sets no position", "[Vessel]\nLatitude=-22.9\nLongitude=\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_EQ(self(f).Vessel().Latitude(), StartLatitude()); }},
        {"both set the position", "[Vessel]\nLatitude=-22.9\nLongitude=-43.2\n",
         [self](auto& f, const SettingsRecord&) {
             EXPECT_EQ(self(f).Vessel().Latitude(), -22.9);
             EXPECT_EQ(self(f).Vessel().Longitude(), -43.2);
         }},
        {"an empty symbol zoom keeps the ship visible", "[Vessel]\nScaleFactor=\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_EQ(self(f).Vessel().SymbolZoom(), 1.0); }},
        {"a device path is a port", "[GPS]\nSerialPort=/dev/ttyUSB0\n",
         [](auto&, const SettingsRecord& s) { EXPECT_EQ(s.GpsSerialPort, "/dev/ttyUSB0"); }},
        {"a port longer than its field is refused, not cut",
         "[GPS]\nSerialPort=/dev/serial/by-id/usb-1\n[AutoPilot]\nSerialPort=/dev/serial/by-id/usb-2\n",
         [](auto&, const SettingsRecord& s) {
             // At 23 characters the path does not fit. Cutting it would name a different device,
             // so the GPS falls back to the network and the autopilot is left without a port.
             EXPECT_EQ(s.GpsSerialPort, "TCPIP");
             EXPECT_EQ(s.AutoPilotSerialPort, "");
         }},
        {"night coefficient within its range", "[Chart]\nNightVisionCoef=8\n",
         [self](auto& f, const SettingsRecord& s) {
             // The coefficient is held between 0.1 and 0.9, so 8 becomes 0.9, and the text shown
             // follows the limited value.
             EXPECT_FLOAT_EQ(s.NightVisionCoef, 0.9f);
             EXPECT_EQ(self(f).Model().NightVisionCoefText(), DisplayDecimalPoint(QStringLiteral("0.9")));
         }},
        {"night coefficient beyond any number", "[Chart]\nNightVisionCoef=1e300\n",
         [self](auto& f, const SettingsRecord& s) {
             EXPECT_FLOAT_EQ(s.NightVisionCoef, 0.9f);
             // The up-down control counts in tenths, so 0.9 stands at 9. The huge input has to be
             // limited before it becomes a float or an integer, neither of which can hold 1e300.
             EXPECT_EQ(self(f).Model().Control(OptionsControl::UpDown3).Value, 9);
         }},
        {"night coefficient below its range", "[Chart]\nNightVisionCoef=-3\n",
         [self](auto& f, const SettingsRecord& s) {
             EXPECT_FLOAT_EQ(s.NightVisionCoef, 0.1f);
             EXPECT_EQ(self(f).Model().NightVisionCoefText(), DisplayDecimalPoint(QStringLiteral("0.1")));
         }},
        {"a mode beyond the integers", "[Vessel]\nMode=-99999999999\n",
         [self](auto& f, const SettingsRecord&) { EXPECT_EQ(self(f).Vessel().Mode(), 2147483647); }},
        {"distance decimals clamped", "[Units]\nDistancesDecPlaces=300\nCoordinatesDecPlaces=-4\n",
         [](auto&, const SettingsRecord& s) {
             // Decimal places are limited to 0 through 9: 300 becomes 9 and -4 becomes 0.
             EXPECT_EQ(s.DistancesDecPlaces, 9);
             EXPECT_EQ(s.CoordinatesDecPlaces, 0);
         }},
        {"timer seconds saturate", "[AutoPilot]\nTimer=-3000000\n",
         [](auto&, const SettingsRecord& s) { EXPECT_EQ(s.AutoPilotTimer, 2147483647); }},
        {"a comma reads as the decimal point", "[Defaults]\nCutSpeed=0,75\n",
         [](auto&, const SettingsRecord& s) { EXPECT_EQ(s.CutSpeed, 0.75); }},
        {"vector kernel on opening only ticks its box", "[S57]\nActivateOnOpening=Y\n",
         [self](auto& f, const SettingsRecord&) {
             EXPECT_TRUE(self(f).Model().ActivateOnOpening());
             // Loading just records the choice; no vector chart call is logged at this point.
             EXPECT_TRUE(self(f).Log().Calls.filter("S57").isEmpty());
         }},
        {"Garmin USB starts its stream, no port opens",
         "[USB]\nActivateGarminUSB=Y\n[GPS]\nSerialPort=COM1\n[AutoPilot]\nSerialPort=COM2\n"
         "[ExtItf]\nCOM3=4800\n",
         [self](auto& f, const SettingsRecord&) {
             // The filter matches "Open" anywhere in an entry, so it covers OpenPort, OpenAuxPort
             // and AutoPilotOpen, although the file names a port for each of them.
             EXPECT_EQ(self(f).Log().Calls.filter("Open").size(), 0);
             EXPECT_EQ(self(f).Log().Calls.count("StartPvt"), 1);
             // Extra ports are counted from zero, so COM3 has index 2. Its box is ticked even
             // though the port is not opened.
             EXPECT_TRUE(self(f).Model().ExtraPortChecked(2));
         }},
        {"instrument geometry, empty values", "[NavCtrls]\nLatLonWidth=\nLatLonHeight=\nLatLonTop=\nLatLonLeft=\n"
         "LatLonVisible=\nCOGHeight=\n",
         [self](auto& f, const SettingsRecord&) {
             const InstrumentGeometry& g = self(f).Main().Geometry[0];
             // A key that is present but empty has another fallback than a missing one: the height
             // here is 50, against 85 with no key at all.
             EXPECT_EQ(g.Width, 103);
             EXPECT_EQ(g.Height, 50);
             // The speed panel's 40 plus 20 puts the window at 60.
             EXPECT_EQ(g.Top, 40 + 20);
             EXPECT_EQ(g.Left, 0);
             // An empty value reads as hidden, whereas the windows are visible when the file says
             // nothing.
             EXPECT_FALSE(g.Visible);
             EXPECT_EQ(self(f).Main().Geometry[1].Height, 33);
         }},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so whatever a load can change is put back first. Without
        // this a started stream, small buttons or old log entries would carry over into the next
        // case and spoil its counts.
        ResetSettings(Settings);
        log.Calls.clear();
        main.Small = false;
        main.Exists.fill(false);
        ResetVessel();
        links.Pvt = false;
        WriteFile(WorkingSettingsPath(), QLatin1String(c.file));
        LoadBoth();
        c.check(*this, Settings);
    }
}

// Three lengths are typed as 1.852 km, exactly one mile, but they are not saved alike: the guard
// length goes out in the displayed unit with two decimals, the other two in miles with six.
TEST_F(SettingsFixture, GuardLengthInKmSavesTheDisplayValue)
{
    WriteFile(WorkingSettingsPath(), QStringLiteral("[Units]\nDistance=KM\n"));
    LoadBoth();
    model->SetCanvas(&view);
    model->FillControls();
    model->UserSetText(OptionsControl::Edit28, QStringLiteral("1.852 km"));
    model->UserSetText(OptionsControl::Edit2, QStringLiteral("1.852 km"));
    model->UserSetText(OptionsControl::Edit26, QStringLiteral("1.852 km"));
    model->Ok();
    const QString file = WorkingSettingsPath();
    // Rounding to two decimals loses 0.002 km, which is why this length reads 1.850 km after the
    // reload while the other two still read 1.852 km.
    EXPECT_EQ(Key("S57", "AntiGrndMinDist", file), "1.85");
    EXPECT_EQ(Key("Defaults", "WptRadius", file), "1.000000");
    EXPECT_EQ(Key("Defaults", "TrackRouteWptDist", file), "1.000000");

    // The record is cleared so that the values checked below can come only from the file.
    ResetSettings(Settings);
    LoadBoth();
    EXPECT_EQ(model->Control(OptionsControl::Edit28).Text, DisplayDecimalPoint(QStringLiteral("1.850 km")));
    EXPECT_EQ(model->Control(OptionsControl::Edit2).Text, DisplayDecimalPoint(QStringLiteral("1.852 km")));
    EXPECT_EQ(model->Control(OptionsControl::Edit26).Text, DisplayDecimalPoint(QStringLiteral("1.852 km")));
}

TEST_F(SettingsFixture, SaveWritesVesselModeFourAfterTheSwitchToDeadReckoning)
{
    LoadBoth();
    vessel.SetMode(2);
    // While this flag is set, the save writes mode 4 in place of the ship's own mode.
    main.SwitchedToDR = true;
    SaveSettings(Parties(), WorkingSettingsPath());
    EXPECT_EQ(Key("Vessel", "Mode", WorkingSettingsPath()), "4");
    // Clearing the flag brings the 2 back in the next save, which shows that the first one wrote 4
    // to the file without changing the ship's mode.
    main.SwitchedToDR = false;
    SaveSettings(Parties(), WorkingSettingsPath());
    EXPECT_EQ(Key("Vessel", "Mode", WorkingSettingsPath()), "2");
}
