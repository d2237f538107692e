/*
 * Moves the settings between an ini file and the live objects gathered in SettingsParties: the
 * record, the main window, the own vessel, the chart folders and the options model. LoadSettings
 * makes the folders first, then fills the window, the record's main part, the vessel and the
 * instrument windows from the working file. SaveSettings sends keys through one Writer and flushes
 * once at the end; keys that belong to a field of the record find their section and name in the
 * settings table. The options keys are written only once the options model is loaded, so a save
 * before that leaves them as the file has them.
 */
#include "config/SettingsFiles.h"

#include "config/OptionsModel.h"
#include "config/SettingsKeys.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <cmath>

// The index is the instrument window's number everywhere: here, in kInstrumentTops and in the main
// window's geometry calls. Reordering one list alone would give a window another one's keys or
// position, and respelling a prefix would orphan the values already stored under it.
const char* const kInstrumentKeyPrefixes[kInstrumentWindows] = {
    "LatLon", "COG", "DPT", "DPTOffset", "HDG", "SOG", "WPT",
    "RTE", "BRG", "DTG", "TTG", "ETA", "XTE",
};

namespace {

// Tops for missing keys, in the order of the prefixes. They fit the heights used for empty keys:
// 46 + 50 = 96 for the second window, then steps of 33.
const int kInstrumentTops[kInstrumentWindows] = {46, 96, 129, 162, 195, 228, 261,
                                                 294, 327, 360, 393, 426, 459};
constexpr int kChartDirectoryKeys = 50;
// Port texts longer than their field are refused, never cut.
constexpr int kMaxPortChars = 14;

// The size is passed along because a string_view need not end with a zero.
QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// ---- loading

// A folder key: its path, or the program folder's subfolder of that name when
// the key is missing or empty. The folder is created when missing.
QString EnsureFolderKey(const QString& key, const QString& file)
{
    // A missing key also reads as an empty text, so one test covers both cases. The size of 254
    // counts the terminator, leaving 253 characters for the path.
    QString path = ReadSettingsKey(QStringLiteral("Directories"), key, file, 254).Text;
    // AppDir() is joined without a separator here and in the file paths below, so it has to end
    // with one.
    if (path.isEmpty())
        path = AppDir() + key;
    path = ResolvePath(NormalizeSeparators(path));
    if (!FolderExists(path))
        CreateFolder(path);
    // The path is returned even when the folder could not be created; nothing here reports that
    // failure.
    return path;
}

void CreateFolders(const QString& file)
{
    // Data comes first because its resolved path is the parent of the subfolders made in the loop.
    const QString data = EnsureFolderKey(QStringLiteral("Data"), file);
    for (const QString& sub : DataSubfolders()) {
        const QString path = ResolvePath(data + QLatin1Char('/') + sub);
        if (!FolderExists(path))
            CreateFolder(path);
    }
    // Sounds has no key: it sits in the program folder wherever Data points.
    const QString sounds = ResolvePath(AppDir() + QStringLiteral("Sounds"));
    if (!FolderExists(sounds))
        CreateFolder(sounds);
    // Called for the folders they create; the returned paths are not needed.
    for (const char* key : {"Omni", "Log", "Internet"})
        EnsureFolderKey(QLatin1String(key), file);
}

// A port name of the file: one longer than its field is refused and the
// field keeps the default.
void RefuseLongPort(FixedText<15>& field, const char* section, std::string_view fallback,
                    const QString& file)
{
    // The table-driven read asks for no more characters than the field can hold, so an overlong
    // name would arrive already cut. Reading the key again with the default size of 256 shows its
    // real length: the 15 characters of "/dev/ttyUSB0123" are refused, 14 are kept. A missing or
    // empty key has length 0 and leaves the field alone.
    const SettingsKeyText text = ReadSettingsKey(QLatin1String(section), QStringLiteral("SerialPort"), file);
    if (text.Text.size() > kMaxPortChars)
        field = fallback;
}

void LoadVessel(OwnVesselSettings& vessel, const QString& file)
{
    const QString section = QStringLiteral("Vessel");
    // Each key falls back to the outside-key table when missing or empty, and reads at most 48
    // characters.
    auto key = [&](const char* name) { return ReadOutsideKey(section, QLatin1String(name), file, 49); };
    vessel.SetSymbolZoom(SettingsReal(key("ScaleFactor")));
    const QString mode = key("Mode");
    // Still empty here means that neither the file nor the table gave a mode, so the vessel keeps
    // the one it has. Turning the empty text into a number would set mode 0 instead.
    if (!mode.isEmpty())
        vessel.SetMode(SettingsAbsoluteInteger(mode));
    vessel.SetContact(key("Contact"));
    vessel.SetOrientedSymbol(SettingsYes(key("OrientedSymbol"), true));
    vessel.SetProtectedSymbol(SettingsYes(key("ProtectedSymbol"), true));
    // Sizes lose their sign: "-12,5" loads as 12.5. The antenna offsets below keep theirs, since a
    // direction can be negative.
    vessel.SetVectorSize(std::fabs(SettingsReal(key("VectorWidthMeters"))),
                         std::fabs(SettingsReal(key("VectorHeightMeters"))));
    vessel.SetAntennaOffsetX(SettingsReal(key("AntenaOffsetX")));
    vessel.SetAntennaOffsetY(SettingsReal(key("AntenaOffsetY")));
    const QString latitude = key("Latitude");
    const QString longitude = key("Longitude");
    // A position needs both halves. With one of them empty the vessel is left without a new
    // position, rather than placed at 0 on the other axis; a written "0" is a value and counts.
    if (!latitude.isEmpty() && !longitude.isEmpty())
        vessel.SetPosition(SettingsReal(latitude), SettingsReal(longitude));
}

// One value of an instrument window: missing, empty or its integer.
int GeometryKey(const QString& key, int missing, int empty, const QString& file)
{
    // Size 9 leaves 8 characters for the number. A present text without digits, such as "abc",
    // gives 0 and not one of the two fallbacks.
    const SettingsKeyText text = ReadSettingsKey(QStringLiteral("NavCtrls"), key, file, 9);
    if (!text.Present)
        return missing;
    if (text.Text.isEmpty())
        return empty;
    return SettingsInteger(text.Text);
}

// Missing keys get a layout scaled to the screen, empty keys a fixed one, so the main window must
// know its screen size before this runs. The divisions are whole-number: a 1920 x 1080 screen
// gives width 320, height 90 for the first window and 67 for the others, and left 1920 - 320 - 64
// = 1536.
void LoadInstrumentGeometry(MainWindowSettings& window, const QString& file)
{
    const int w = window.ScreenWidth();
    const int h = window.ScreenHeight();
    InstrumentGeometry previous;
    for (int i = 0; i < kInstrumentWindows; ++i) {
        const QString prefix = QLatin1String(kInstrumentKeyPrefixes[i]);
        const bool first = i == 0;
        InstrumentGeometry g;
        g.Width = GeometryKey(prefix + QStringLiteral("Width"), w / 6, 103, file);
        g.Height = GeometryKey(prefix + QStringLiteral("Height"), first ? h / 12 : h / 16,
                               first ? 50 : 33, file);
        // An empty Top stacks the window right under the one before it, using that window's loaded
        // values: with a previous top of 96 and height of 40 it becomes 136. Height is therefore
        // read before previous is updated, and the loop has to run in index order. The first
        // window has none above it and goes 20 below the speed panel.
        g.Top = GeometryKey(prefix + QStringLiteral("Top"), kInstrumentTops[i],
                            first ? window.SpeedPanelHeight() + 20 : previous.Top + previous.Height,
                            file);
        g.Left = GeometryKey(prefix + QStringLiteral("Left"), w - w / 6 - w / 30, 0, file);
        const SettingsKeyText visible =
            ReadSettingsKey(QStringLiteral("NavCtrls"), prefix + QStringLiteral("Visible"), file, 9);
        // A missing key shows the window, but a present and empty one hides it, because
        // SettingsYes takes an empty text as no.
        g.Visible = visible.Present ? SettingsYes(visible.Text) : true;
        window.SetInstrumentGeometry(i, g);
        previous = g;
    }
}

// ---- saving

class Writer
{
public:
    explicit Writer(const QString& file) : file_(file) {}

    // Overload for names built at run time, such as a prefix plus "Width"; the one below takes
    // literals and reads them as Latin-1.
    void Key(const QString& section, const QString& key, const QString& value) const
    {
        WritePrivateProfileString(section, key, value, file_);  // a failed write is ignored
    }
    void Key(const char* section, const char* key, const QString& value) const
    {
        Key(QLatin1String(section), QLatin1String(key), value);
    }
    // A field of the record under its own section and key.
    void Field(std::string_view name, const QString& value) const
    {
        // The table decides the section and key, so loading and saving agree on them. A name the
        // table lacks writes nothing and gives no error, so check the spelling when adding a call.
        const SettingsField* field = FindSettingsField(name);
        if (field)
            Key(Q(field->Section), Q(field->Key), value);
    }
    void Yes(std::string_view name, bool yes) const { Field(name, SettingsYesNo(yes)); }
    void Int(std::string_view name, long long v) const { Field(name, QString::number(v)); }
    void Real(std::string_view name, double v, int decimals) const
    {
        Field(name, SettingsFixed(v, decimals));
    }
    void Flush() const { FlushPrivateProfile(file_); }

private:
    QString file_;
};

void SaveMainKeys(const SettingsParties& p, const Writer& w)
{
    const SettingsRecord& s = p.Record;
    w.Key("Timers", "UpdateTimer", QString::number(p.MainWindow.UpdatePeriod()));
    // All fifty slots are written at every save, the unused ones empty; otherwise a directory
    // removed from a longer list would come back at the next load. Directories from index 50 on
    // get no key.
    for (int i = 0; i < kChartDirectoryKeys; ++i) {
        QString path;
        // The clear also drops whatever a failed GetDirectory may have put in path.
        if (i >= p.Charts.DirectoryCount() || !p.Charts.GetDirectory(i, path))
            path.clear();
        w.Key(QStringLiteral("ChartDirectories"), QStringLiteral("path%1").arg(i), path);
    }
    w.Key("Buttons", "Small", SettingsYesNo(p.MainWindow.SmallButtons()));
    // While the window has switched to dead reckoning, 4 is stored in place of the vessel's own
    // mode.
    w.Key("Vessel", "Mode",
          QString::number(p.MainWindow.SwitchedToDeadReckoning() ? 4 : p.Vessel.Mode()));
    if (p.Options && p.Options->Loaded())
        w.Key("AIS", "UseVDO", SettingsYesNo(p.Options->UseVDO()));
    const OwnVesselSettings& v = p.Vessel;
    w.Key("Vessel", "Contact", v.Contact());
    w.Field("VesselSymbol", s.VesselSymbol.toQString());
    w.Key("Vessel", "OrientedSymbol", SettingsYesNo(v.OrientedSymbol()));
    w.Key("Vessel", "ProtectedSymbol", SettingsYesNo(v.ProtectedSymbol()));
    w.Key("Vessel", "ScaleFactor", SettingsFixed(v.SymbolZoom(), 1));
    w.Key("Vessel", "VectorWidthMeters", SettingsFixed(v.VectorWidth()));
    w.Key("Vessel", "VectorHeightMeters", SettingsFixed(v.VectorHeight()));
    w.Key("Vessel", "AntenaOffsetX", SettingsFixed(v.AntennaOffsetX()));
    w.Key("Vessel", "AntenaOffsetY", SettingsFixed(v.AntennaOffsetY()));
    // Without a position the two keys are not touched, so the last stored position stays in the
    // file.
    if (v.HasPosition()) {
        w.Key("Vessel", "Latitude", SettingsFixed(v.Latitude()));
        w.Key("Vessel", "Longitude", SettingsFixed(v.Longitude()));
    }
    // Written here as well as with the options, so that the port is saved even when the options
    // part was never loaded.
    w.Field("GpsSerialPort", s.GpsSerialPort.toQString());
    w.Field("SerialThreadSleep", s.SerialThreadSleep.toQString());
    for (int i = 0; i < kInstrumentWindows; ++i) {
        InstrumentGeometry g;
        // A window that gives no geometry keeps its stored keys.
        if (!p.MainWindow.InstrumentGeometryOf(i, g))
            continue;
        const QString prefix = QLatin1String(kInstrumentKeyPrefixes[i]);
        const QString section = QStringLiteral("NavCtrls");
        w.Key(section, prefix + QStringLiteral("Width"), QString::number(g.Width));
        w.Key(section, prefix + QStringLiteral("Height"), QString::number(g.Height));
        w.Key(section, prefix + QStringLiteral("Top"), QString::number(g.Top));
        w.Key(section, prefix + QStringLiteral("Left"), QString::number(g.Left));
        w.Key(section, prefix + QStringLiteral("Visible"), SettingsYesNo(g.Visible));
    }
}

// Mixes two sources: values the run works with come from the record, while check boxes and edit
// texts held by the options model come from there. Call it only with a loaded model, as
// SaveSettings checks.
void SaveOptionKeys(const SettingsRecord& s, const OptionsModel& o, const Writer& w)
{
    w.Int("FontHeight", s.FontHeight);
    w.Real("IcnSymbolZoom", s.IcnSymbolZoom, 2);

    w.Yes("PaintScale", s.PaintScale);
    w.Yes("RelativeMove", s.RelativeMove);
    w.Yes("BestChart", s.BestChart);
    w.Yes("ChartQuilt", s.ChartQuilt);
    w.Yes("Always1To1", s.Always1To1);
    w.Key("Chart", "Alarms", SettingsYesNo(o.AlarmsOn()));
    w.Yes("CourseUp", s.CourseUp);
    w.Yes("AutoChart", s.AutoChart);
    w.Yes("AutoChartScroll", s.AutoChartScroll);
    w.Yes("PickObjects", s.PickObjects);
    w.Yes("RestoreWorkArea", s.RestoreWorkArea);
    w.Key("Chart", "AlarmSound", SettingsYesNo(o.AlarmSoundOn()));

    w.Yes("Overscale", s.Overscale);
    w.Yes("ShowDeep", s.ShowDeep);
    w.Yes("ShowText", s.ShowText);
    w.Yes("ShowShallowDeep", s.ShowShallowDeep);
    w.Yes("S57ShowGrid", s.S57ShowGrid);
    w.Yes("AntiGround", s.AntiGround);
    w.Yes("TextOutline", s.TextOutline);
    // The sign is dropped here and for the depths, contours and guard-zone sizes below, so the
    // file gets their magnitudes.
    w.Real("TextSizeFactor", std::fabs(s.TextSizeFactor), 2);
    w.Yes("ShowTwoShades", s.ShowTwoShades);
    w.Key("S57", "ActivateOnOpening", SettingsYesNo(o.ActivateOnOpening()));
    // The key holds the guard-zone length in the display distance unit.
    w.Real("AntiGrndMinDist", std::fabs(s.AntiGrndMinDist * s.DistanceFactor), 2);
    w.Real("AntiGrndProf", std::fabs(s.AntiGrndProf), 2);
    w.Real("AntiGrndAlt", std::fabs(s.AntiGrndAlt), 2);
    w.Int("AntiGrndAng", s.AntiGrndAng);
    w.Int("ScreenWidth", s.ScreenWidth);
    w.Int("ScreenHeight", s.ScreenHeight);
    w.Real("DeepContour", std::fabs(s.DeepContour), 1);
    w.Real("ShallowContour", std::fabs(s.ShallowContour), 1);
    w.Real("SafetyContour", std::fabs(s.SafetyContour), 1);

    w.Key("BlackBox", "Enabled", SettingsYesNo(o.BlackBoxChecked()));

    // the limits as the run holds them: the options dialog takes none below
    // its range, so a sign the file kept is the user's own, not turned over
    w.Real("MinPMA", s.MinPMA, 6);
    w.Real("MinTPMA", s.MinTPMA, 6);
    w.Real("CutSpeed", s.CutSpeed, 6);
    w.Real("MinDepth", s.MinDepth, 6);
    w.Real("DepthOffset", s.DepthOffset, 6);
    w.Real("WptRadius", s.WptRadius, 6);
    w.Real("WptXTE", s.WptXTE, 6);
    w.Yes("ShowWptRadius", s.ShowWptRadius);
    w.Yes("ShowTargetName", s.ShowTargetName);
    w.Yes("VectorTarget", s.VectorTarget);
    // The interval goes to the field's own key and to the BlackBox section. Both are written from
    // one variable so that they cannot drift apart; the course and distance steps below are paired
    // in the same way.
    const long long interval = s.TrackSaveInterval;
    w.Int("TrackSaveInterval", interval);
    w.Key("BlackBox", "SaveInterval", QString::number(interval));
    w.Int("TrackColor", s.TrackColor);
    const long long deltaCourse = s.TrackDeltaCOG;
    w.Int("TrackDeltaCOG", deltaCourse);
    w.Key("BlackBox", "DeltaCourse", QString::number(deltaCourse));
    w.Real("TrackDeltaDistance", s.TrackDeltaDistance, 6);
    w.Key("BlackBox", "DeltaDistance", SettingsFixed(s.TrackDeltaDistance));
    w.Yes("AutoNavNextWpt", s.AutoNavNextWpt);
    w.Real("TrackRouteWptDist", s.TrackRouteWptDist, 6);
    w.Real("TrackRouteWptVar", s.TrackRouteWptVar, 6);
    w.Field("AlarmInterval", o.AlarmIntervalText());
    w.Field("VisualAlarmDuration", o.VisualAlarmText());
    w.Yes("TrackANDLogic", s.TrackANDLogic);
    // The same choice as the field above, spelled as a word in the BlackBox section instead of Y
    // or N.
    w.Key("BlackBox", "Logic", s.TrackANDLogic ? QStringLiteral("AND") : QStringLiteral("OR"));

    w.Yes("DR", o.DeadReckoningChecked());
    w.Yes("DatumWGS84", o.Control(OptionsControl::GpsWGS84).Checked);
    w.Field("GpsSerialPort", s.GpsSerialPort.toQString());
    w.Field("GpsSerialSpeed", o.GpsSpeedText());

    w.Field("AutoPilotSerialPort", o.AutoPilotPortText());
    w.Field("AutoPilotSerialSpeed", o.AutoPilotSpeedText());
    // The order must match the index SentenceChecked takes; swapping two names would store each
    // sentence's state under the other.
    static const char* const sentences[kAutoPilotSentences] = {"APB", "RMB", "VTG", "GLL", "RMC"};
    for (int i = 0; i < kAutoPilotSentences; ++i)
        w.Key("AutoPilot", sentences[i], SettingsYesNo(o.SentenceChecked(i)));
    w.Field("AutoPilotTimer", o.TimerText());
    w.Yes("AutoPilotGPSOnly", s.AutoPilotGPSOnly);

    w.Key("AIS", "UseVDO", SettingsYesNo(o.UseVDO()));
    w.Key("AIS", "AutoRemoveInterval", o.AutoRemoveInterval());
    w.Key("USB", "ActivateGarminUSB", SettingsYesNo(o.GarminUsb()));
    // Port numbers start at 1 in the file, so index 0 is COM1. An unchecked port is written empty,
    // which also drops its stored speed.
    for (int i = 0; i < kExtraPorts; ++i)
        w.Key(QStringLiteral("ExtItf"), QStringLiteral("COM%1").arg(i + 1),
              o.ExtraPortChecked(i) ? o.ExtraPortSpeed(i) : QString());
    // The coefficient as the edit holds it once kept within its range.
    w.Real("NightVisionCoef", s.NightVisionCoef, 1);

    // The factors are compared exactly, so they must be the very constants: a factor worked out to
    // almost 1.852 would be stored as MT, the choice for anything else.
    const char* distance = s.DistanceFactor == 1.0 ? "M" : (s.DistanceFactor == 1.852 ? "KM" : "MT");
    w.Key("Units", "Distance", QLatin1String(distance));
    w.Key("Units", "Speed", s.SpeedFactor == 1.0 ? QStringLiteral("KTS") : QStringLiteral("KMH"));
    // The course reference is told from the first letter of its label, so the label for true
    // courses has to start with "T" in the string table as well.
    w.Key("Units", "Course",
          s.CourseRefLabel.view().starts_with("T") ? QStringLiteral("T") : QStringLiteral("M"));
    w.Yes("GPSMagDecl", s.GPSMagDecl);
    // The typed text is stored, not the record's number: under a true course the record's
    // declination is set to 0, and the user's value would be lost.
    w.Key("Units", "MagDecl", o.MagDeclText());
    w.Key("Units", "Coordinates", s.CoordinateFormat == 0 ? QStringLiteral("GM") : QStringLiteral("GMS"));
    w.Int("CoordinatesDecPlaces", s.CoordinatesDecPlaces);
    w.Int("DistancesDecPlaces", s.DistancesDecPlaces);

    w.Yes("ExtItfEnabled", o.ExtItfChecked());
    w.Int("PortRx", s.PortRx);
    w.Int("PortTx", s.PortTx);
    // The program is started only together with the external interface, so with that switched off
    // N is stored even if its own box is checked.
    w.Yes("StartApp", o.ExtItfChecked() && o.StartAppChecked());
    w.Field("AppPath", o.AppPathText().left(254));

    w.Int("SpeakInterval", s.SpeakInterval);
    w.Int("CourseDeviaSpeak", s.CourseDeviaSpeak);
}

} // namespace

QString WorkingSettingsPath()
{
    return AppDir() + QStringLiteral("redov.ini");
}

QString DefaultSettingsPath()
{
    return AppDir() + QStringLiteral("orvodef.ini");
}

// Uses the same key as EnsureFolderKey but another fallback: the program folder itself, not its
// Log subfolder.
QString BlackBoxLogFolder(const QString& workingFile)
{
    return GetPrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Log"), AppDir(), 254, workingFile);
}

// Names relative to the Data folder. CreateFolders makes those missing at each load, so a name
// added here gets its folder at the next start.
QStringList DataSubfolders()
{
    // autoload and Epos too: the close and the first save would make them,
    // and until then the about window's diagnostics found them missing
    return {QStringLiteral("Waypoints"), QStringLiteral("Areas"),  QStringLiteral("Texts"),
            QStringLiteral("Tracks"),    QStringLiteral("Targets"), QStringLiteral("Icones"),
            QStringLiteral("Export"),    QStringLiteral("Import"),  QStringLiteral("XYZ"),
            QStringLiteral("autoload"),  QStringLiteral("Epos")};
}

void LoadSettings(SettingsParties& parties)
{
    const QString file = WorkingSettingsPath();
    // Comes first so that the folders exist before any other setting is applied.
    CreateFolders(file);
    parties.MainWindow.SetUpdatePeriod(
        SettingsInteger(ReadOutsideKey(QStringLiteral("Timers"), QStringLiteral("UpdateTimer"), file)));
    // Small takes only an upper-case Y. The command is run just for yes; for no the window stays
    // as it was built.
    if (SettingsYes(ReadOutsideKey(QStringLiteral("Buttons"), QStringLiteral("Small"), file), true))
        parties.MainWindow.RunSmallButtonsCommand();
    SettingsRecord& s = parties.Record;
    // The signed declination it returns is not used here. The port checks below must come after
    // this call, which would otherwise overwrite their defaults with the cut name.
    ReadSettingsPart(SettingsPart::Main, s, file);
    RefuseLongPort(s.GpsSerialPort, "GPS", "TCPIP", file);
    RefuseLongPort(s.AutoPilotSerialPort, "AutoPilot", "", file);
    LoadVessel(parties.Vessel, file);
    LoadInstrumentGeometry(parties.MainWindow, file);
}

// Returns no result, and a failed write goes unnoticed by the caller. The file may be the working
// copy or the defaults; each key is replaced singly, so keys not written here survive in it.
void SaveSettings(const SettingsParties& parties, const QString& file)
{
    const Writer writer(file);
    SaveMainKeys(parties, writer);
    // Before the options part is loaded its keys keep what the file holds.
    if (parties.Options && parties.Options->Loaded())
        SaveOptionKeys(parties.Record, *parties.Options, writer);
    writer.Flush();
}
