// The options dialog driven offscreen: the couplings through its widgets,
// showing and closing that changes nothing, "Ok", "Salvar padrão", ports on
// pseudo-terminals through the COMn table, and a picture of each tab.
#include "SettingsFixture.h"

#include "shell/NmeaInputPorts.h"
#include "config/ui/TPreferDlg.h"
#include "config/ui/MaskedEdit.h"
#include "config/ui/UpDown.h"
#include "geo/Geopoint.h"
#include "links/Nmea.h"
#include "links/PtySupport.h"
#include "links/Serialdevice.h"
#include "platform/Numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <termios.h>

#include <functional>

using C = OptionsControl;

namespace {

// Answers of the colour and file dialogs, and what they were asked.
struct ChooserAnswers
{
    // Empty means the user cancelled, which is also the answer a test gets when it sets nothing.
    std::optional<QColor> Colour;
    QString File;
    QColor AskedColour;
    // Counts the calls of both choosers together, while AskedColour is written by the colour one
    // alone.
    int Asked = 0;

    // Both lambdas hold this, so the struct has to outlive the dialog and must not be moved or
    // copied away from under it. They read Colour and File when they are called, so a test can
    // change its answers after the dialog is built.
    TPreferDlg::Choosers Choosers()
    {
        TPreferDlg::Choosers c;
        c.Colour = [this](QWidget*, const QColor& initial) {
            ++Asked;
            AskedColour = initial;
            return Colour;
        };
        c.ProgramFile = [this](QWidget*, const QString&) {
            ++Asked;
            return File;
        };
        return c;
    }
};

// Base for the dialog's tests. A test writes a working file if it needs one, calls Open(), drives
// the widgets with the static helpers, then checks the widgets, the global Settings and the fakes'
// logs. The helpers are static so that the table's lambdas can call them without a fixture object.
class PreferDlg : public SettingsFixture
{
public:
    // Reached by the table's steps too.
    using SettingsFixture::links;
    using SettingsFixture::log;
    using SettingsFixture::messages;
    using SettingsFixture::vessel;
    using SettingsFixture::view;

protected:
    void TearDown() override
    {
        // The dialog was built on *model and given &view, so it goes before the base fixture is
        // torn down.
        dlg.reset();
        SettingsFixture::TearDown();
    }

    // The program's loads on the working file as it stands, then the dialog
    // created and shown on the fake chart view.
    void Open()
    {
        // Has to come first: the next line dereferences model, which the table of couplings resets
        // before each Open().
        LoadBoth();
        dlg = std::make_unique<TPreferDlg>(*model, answers.Choosers());
        dlg->SetCanvas(&view);
        dlg->show();
        // Loading and the first showing may leave entries of their own. Clearing last means the
        // logs hold only what the test's own steps cause.
        log.Calls.clear();
        messages.Clear();
    }
public:
    // Public because the table's lambdas call it through a PreferDlg&. Inside a test, which is a
    // derived class, C++ refuses protected access through a reference to the base.
    void WorkingFile(const QString& text) { WriteFile(WorkingSettingsPath(), text); }

protected:

    // Types into an edit as the user does: everything selected, then the keys.
    static void Type(QLineEdit* edit, const QString& text)
    {
        // With everything selected, the first key replaces the old text instead of adding to it.
        edit->selectAll();
        // An empty string would send no keys at all and leave the selected text standing, so
        // Delete clears it.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    // Types a number into an edit and enters it.
    static void Enter(QLineEdit* edit, const QString& text)
    {
        Type(edit, text);
        // Return ends the entry. Type() alone changes only the text, which is how the tests tell a
        // coupling that follows each key from one that waits for the entry.
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Types a port into an editable list and enters it.
    static void Enter(QComboBox* list, const QString& text)
    {
        // Needs an editable list, since lineEdit() is null on any other.
        Type(list->lineEdit(), text);
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    }
    // Clicks a button on its tab, brought to the front first.
    static void Click(QAbstractButton* button)
    {
        // Looks for the page that holds the button and selects it, because a widget on a page at
        // the back is hidden. A button that is on no page leaves the current tab as it is.
        if (auto* d = dynamic_cast<TPreferDlg*>(button->window()))
            for (int i = 0; i < d->PageControl1->count(); ++i)
                if (d->PageControl1->widget(i)->isAncestorOf(button))
                    d->PageControl1->setCurrentIndex(i);
        // Lets the events of the page change run before the button's height is read and the click
        // is sent.
        QCoreApplication::processEvents();
        // on the indicator: a radio button takes clicks only there and on its text
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // Declared before dlg, and so destroyed after it: the dialog's choosers point into this
    // object.
    ChooserAnswers answers;
    std::unique_ptr<TPreferDlg> dlg;
};

} // namespace

TEST_F(PreferDlg, CaptionsTabsAndSize)
{
    Open();
    EXPECT_EQ(dlg->windowTitle(), "Opções");
    EXPECT_EQ(dlg->size(), QSize(533, 437));
    const QStringList tabs = {"Principal", "Vetorial", "Unidades", "Limites", "Interfaces", "Rede"};
    ASSERT_EQ(dlg->PageControl1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(dlg->PageControl1->tabText(i), tabs[i]);
    EXPECT_EQ(dlg->Button1->text(), "Ok");
    EXPECT_EQ(dlg->Button3->text(), "Salvar padrão");
    EXPECT_EQ(dlg->Button3->toolTip(), "Salvar configuração atual como padrão");
    // controls by their names, with their captions
    const struct {
        const char* name;
        const char* caption;
    } named[] = {
        {"CheckBox2", "auto carta"},
        {"CheckBox11", "salva área de trabalho ao terminar"},
        {"courseSpeak", "falar o rumo a cada"},
        {"CheckBox21", "alarme de perigos a frente"},
        {"RadioButton14", "noturna"},
        {"RadioButton9", "m"},
        {"RadioButton16", "OU"},
        {"COM16CheckBox", "COM16"},
        {"CheckBox31", "meu GPS é Garmin USB"},
        {"Button9", "Restart"},
        {"Button10", "Cliente/Servidor"},
    };
    for (const auto& n : named) {
        auto* button = dlg->findChild<QAbstractButton*>(QLatin1String(n.name));
        // Stops the test here, as the next line would dereference the null pointer.
        ASSERT_NE(button, nullptr) << n.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(n.caption)) << n.name;
    }
    EXPECT_FALSE(dlg->CheckBox28->isVisibleTo(dlg.get())) << "alvo vetorial is never shown";
    EXPECT_EQ(dlg->CheckListBox3->count(), ClassItems().size());
    EXPECT_EQ(dlg->ComboBox1->count(), 17);
    EXPECT_EQ(dlg->ComboBox2->itemText(0), "GPS");
    EXPECT_EQ(dlg->ComboBox3->itemText(0), "");
}

// No working file is written first, so these are the values and states that the load gives by
// itself.
TEST_F(PreferDlg, FirstShowingOfAnEmptyFile)
{
    Open();
    const struct {
        QLineEdit* edit;
        const char* text;
    } shown[] = {
        {dlg->Edit2, "0.050 M"},  {dlg->Edit4, "0.050 M"},  {dlg->Edit20, "1.000 M"},
        {dlg->Edit21, "5.0 min"}, {dlg->Edit22, "0.5 kts"}, {dlg->Edit24, "10.0 m"},
        {dlg->Edit25, "0.00 m"},  {dlg->Edit7, "0 s"},      {dlg->Edit8, "5 °"},
        {dlg->Edit9, "1.000 M"},  {dlg->Edit26, "1.000 M"}, {dlg->Edit27, "5 °"},
        {dlg->Edit6, "3"},        {dlg->Edit29, "10.0 m"},
    };
    // The table is written with a decimal point, and DisplayDecimalPoint turns each text into the
    // form the edits show.
    for (const auto& s : shown)
        EXPECT_EQ(s.edit->text(), DisplayDecimalPoint(QString::fromUtf8(s.text))) << s.edit->objectName().toStdString();
    EXPECT_TRUE(dlg->RadioButton1->isChecked());
    EXPECT_TRUE(dlg->RadioButton3->isChecked());
    EXPECT_TRUE(dlg->RadioButton5->isChecked());
    EXPECT_TRUE(dlg->RadioButton7->isChecked());
    EXPECT_TRUE(dlg->CheckBox8->isChecked()) << "alarms on";
    EXPECT_TRUE(dlg->GpsWGS84->isChecked());
    EXPECT_FALSE(dlg->GpsWGS84->isEnabled());
    EXPECT_EQ(dlg->ComboBox1->currentText(), "TCPIP");
    // the external-application group is off with its box
    EXPECT_FALSE(dlg->GPSTcpIp->isChecked());
    EXPECT_FALSE(dlg->Edit5->isEnabled());
    EXPECT_FALSE(dlg->Button9->isEnabled());
    EXPECT_FALSE(dlg->Button2->isEnabled());
    // no vector kernel: its controls are off, the guard zone's values are not
    EXPECT_FALSE(dlg->CheckBox13->isEnabled());
    EXPECT_FALSE(dlg->CheckListBox3->isEnabled());
    EXPECT_TRUE(dlg->Edit28->isEnabled());
    EXPECT_TRUE(dlg->RadioButton12->isEnabled());
    // links.Present is empty here, so no COM port exists and no box can be ticked.
    for (QCheckBox* box : dlg->ComPortBoxes)
        EXPECT_FALSE(box->isEnabled());
}

TEST_F(PreferDlg, CouplingsThroughTheWidgets)
{
    // One row of the table. The loop runs before, then Open(), then act, then check, so before
    // prepares what is loaded and act works on a dialog already showing it.
    struct Case {
        const char* name;
        std::function<void(PreferDlg&)> before; // on the working file and fakes, before loading
        std::function<void(TPreferDlg&)> act;
        std::function<void(PreferDlg&, TPreferDlg&)> check;
    };
    auto nothing = [](PreferDlg&) {};
    const Case cases[] = {
        {"unchecking the alarms unchecks the dangers-ahead alarm",
         [](PreferDlg& f) { f.WorkingFile("[S57]\nAntiGround=Y\n"); },
         [](TPreferDlg& d) { Click(d.CheckBox8); },
         [](PreferDlg&, TPreferDlg& d) {
             // The file had turned the dangers-ahead alarm on, and the click was on the other box.
             // Widget, setting and model are each checked, as any one of them could lag behind.
             EXPECT_FALSE(d.CheckBox8->isChecked());
             EXPECT_FALSE(d.CheckBox21->isChecked());
             EXPECT_FALSE(Settings.AntiGround);
             EXPECT_FALSE(d.Model().AlarmsOn());
         }},
        {"the dangers-ahead alarm checks the alarms",
         [](PreferDlg& f) { f.WorkingFile("[S57]\nAntiGround=N\n[Chart]\nAlarms=N\n"); },
         [](TPreferDlg& d) { d.CheckBox21->setChecked(true); },
         [](PreferDlg&, TPreferDlg& d) {
             // The step used setChecked() and no mouse, so the coupling has to follow the box's
             // state and not a click.
             EXPECT_TRUE(d.CheckBox8->isChecked());
             EXPECT_TRUE(Settings.AntiGround);
         }},
        {"a lower repeat interval lowers the banner time",
         [](PreferDlg& f) { f.WorkingFile("[Defaults]\nAlarmInterval=10\nVisualAlarmDuration=4\n"); },
         [](TPreferDlg& d) { Enter(d.Edit32, "3"); },
         [](PreferDlg&, TPreferDlg& d) {
             // The banner time may not exceed the repeat interval. The file gives 10 and 4;
             // entering 3 for the interval puts it below 4, so the banner time comes down to 3 in
             // its edit, its up-down and the settings.
             EXPECT_EQ(d.Edit33->text(), "3");
             EXPECT_EQ(d.UpDown2->Position(), 3);
             EXPECT_EQ(Settings.AlarmInterval, 3);
             EXPECT_EQ(Settings.VisualAlarmDuration, 3);
         }},
        {"a longer banner time raises the repeat interval",
         [](PreferDlg& f) { f.WorkingFile("[Defaults]\nAlarmInterval=10\nVisualAlarmDuration=4\n"); },
         [](TPreferDlg& d) { Enter(d.Edit33, "20"); },
         [](PreferDlg&, TPreferDlg& d) {
             // The same rule from the other side: a banner time of 20 is above the interval of 10,
             // so the interval goes up to 20.
             EXPECT_EQ(d.Edit32->text(), "20");
             EXPECT_EQ(Settings.AlarmInterval, 20);
         }},
        {"a repeat interval typed digit by digit keeps the banner time below it",
         [](PreferDlg& f) { f.WorkingFile("[Defaults]\nAlarmInterval=10\nVisualAlarmDuration=4\n"); },
         [](TPreferDlg& d) { Enter(d.Edit32, "30"); },
         [](PreferDlg&, TPreferDlg& d) {
             // Typing 30 passes through "3", which is below the banner time of 4. Were the rule
             // applied at each key, the banner time would drop to 3 and stay there; it remains 4
             // because only the entered value counts.
             EXPECT_EQ(d.Edit33->text(), "4");
             EXPECT_EQ(Settings.AlarmInterval, 30);
             EXPECT_EQ(Settings.VisualAlarmDuration, 4);
         }},
        {"the up-down steps the repeat interval",
         [](PreferDlg& f) { f.WorkingFile("[Defaults]\nAlarmInterval=10\nVisualAlarmDuration=4\n"); },
         [](TPreferDlg& d) { Click(d.UpDown1->Up); },
         [](PreferDlg&, TPreferDlg& d) {
             // One click is one step, from the file's 10 to 11, and it reaches the setting without
             // Return.
             EXPECT_EQ(d.Edit32->text(), "11");
             EXPECT_EQ(Settings.AlarmInterval, 11);
         }},
        {"the night coefficient's up-down writes its edit and repaints",
         nothing,
         [](TPreferDlg& d) { Click(d.UpDown3->Up); },
         [](PreferDlg& f, TPreferDlg& d) {
             EXPECT_EQ(d.Edit34->text(), DisplayDecimalPoint(QStringLiteral("0.9")));
             // Compared as float: 0.9 has no exact binary form, and the float nearest to it
             // differs from the double.
             EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.9f);
             EXPECT_TRUE(f.log.Calls.contains("FreeTileCache"));
             EXPECT_TRUE(f.log.Calls.contains("RefreshChartWindows"));
         }},
        {"the minimum depth is the guard zone's least depth",
         nothing,
         [](TPreferDlg& d) { Type(d.Edit24, "7.5 m"); },
         [](PreferDlg&, TPreferDlg& d) {
             // Type() sends no Return, so both the second edit and the two settings follow the
             // text while it is being typed.
             EXPECT_EQ(d.Edit29->text(), "7.5 m");
             EXPECT_DOUBLE_EQ(Settings.MinDepth, 7.5);
             EXPECT_DOUBLE_EQ(Settings.AntiGrndProf, 7.5);
         }},
        {"kilometres show every distance again",
         nothing,
         [](TPreferDlg& d) { Click(d.RadioButton2); },
         [](PreferDlg&, TPreferDlg& d) {
             EXPECT_TRUE(d.RadioButton2->isChecked());
             EXPECT_FALSE(d.RadioButton1->isChecked());
             // The radius is held in nautical miles: 0.05 x 1.852 = 0.0926, shown with three
             // decimals as 0.093. Reading that text back would give about 0.0502, hence the check
             // below that the stored 0.05 is untouched.
             EXPECT_EQ(d.Edit2->text(), DisplayDecimalPoint(QStringLiteral("0.093 km")));
             EXPECT_EQ(d.Edit20->text(), DisplayDecimalPoint(QStringLiteral("1.852 km")));
             EXPECT_DOUBLE_EQ(Settings.DistanceFactor, 1.852);
             EXPECT_DOUBLE_EQ(Settings.WptRadius, 0.05) << "showing is no edit";
         }},
        {"speaking the course enables its two edits",
         [](PreferDlg& f) { f.WorkingFile("[Voice]\nSpeakInterval=30\nCourseDeviaSpeak=10\n"); },
         [](TPreferDlg& d) { Click(d.courseSpeak); },
         [](PreferDlg&, TPreferDlg& d) {
             // The file's interval of 30 has the box checked, so this click turns it off. That
             // disables both edits and sets the interval to 0, but the course deviation keeps its
             // 10.
             EXPECT_FALSE(d.Edit10->isEnabled());
             EXPECT_FALSE(d.Edit11->isEnabled());
             EXPECT_EQ(Settings.SpeakInterval, 0);
             EXPECT_EQ(Settings.CourseDeviaSpeak, 10);
         }},
        {"a port that is no serial port becomes the network",
         nothing,
         [](TPreferDlg& d) { Enter(d.ComboBox1, "GARMIN"); },
         [](PreferDlg& f, TPreferDlg& d) {
             // Text that does not name a COM port falls back without a message, unlike the absent
             // COM5 in the next case.
             EXPECT_EQ(d.ComboBox1->currentText(), "TCPIP");
             EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
             EXPECT_TRUE(f.messages.Questions().isEmpty());
         }},
        {"an absent GPS port is reported",
         nothing,
         [](TPreferDlg& d) { Enter(d.ComboBox1, "COM5"); },
         [](PreferDlg& f, TPreferDlg& d) {
             // COM5 is a proper port name, but links.Present is empty. The list falls back to the
             // network just the same, this time after telling the user.
             EXPECT_EQ(d.ComboBox1->currentText(), "TCPIP");
             ASSERT_EQ(f.messages.Questions().size(), 1);
             EXPECT_EQ(f.messages.Questions()[0].text, "Esta porta não está disponível!");
             EXPECT_EQ(f.messages.Questions()[0].caption, "Erro");
         }},
        {"the GPS port cannot be an extra port too",
         [](PreferDlg& f) {
             f.WorkingFile("[Ports]\n[ExtItf]\n");
             f.links.Present = {"COM3", "COM4"};
         },
         [](TPreferDlg& d) {
             Enter(d.ComboBox1, "COM3");
             Click(d.CheckBox30);
             Click(d.ComPortBoxes[2]);
             Click(d.ComPortBoxes[3]);
         },
         [](PreferDlg& f, TPreferDlg& d) {
             // The boxes count from zero, so COMn is ComPortBoxes[n - 1]: index 2 is COM3 and
             // index 3 is COM4.
             EXPECT_EQ(Settings.GpsSerialPort, "COM3");
             EXPECT_EQ(f.vessel.Mode(), 4);
             EXPECT_TRUE(d.ComPortBoxes[2]->isEnabled());
             // The box is enabled, since COM3 exists, but the click does not stick because the GPS
             // already has that port. COM4, clicked the same way, is accepted and opened.
             EXPECT_FALSE(d.ComPortBoxes[2]->isChecked());
             EXPECT_TRUE(d.ComPortBoxes[3]->isChecked());
             EXPECT_FALSE(d.ComPortBoxes[0]->isEnabled()) << "COM1 does not exist";
             EXPECT_FALSE(f.log.Calls.contains("OpenAuxPort 2 COM3 4800"));
             EXPECT_TRUE(f.log.Calls.contains("OpenAuxPort 3 COM4 4800"));
             // [ExtItf] in the file is empty, so 4800 is the speed a port gets when none was
             // given.
             EXPECT_EQ(d.ComPortSpeeds[3]->currentText(), "4800");
         }},
        {"the external application's box enables its group",
         nothing,
         [](TPreferDlg& d) { Click(d.GPSTcpIp); },
         [](PreferDlg&, TPreferDlg& d) {
             EXPECT_TRUE(Settings.ExtItfEnabled);
             // The list's type is spelled out because the widgets are of different classes, from
             // which the compiler cannot deduce a common element type.
             for (QWidget* w : std::initializer_list<QWidget*>{d.Edit5, d.Edit13, d.Memo1, d.AppGps, d.Button2, d.Button9})
                 EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
         }},
        {"\"Restart\" listens on the edit's port and logs it",
         nothing,
         [](TPreferDlg& d) {
             Click(d.GPSTcpIp);
             Type(d.Edit5, "5000");
             Click(d.Button9);
         },
         [](PreferDlg& f, TPreferDlg& d) {
             // The 5000 was typed without Return, so the button has to find the port in the edit
             // as it stands.
             EXPECT_TRUE(f.log.Calls.contains("RestartExtItfServer 5000"));
             EXPECT_EQ(Settings.PortRx, 5000);
             // The order matters: the old server is reported closed before the new one is reported
             // open.
             EXPECT_EQ(d.Memo3->toPlainText(), "TCP Srv close.\nTCP Srv 5000 open...");
         }},
        {"\"noturna\" sets the scheme and night vision, the dialog stays open",
         nothing,
         [](TPreferDlg& d) { Click(d.RadioButton14); },
         [](PreferDlg& f, TPreferDlg& d) {
             EXPECT_EQ(Settings.ColourScheme, 4);
             EXPECT_TRUE(Settings.NightMode);
             EXPECT_TRUE(f.log.Calls.contains("ChooseNightPalette 4"));
             EXPECT_TRUE(f.log.Calls.contains("S57ResetView"));
             EXPECT_TRUE(d.isVisible());
             EXPECT_TRUE(d.RadioButton14->isChecked());
         }},
        {"\"diurna\" from night ends night vision, the dialog stays open",
         nothing,
         [](TPreferDlg& d) {
             Click(d.RadioButton14);
             Click(d.RadioButton10);
         },
         [](PreferDlg& f, TPreferDlg& d) {
             // Goes to night first and then back, so that night vision is really on when "diurna"
             // has to end it. The log holds the calls of both steps.
             EXPECT_EQ(Settings.ColourScheme, 0);
             EXPECT_FALSE(Settings.NightMode);
             EXPECT_TRUE(f.log.Calls.contains("ChooseNightPalette 0"));
             EXPECT_TRUE(d.isVisible());
         }},
        {"a chart switch goes through the view",
         nothing,
         [](TPreferDlg& d) { Click(d.CheckBox2); },
         [](PreferDlg& f, TPreferDlg& d) {
             // Compares the whole log and not just one entry, so a second call or an unneeded
             // repaint would fail here.
             EXPECT_EQ(f.log.Calls, QStringList{"SetAutoChart 1"});
             EXPECT_TRUE(Settings.AutoChart);
             EXPECT_TRUE(d.CheckBox2->isChecked());
         }},
        {"a switch the view refuses shows its old state",
         [](PreferDlg& f) {
             f.view.Refuse = {"SetQuilt"};
             f.WorkingFile("[Chart]\nChartQuilt=N\n");
         },
         [](TPreferDlg& d) { Click(d.CheckBox4); },
         [](PreferDlg& f, TPreferDlg& d) {
             // The call did reach the view and was turned down. The box must then show the state
             // that still holds, not the one the click asked for, and the setting stays at the
             // file's N.
             EXPECT_TRUE(f.log.Calls.contains("SetQuilt 1 refused"));
             EXPECT_FALSE(d.CheckBox4->isChecked());
             EXPECT_FALSE(Settings.ChartQuilt);
         }},
        {"the class list sets the vector filter",
         [](PreferDlg&) { Settings.VectorKernelReady = true; },
         [](TPreferDlg& d) { d.CheckListBox3->item(1)->setCheckState(Qt::Unchecked); },
         [](PreferDlg& f, TPreferDlg& d) {
             // The list is enabled only because before set VectorKernelReady; without it the list
             // is off, as on the first showing.
             EXPECT_TRUE(d.CheckListBox3->isEnabled());
             // Only item 1, ACHARE, was unchecked. BOYLAT is sent as well, with its unchanged 1,
             // so a change does not send just the class that was touched.
             EXPECT_TRUE(f.log.Calls.contains("S57SetClassFilter BOYLAT 1"));
             EXPECT_TRUE(f.log.Calls.contains("S57SetClassFilter ACHARE 0"));
             EXPECT_FALSE(d.Model().ClassVisible(1));
         }},
        {"the coordinate format rebuilds the masks at once",
         nothing,
         [](TPreferDlg& d) { Click(d.RadioButton8); },
         [](PreferDlg&, TPreferDlg&) {
             EXPECT_EQ(Settings.CoordinateFormat, 1);
             EXPECT_EQ(Settings.LatEditMask.toQString(), QString::fromUtf8(">00°00'00.000\" L;0;_"));
             // a position typed next is read in the format the edit shows
             QLineEdit edit;
             SetEditMask(edit, Settings.LatEditMask.toQString());
             // The keys fill the mask's blanks from the cursor on, so it has to stand at the first
             // one.
             edit.setCursorPosition(0);
             // The mask supplies the separators, so only digits and the letter are typed:
             // 22°54'30.000" S, which is 22 + 54/60 + 30/3600 = 22.908333333, negative for south.
             QTest::keyClicks(&edit, QStringLiteral("225430000S"));
             Latitude lat;
             ASSERT_TRUE(lat.Parse(MaskedEditValue(edit, Settings.LatEditMask.toQString())));
             EXPECT_NEAR(lat.Degrees(), -22.908333333, 1e-9);
         }},
        {"the declination with \"M\" is the magnetic declination",
         nothing,
         [](TPreferDlg& d) {
             Click(d.RadioButton6);
             Type(d.Edit1, "21.5 E");
         },
         [](PreferDlg& f, TPreferDlg&) {
             EXPECT_EQ(Settings.CourseRefLabel.toQString(), "M");
             // East is stored as negative, so "21.5 E" becomes -21.5. The vessel must hold the
             // same value as the settings.
             EXPECT_DOUBLE_EQ(Settings.MagneticDeclination, -21.5);
             EXPECT_DOUBLE_EQ(f.vessel.MagneticVariation(), -21.5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog refers to the model, so it is destroyed first.
        dlg.reset();
        model.reset();
        // Settings is global and the files and fakes are shared by the rows, so all of them are
        // put back here. Otherwise a row's result would depend on the rows before it.
        ResetSettings(Settings);
        QFile::remove(WorkingSettingsPath());
        ForgetProfileFile(WorkingSettingsPath());
        view.Refuse.clear();
        links.Present.clear();
        ResetVessel();
        // Runs after the resets, which would undo what it sets, and before Open(), which loads it.
        c.before(*this);
        Open();
        c.act(*dlg);
        c.check(*this, *dlg);
    }
}

TEST_F(PreferDlg, ColourAndProgramChoosers)
{
    WorkingFile("[Defaults]\nTrackColor=255\n");
    Open();
    // First round cancels, second chooses. The dialog must pass the present colour as the initial
    // one and store nothing on a cancel.
    answers.Colour = std::nullopt;
    Click(dlg->Panel1);
    EXPECT_EQ(answers.AskedColour, QColor(255, 0, 0)) << "red in the low byte";
    EXPECT_EQ(Settings.TrackColor, 255) << "cancelled";
    answers.Colour = QColor(0, 0, 255);
    Click(dlg->Panel1);
    // Blue lies in the third byte, so QColor(0, 0, 255) is stored as 0xff0000, the mirror of the
    // red 255 above.
    EXPECT_EQ(Settings.TrackColor, 0xff0000);

    // "Button2" is disabled until this box is checked, and a click on a disabled button does
    // nothing.
    Click(dlg->GPSTcpIp);
    answers.File = QStringLiteral("/opt/gps/companion");
    Click(dlg->Button2);
    EXPECT_EQ(dlg->Memo1->toPlainText(), "/opt/gps/companion");
    // a path chosen is kept over later showings until it is saved
    dlg->hide();
    dlg->show();
    EXPECT_EQ(dlg->Memo1->toPlainText(), "/opt/gps/companion");
    EXPECT_EQ(model->AppPathText(), "/opt/gps/companion");
}

TEST_F(PreferDlg, ShowingAndClosingFiveTimesChangesNothing)
{
    // The values that filling through handlers would change: course "M" with
    // a declination, the voice, a GPS port at 38400, extra ports on COM1 and
    // COM10, the autopilot at 9600, km with no decimals.
    WorkingFile("[Units]\nDistance=KM\nDistancesDecPlaces=0\nCourse=M\nMagDecl=21.5 E\n"
                "[Voice]\nSpeakInterval=30\nCourseDeviaSpeak=10\n"
                "[GPS]\nSerialPort=COM10\nSerialSpeed=38400\n"
                "[AutoPilot]\nSerialPort=COM2\nSerialSpeed=9600\n"
                "[ExtItf]\nCOM1=4800\nCOM10=19200\nEnabled=Y\nPortRx=5001\n"
                "[Defaults]\nWptRadius=0.05\nWptXTE=0.05\n[Vessel]\nMode=1\n");
    // Set before Open(), so that the ports named in the file exist when the dialog is first
    // filled.
    links.Present = {"COM1", "COM2", "COM10"};
    vessel.SetMode(1);
    Open();
    // Taken after Open(), so that changes made by the load itself are not blamed on the showings
    // that follow.
    const SettingsRecord before = Settings;
    const QByteArray file = Bytes(WorkingSettingsPath());
    const double variation = vessel.MagneticVariation();
    for (int i = 0; i < 5; ++i) {
        dlg->hide();
        dlg->show();
        dlg->PageControl1->setCurrentIndex(i % 6);
        // Closes without accepting. From the second round on, the hide() above finds the dialog
        // already hidden, and show() fills it afresh.
        dlg->reject();
    }
    ExpectSameRecord(before, Settings);
    EXPECT_EQ(Bytes(WorkingSettingsPath()), file);
    // Open() emptied the log, so any entry would be a handler set off while the controls were
    // being filled.
    EXPECT_TRUE(log.Calls.isEmpty()) << log.Calls.join(", ").toStdString();
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_EQ(vessel.Mode(), 1);
    EXPECT_DOUBLE_EQ(vessel.MagneticVariation(), variation);
    // what the dialog shows is what was loaded
    dlg->show();
    EXPECT_EQ(dlg->ComboBox1->currentText(), "COM10");
    EXPECT_EQ(dlg->ComboBox3->currentText(), "38400");
    EXPECT_EQ(dlg->ComboBox4->currentText(), "9600");
    EXPECT_TRUE(dlg->RadioButton6->isChecked());
    EXPECT_EQ(dlg->Edit1->text(), DisplayDecimalPoint(QStringLiteral("21.5° E")));
    EXPECT_EQ(dlg->Edit10->text(), "30 s");
    EXPECT_TRUE(dlg->ComPortBoxes[0]->isChecked());
    EXPECT_EQ(dlg->ComPortSpeeds[9]->currentText(), "19200");
    // 0.05 x 1.852 = 0.0926, which is "0 km" with no decimals. This is the risky display: if it
    // were read back, the radius would become 0.
    EXPECT_EQ(dlg->Edit2->text(), "0 km");
}

TEST_F(PreferDlg, OkWritesTheWorkingFileAndKeepsUntouchedDistances)
{
    Open();
    Click(dlg->RadioButton2);
    Type(dlg->Edit6, "0");
    // A number without a unit is taken in the unit now chosen, so this is 2 km.
    Type(dlg->Edit4, "2");
    Click(dlg->Button1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());
    const QString file = WorkingSettingsPath();
    EXPECT_EQ(Key("Units", "Distance", file), "KM");
    EXPECT_EQ(Key("Units", "DistancesDecPlaces", file), "0");
    EXPECT_DOUBLE_EQ(Settings.WptRadius, 0.05) << "shown as 0 km, never edited";
    // Stored in nautical miles: 2 / 1.852 is about 1.08. The edited distance is converted, while
    // the untouched one above keeps its exact value.
    EXPECT_NEAR(Settings.WptXTE, 2 / 1.852, 1e-12);
}

// "Ok" with a limit out of its range beside a good one: the dialog stays open
// on tab "Limites" with the field focused, says what is wrong, and neither
// the run's settings nor the working file change.
TEST_F(PreferDlg, OkWithALimitOutOfRangeChangesNothing)
{
    const struct {
        // A pointer to member, since each row opens a new dialog and a plain widget pointer would
        // belong to the old one.
        QLineEdit* TPreferDlg::*field;
        const char* typed;
        const char* message;
    } cases[] = {
        {&TPreferDlg::Edit2, "-1", "Raio Wpt.: -1 deve ser maior ou igual a 0."},
        {&TPreferDlg::Edit2, "abc", "Raio Wpt.: \"abc\" não é um número"},
        {&TPreferDlg::Edit8, "-30", "var.Rumo maior que: -30 fora da faixa de 0 a 360."},
    };
    for (const auto& c : cases) {
        WorkingFile("[Defaults]\nWptRadius=0.050000\nWptXTE=0.050000\n");
        Open();
        const QByteArray file = Bytes(WorkingSettingsPath());
        const double radius = Settings.WptRadius;
        const int deltaCourse = Settings.TrackDeltaCOG;
        // A good value in another field. As the file must stay the same to the byte, the refusal
        // has to stop this one from being saved too.
        Type(dlg->Edit4, "0,2");
        QLineEdit* field = (*dlg).*c.field;
        Type(field, QString::fromUtf8(c.typed));
        Click(dlg->Button1);
        EXPECT_TRUE(dlg->isVisible()) << c.typed << ": the dialog stays open";
        EXPECT_EQ(dlg->PageControl1->currentWidget()->isAncestorOf(field), true) << c.typed;
        // Asks the dialog for its own focus widget, which is known even when the offscreen window
        // is not the active one.
        EXPECT_EQ(dlg->focusWidget(), field) << c.typed;
        ASSERT_EQ(messages.Questions().size(), 1) << c.typed;
        EXPECT_TRUE(messages.Questions()[0].text.contains(QString::fromUtf8(c.message)))
            << messages.Questions()[0].text.toStdString();
        EXPECT_DOUBLE_EQ(Settings.WptRadius, radius) << c.typed << ": no negative radius for the run";
        EXPECT_EQ(Settings.TrackDeltaCOG, deltaCourse) << c.typed;
        EXPECT_EQ(Bytes(WorkingSettingsPath()), file) << c.typed << ": nothing saved";
        dlg->hide();
    }
}

TEST_F(PreferDlg, SaveAsDefaultAnsweredNoLeavesTheDefaultFile)
{
    const QString defaults = DefaultSettingsPath();
    WriteFile(defaults, "[Units]\nDistance=MT\n");
    const QByteArray was = Bytes(defaults);
    Open();
    // Queued before the click, because the question is asked and answered while the click is being
    // handled.
    messages.QueueAnswer(IDNO);
    Click(dlg->Button3);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Salvar configuração atual como padrão?");
    EXPECT_EQ(Bytes(defaults), was);
    EXPECT_TRUE(dlg->isVisible());

    messages.QueueAnswer(IDYES);
    Click(dlg->Button3);
    // The file was just rewritten, so it is forgotten before Key() reads it.
    ForgetProfileFile(defaults);
    // The key was MT and is now M, so the "yes" did replace the default file's content.
    EXPECT_EQ(Key("Units", "Distance", defaults), "M");
}

namespace {

// The NMEA input's ports, counting the opens.
class CountingPorts final : public InputPorts
{
public:
    explicit CountingPorts(InputPorts& real) : real_(real) {}
    void ClosePorts() override { real_.ClosePorts(); }
    bool OpenPort(const QString& port, int speed) override
    {
        // The network is no serial port: choosing it is passed on but not noted.
        if (port != QLatin1String("TCPIP"))
            Opens << QStringLiteral("%1 %2").arg(port).arg(speed);
        return real_.OpenPort(port, speed);
    }
    bool RetryPort(const QString& port, int speed) override { return real_.RetryPort(port, speed); }
    bool OpenAuxPort(int slot, const QString& port, int speed) override
    {
        Opens << QStringLiteral("aux %1 %2 %3").arg(slot).arg(port).arg(speed);
        return real_.OpenAuxPort(slot, port, speed);
    }
    void CloseAuxPort(int slot) override { real_.CloseAuxPort(slot); }
    bool AuxPortOpen(int slot) const override { return real_.AuxPortOpen(slot); }
    bool PortExists(const QString& port) const override { return real_.PortExists(port); }
    void SetUseVDO(bool on) override { real_.SetUseVDO(on); }

    QStringList Opens;

private:
    // Not owned; the wrapped ports have to outlive this object.
    InputPorts& real_;
};

} // namespace

// Runs the dialog against a real Nmea on two pseudo-terminals instead of the fake ports. It builds
// the model and dialog itself and does not use Open(), because the model has to work on the
// counting ports.
class PreferDlgOnPtys : public PreferDlg
{
protected:
    void SetUp() override
    {
        PreferDlg::SetUp();
        ASSERT_TRUE(gps.ok());
        ASSERT_TRUE(extra.ok());
        // COM3 and COM4 lead to the two pseudo-terminals, while COM5 leads to a device that does
        // not exist, for the test of an absent port.
        WorkingFile(QStringLiteral("[Ports]\nCOM3=%1\nCOM4=%2\nCOM5=/dev/ttyNONE5\n")
                        .arg(QString::fromStdString(gps.slavePath()), QString::fromStdString(extra.slavePath())));
        SettingsParties parties = Parties();
        LoadSettings(parties);
        MakeModel(ports, links);
        model->Load();
        dlg = std::make_unique<TPreferDlg>(*model, answers.Choosers());
        dlg->SetCanvas(&view);
        dlg->show();
    }
    void TearDown() override
    {
        // The dialog and the model are members of the base fixtures and would outlive this class's
        // ports, to which the model refers. They are therefore released here, the dialog first,
        // before the ports are closed.
        dlg.reset();
        model.reset();
        nmea.ClosePorts();
        PreferDlg::TearDown();
    }

    // The order of these members matters: each wrapper refers to the one before it, and
    // destruction runs backwards, from ports through real and nmea to the terminals.
    Pty gps;
    Pty extra;
    Nmea nmea;
    NmeaInputPorts real{nmea};
    CountingPorts ports{real};
};

TEST_F(PreferDlgOnPtys, GpsPortChosenAt38400OpensOnceAtThatSpeed)
{
    // The speed is chosen before the port, so the one open expected below already has to use it.
    dlg->ComboBox3->setCurrentIndex(OptionsModel::EqualItem(C::ComboBox3, QStringLiteral("38400")));
    Enter(dlg->ComboBox1, QStringLiteral("COM3"));
    // Leaving the edit is another way for an entry to end, after the Return in Enter(), and must
    // not open the port a second time.
    dlg->ComboBox1->lineEdit()->clearFocus();
    ASSERT_NE(nmea.GpsPort(), nullptr);
    EXPECT_TRUE(nmea.GpsPort()->IsOpen());
    EXPECT_EQ(SpeedOf(nmea.GpsPort()), static_cast<speed_t>(B38400));
    EXPECT_EQ(ports.Opens, QStringList{"COM3 38400"});
    EXPECT_EQ(vessel.Mode(), 4);
    EXPECT_TRUE(messages.Questions().isEmpty());
    // Each showing sets the port and speed lists again, which must not be taken for a new choice.
    for (int i = 0; i < 5; ++i) {
        dlg->hide();
        dlg->show();
    }
    EXPECT_EQ(ports.Opens, QStringList{"COM3 38400"}) << "showing reopens nothing";
    EXPECT_EQ(dlg->ComboBox1->currentText(), "COM3");
}

TEST_F(PreferDlgOnPtys, ExtraPortChosenAt38400OpensOnceAtThatSpeed)
{
    Click(dlg->CheckBox30);
    ASSERT_TRUE(dlg->ComPortBoxes[3]->isEnabled()) << "COM4 exists through the table";
    // Chosen while the port is still unticked, so that ticking it opens it once, at the right
    // speed.
    dlg->ComPortSpeeds[3]->setCurrentIndex(OptionsModel::EqualItem(C::COM1ComboBox, QStringLiteral("38400")));
    Click(dlg->ComPortBoxes[3]);
    EXPECT_TRUE(dlg->ComPortBoxes[3]->isChecked());
    ASSERT_NE(nmea.AuxPort(3), nullptr);
    EXPECT_TRUE(nmea.AuxPort(3)->IsOpen());
    EXPECT_EQ(SpeedOf(nmea.AuxPort(3)), static_cast<speed_t>(B38400));
    EXPECT_EQ(ports.Opens, QStringList{"aux 3 COM4 38400"});
}

TEST_F(PreferDlgOnPtys, AbsentPortIsReportedAndFallsBackToTheNetwork)
{
    Enter(dlg->ComboBox1, QStringLiteral("COM5"));
    // The same outcome as with the fake ports in the table, here reached through the real COMn
    // lookup and a device that is missing.
    EXPECT_EQ(nmea.GpsPort(), nullptr);
    EXPECT_EQ(dlg->ComboBox1->currentText(), "TCPIP");
    EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Esta porta não está disponível!");
    EXPECT_EQ(messages.Questions()[0].caption, "Erro");
}

TEST_F(PreferDlg, PictureOfEachTab)
{
    Open();
    // The pictures are written beside the test program, for a person to look at; the test itself
    // checks only their size and that they could be saved.
    const QString folder = QCoreApplication::applicationDirPath();
    for (int i = 0; i < dlg->PageControl1->count(); ++i) {
        dlg->PageControl1->setCurrentIndex(i);
        const QImage picture = dlg->grab().toImage();
        EXPECT_EQ(picture.size(), QSize(533, 437));
        // The index keeps the names apart and in tab order, and the caption tells which tab it is.
        const QString path = QDir(folder).filePath(
            QStringLiteral("TPreferDlg-%1-%2.png").arg(i).arg(dlg->PageControl1->tabText(i)));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }
}
