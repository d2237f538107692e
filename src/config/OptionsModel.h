#pragma once
// The options model: what the options dialog ("Opções") holds and every rule
// it runs, free of widgets.
//
// The dialog TPreferDlg shows Controls() and passes each user change to one
// operation (UserSetChecked, UserSetText, UserSelectRadio, ...). The rules:
// - Load() reads the options part of the working file into the settings
//   record and into the controls, applies what loading implies (the alarms
//   are on while the dangers-ahead alarm is, the minimum depth is the guard
//   zone's least depth, ...), opens no port and then fills the controls.
// - FillControls() only sets what the controls show from the record: it runs
//   no handler and calls nothing outside, so showing the dialog any number of
//   times changes nothing.
// - A user change runs its handler at once (the settings record or the object
//   concerned changes), and a handler that sets another control runs that
//   control's handler too, exactly as a user's change of it would.
// - Ok() stores the edits the user changed since the controls were last
//   filled (an edit only shown is never read back), rebuilds the edit masks
//   and writes the working file.
// Texts are UTF-8; the controls' texts are kept as the user typed them.
#include "config/Settings.h"
#include "config/SettingsPorts.h"

#include "platform/FormFields.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

// Every control of the dialog that holds a value, by its name in the dialog.
enum class OptionsControl : int {
    // ---- tab "Principal"
    CheckBox2, CheckBox10, CheckBox6, CheckBox4, CheckBox3, CheckBox7, CheckBox5,
    CheckBox1, CheckBox11,                 // chart switches, "salva área de trabalho ao terminar"
    CheckBox26, CheckBox8,                 // "alarme sonoro", "alarmes ativos"
    Edit32, UpDown1, Edit33, UpDown2,      // repeat interval, banner time
    courseSpeak, Edit10, Edit11,           // "falar o rumo a cada", seconds, degrees
    autoNavCheckBox, CheckBox9, CheckBox23, CheckBox20,
    CheckBox27, Edit19, CheckBox28,        // targets
    Edit34, UpDown3,                       // night-vision coefficient
    CheckBox12,                            // "ativar recursos vetoriais na abertura"
    // ---- tab "Vetorial"
    CheckBox13, CheckBox15, CheckBox17, CheckBox14, CheckBox18, CheckBox19, CheckBox22,
    Edit17, Edit14, Edit16, Edit15, Edit18, CheckBox32,
    CheckBox21, CheckBox16,                // "alarme de perigos a frente", "mostra zona de guarda"
    Edit28, Edit29, Edit30, Edit31,        // guard zone
    RadioButton10, RadioButton11, RadioButton12, RadioButton13, RadioButton14,  // palette 0..4
    Edit35, Edit36,                        // screen size, mm
    // ---- tab "Unidades"
    RadioButton1, RadioButton2, RadioButton9, Edit6,   // miles, km, m; distance decimals
    RadioButton3, RadioButton4,                        // knots, km/h
    RadioButton5, RadioButton6, Edit1, GpsChkBox,      // "T", "M", declination, "ler gps"
    RadioButton7, RadioButton8, Edit3,                 // "g-m", "g-m-s", coordinate decimals
    Edit23,                                            // the decimal separator
    // ---- tab "Limites"
    Edit2, Edit4, Edit20, Edit21, Edit22, Edit24, Edit25,
    Edit7, Edit8, Edit9, RadioButton15, RadioButton16, Panel1, Edit26, Edit27,
    // ---- tab "Interfaces"
    ComboBox1, ComboBox3, ComboBox2, ComboBox4,        // GPS port, speed; autopilot port, speed
    Edit12, AutoPilotGPSOnly, CheckBox30,
    COM1CheckBox, COM16CheckBox = COM1CheckBox + 15,   // extra ports: COM1CheckBox + i
    COM1ComboBox, COM16ComboBox = COM1ComboBox + 15,   // their speeds: COM1ComboBox + i
    NavEstim, GpsWGS84, CheckBox24, CheckBox31,
    // ---- tab "Rede"
    GPSTcpIp, Memo1, AppGps, Edit13, Edit5,
    Count
};
inline constexpr int kOptionsControlCount = static_cast<int>(OptionsControl::Count);

// What one control shows.
struct ControlState
{
    bool Checked = false;  // check boxes and radio buttons
    QString Text;          // edits, lists' texts, the path memo
    int Value = 0;         // up-downs: position; Panel1: the colour (red in the low byte)
    bool Enabled = true;
    bool Edited = false;   // the user changed it since the controls were last filled
};

// When a control's value takes effect.
enum class AppliesWhen {
    AtOnce,   // its handler changes the record or the object concerned
    OnOk,     // "Ok" takes it into the record (and every save into the file)
    NextRun,  // only written to the file: the program reads it at its next start
};

// One extra NMEA input port per slot: "COM1".."COM16".
inline constexpr int kExtraPorts = 16;
// The sentences the autopilot can be sent, in the list's order.
inline constexpr int kAutoPilotSentences = 5;  // APB, RMB, VTG, GLL, RMC

class OptionsModel
{
public:
    // The collaborators outside the dialog. None is owned.
    struct Services
    {
        InputPorts& Ports;
        InstrumentLinks& Links;
        VectorChartPort& VectorCharts;
        ShellActions& Shell;
        OwnVesselSettings& Vessel;
    };

    // settings: the program's record. classItems: the vector object class
    // list's item texts ("ACHARE - Anchorage area", ...); each item's first
    // word is its acronym. workingFile: the run's working settings file.
    OptionsModel(SettingsRecord& settings, Services services, QStringList classItems,
                 QString workingFile);

    // ---- creation and showing
    // Loads the options part of the working file (the dialog's creation):
    // presets, keys, the loading rules, then FillControls. Opens no port.
    void Load();
    // Whether Load has run: until then SaveSettings leaves every options key
    // of the file as it is.
    bool Loaded() const { return loaded_; }
    // The chart view the chart switches act on; null for none (set before each showing).
    void SetCanvas(ChartViewPort* view) { canvas_ = view; }
    ChartViewPort* Canvas() const { return canvas_; }
    // What the controls show, from the record (at creation and each showing).
    // Silent: no handler runs, nothing outside is called or changed.
    void FillControls();

    // ---- what the dialog shows
    const ControlState& Control(OptionsControl control) const;
    const std::array<ControlState, kOptionsControlCount>& Controls() const { return controls_; }
    // Whether the vector controls of tab "Vetorial" are enabled (the kernel is ready).
    bool VectorControlsEnabled() const;
    // The items of a list control (ComboBox1..4, COMnComboBox); empty for others.
    static QStringList ItemsOf(OptionsControl list);
    // The item of a list equal to the text (case ignored), or -1: the item shown selected.
    static int EqualItem(OptionsControl list, const QString& text);
    // When the value of a control takes effect. The autopilot sentence list
    // takes effect on "Ok" (through the file), the class list at once.
    static AppliesWhen WhenApplied(OptionsControl control);
    const QStringList& ClassItems() const { return classItems_; }
    bool ClassVisible(int index) const;
    bool SentenceChecked(int index) const;
    // "Dados recebidos": the latest lines, at most kMemo3Lines.
    static constexpr int kMemo3Lines = 100;
    const QStringList& Memo3() const { return memo3_; }

    // ---- what other parts read (the controls that hold settings)
    bool AlarmsOn() const { return Checked(OptionsControl::CheckBox8); }
    // The same as loading the options from file would make it, without
    // loading them: for the controls that show it before the options exist.
    static bool AlarmsOnInFile(const SettingsRecord& settings, const QString& workingFile);
    bool AlarmSoundOn() const { return Checked(OptionsControl::CheckBox26); }
    bool GarminUsb() const { return Checked(OptionsControl::CheckBox31); }
    // [AIS] AutoRemoveInterval: minutes, as the edit's text.
    QString AutoRemoveInterval() const { return Text(OptionsControl::Edit19); }
    bool ActivateOnOpening() const { return Checked(OptionsControl::CheckBox12); }
    bool UseVDO() const { return Checked(OptionsControl::CheckBox24); }
    bool BlackBoxChecked() const { return Checked(OptionsControl::CheckBox20); }
    bool ExtraPortChecked(int slot) const;
    QString ExtraPortSpeed(int slot) const;
    // The texts the settings file keeps as typed.
    // The field shows the user's decimal mark; the file keeps the point that older builds read.
    QString MagDeclText() const { return Text(OptionsControl::Edit1).replace(QLatin1Char(','), QLatin1Char('.')); }
    QString TimerText() const { return Text(OptionsControl::Edit12); }
    QString AlarmIntervalText() const { return Text(OptionsControl::Edit32); }
    QString VisualAlarmText() const { return Text(OptionsControl::Edit33); }
    QString NightVisionCoefText() const { return Text(OptionsControl::Edit34); }
    // "ponto decimal": what replaces the point in the number readouts.
    QString DecimalSeparatorText() const { return Text(OptionsControl::Edit23); }
    // A separator numbers can be read with: not empty and without a digit.
    static bool UsableDecimalSeparator(const QString& text);
    QString GpsSpeedText() const { return Text(OptionsControl::ComboBox3); }
    QString AutoPilotPortText() const { return Text(OptionsControl::ComboBox2); }
    QString AutoPilotSpeedText() const { return Text(OptionsControl::ComboBox4); }
    // The companion program chosen: kept from creation (or "Procura") until saved.
    QString AppPathText() const { return Text(OptionsControl::Memo1); }
    bool ExtItfChecked() const { return Checked(OptionsControl::GPSTcpIp); }
    bool StartAppChecked() const { return Checked(OptionsControl::AppGps); }
    bool DeadReckoningChecked() const { return Checked(OptionsControl::NavEstim); }

    // ---- the user's changes: one operation per change, each runs its handler
    void UserSetChecked(OptionsControl control, bool checked);
    // An unusable decimal separator is refused: the field keeps its text.
    void UserSetText(OptionsControl control, const QString& text);
    // Checks one radio button of its group (the others uncheck).
    void UserSelectRadio(OptionsControl radio);
    // Up-downs: the new position.
    void UserSetPosition(OptionsControl upDown, int position);
    void UserSetClassVisible(int index, bool visible);
    void UserSetSentence(int index, bool checked);
    // The colour dialog's answer (not called when it was cancelled).
    void UserChoseTrackColour(int colour);
    // "Procura": the program file chosen.
    void UserChoseAppPath(const QString& path);
    // "Restart": the external-interface server listens again on Edit5's port.
    void RestartServer();
    // "Testa NMEA", "Cliente/Servidor".
    void TestNmea();
    void ClientServer();
    // A line of the external interface for "Dados recebidos".
    void AddReceivedLine(const QString& line);

    // ---- the buttons
    // What keeps "Ok" from taking the dialog's values, in its words, and the
    // control (as an int) it is about: an edited number field that does not
    // read whole ("abc" is no radius) or is out of its range (a radius below
    // 0), a port that is no whole number of 1 to 65535. None when "Ok" may run.
    FormProblem OkProblem() const;
    // "Ok": the changed edits into the record, the masks, the receive port,
    // then the working file. The dialog then closes with the result Ok.
    void Ok();
    // "Salvar padrão": asks, and on Yes writes the program folder's orvodef.ini.
    void SaveAsDefault();
    // Who writes a settings file (SaveSettings with the program's parties).
    void SetSaver(std::function<void(const QString& file)> saver) { saver_ = std::move(saver); }

    // The message of a port that cannot be opened.
    static QString PortUnavailableText() { return QStringLiteral("Esta porta não está disponível!"); }

private:
    ControlState& State(OptionsControl control);
    bool Checked(OptionsControl control) const { return Control(control).Checked; }
    QString Text(OptionsControl control) const { return Control(control).Text; }
    // Sets a control's state as a user change does: runs its handler when the
    // value differs.
    void ChangeChecked(OptionsControl control, bool checked);
    void ChangeText(OptionsControl control, const QString& text);
    void RunHandler(OptionsControl control);

    void LoadKeys();
    void ApplyLoadRules();
    void UpdateEnabledStates();
    void FillDistanceEdits();

    // The handlers (named after the dialog's).
    void ChartSwitchChanged(OptionsControl control);
    void AlarmsChanged();
    void AntiGroundChanged();
    void AlarmIntervalChanged();
    void VisualAlarmChanged();
    void CourseSpeakChanged();
    void BlackBoxChanged();
    void NightCoefChanged();
    void PaletteChanged(int scheme);
    void DistanceUnitChanged(int which);
    void SpeedUnitChanged(int which);
    void CourseChanged();
    void CoordinateFormatChanged(int format);
    void LimitEditChanged(OptionsControl control);
    void TrackIntervalChanged();
    void GpsPortChanged();
    void AutoPilotPortChanged();
    void ExtraPortClicked(int slot);
    void ExtraPortsConfigChanged();
    void GarminUsbChanged();
    void ExtItfChanged();
    void ReopenExtraPorts(bool clearFailed);
    bool ExtraPortsConfigAllowed() const;
    void ResetVectorView();
    bool ListenOn(int port);
    void ReportPortRefused(int port);
    void AddMemo3(const QString& line);

    SettingsRecord& settings_;
    Services services_;
    QStringList classItems_;
    QString workingFile_;
    ChartViewPort* canvas_ = nullptr;
    std::function<void(const QString&)> saver_;
    std::array<ControlState, kOptionsControlCount> controls_{};
    std::vector<bool> classVisible_;
    std::array<bool, kAutoPilotSentences> sentences_{};
    QStringList memo3_;
    bool loaded_ = false;
};
