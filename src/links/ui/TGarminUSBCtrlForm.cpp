/*
 * Builds the Garmin window with its three tabs, progress bar and log, and wires it to the stream
 * and the console it owns. A click on a command button goes through RunCommand to the console;
 * results come back through the GarminConsoleView overrides, which write into the labels, the bar
 * and the log. The same interface lets the check boxes and the waypoint format be read as options.
 * The chosen model is kept in the settings file and selects the entries of the two format boxes.
 * The widgets must exist before the stream and the console, since both are handed this window as
 * their view.
 */
#include "links/ui/TGarminUSBCtrlForm.h"

#include "platform/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The parent owns the button; the caller still has to place it in a layout. The object name lets
// the widget be found by name through Qt, apart from the visible text.
QPushButton* NewButton(const QString& text, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel* NewLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Qt::Window keeps this a top-level window even when a parent is given; the parent then still owns
// it. The order below matters: widgets, captions, stream, console, connections, and last the
// stored model, which needs the filled combo boxes.
TGarminUSBCtrlForm::TGarminUSBCtrlForm(GarminPvtFix& values, GarminPvtStream::DeviceFactory devices,
                                       std::function<bool()> positionsEnabled, const QString& settingsFile,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), positionsEnabled_(std::move(positionsEnabled)), settingsFile_(settingsFile)
{
    setObjectName(QStringLiteral("GarminUSBCtrlForm"));
    setWindowTitle(QStringLiteral("Garmin USB"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1);

    // page 1: the position stream
    auto* gps = new QWidget(PageControl1);
    auto* g = new QGridLayout(gps);
    LatLabel = NewLabel(QStringLiteral("-"), "LatLabel", gps);
    LonLabel = NewLabel(QStringLiteral("-"), "LonLabel", gps);
    CourseLabel = NewLabel(QStringLiteral("-"), "CourseLabel", gps);
    SpeedLabel = NewLabel(QStringLiteral("-"), "SpeedLabel", gps);
    Label10 = NewLabel(QStringLiteral("READY"), "Label10", gps);
    TimeLabel = NewLabel(QString(), "TimeLabel", gps);
    RestartsLabel = NewLabel(QStringLiteral("0"), "RestartsLabel", gps);
    LossesLabel = NewLabel(QStringLiteral("0"), "LossesLabel", gps);
    // The two counters stay out of sight, yet SetCounters keeps their text current.
    RestartsLabel->hide();
    LossesLabel->hide();
    // A copy of the label's font is enlarged, so the other labels keep their size: with a 9 point
    // default the four position values show in 13 point bold.
    QFont big = LatLabel->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    for (QLabel* l : {LatLabel, LonLabel, CourseLabel, SpeedLabel})
        l->setFont(big);
    g->addWidget(LatLabel, 0, 0);
    g->addWidget(LonLabel, 0, 1);
    g->addWidget(CourseLabel, 1, 0);
    g->addWidget(SpeedLabel, 1, 1);
    g->addWidget(Label10, 2, 0);
    g->addWidget(TimeLabel, 2, 1);
    g->addWidget(RestartsLabel, 3, 0);
    g->addWidget(LossesLabel, 3, 1);
    g->addWidget(NewLabel(QStringLiteral("!!! USE WGS-84 DATUM !!!"), "Label9", gps), 4, 0, 1, 2);
    auto* hint = new QPlainTextEdit(gps);
    hint->setObjectName(QStringLiteral("Memo1"));
    hint->setPlainText(QStringLiteral("DICA: O driver USB do seu GPS deve estar \n"
                                      "instalado antes de usar esta janela.\n"
                                      "Depois de um erro, desconecte e reconecte\n"
                                      "o cabo USB do GPS ou reinicie o programa.\n"
                                      "Para testar a conexão, use o botão INFO\n"
                                      "da página Testes: ele mostra o modelo\n"
                                      "e a versão do seu GPS."));
    // Disabled as well as read-only: the hint is greyed and can't take the focus.
    hint->setEnabled(false);
    hint->setReadOnly(true);
    g->addWidget(hint, 5, 0, 1, 2);
    CheckBox1 = new QCheckBox(gps);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    g->addWidget(CheckBox1, 6, 0, 1, 2);
    PageControl1->addTab(gps, QString());

    // page 2: transfers
    auto* transfers = new QWidget(PageControl1);
    transfers->setObjectName(QStringLiteral("TabSheet2"));
    auto* t = new QGridLayout(transfers);
    auto* down = new QGroupBox(QStringLiteral("GPS=>PC"), transfers);
    auto* dl = new QVBoxLayout(down);
    Button12 = NewButton(QStringLiteral("RTE"), "Button12", down);
    Button14 = NewButton(QStringLiteral("TRK"), "Button14", down);
    Button11 = NewButton(QStringLiteral("WPT"), "Button11", down);
    Button4 = NewButton(QStringLiteral("Protocolo"), "Button4", down);
    for (QPushButton* b : {Button12, Button14, Button11, Button4})
        dl->addWidget(b);
    auto* up = new QGroupBox(QStringLiteral("PC=>GPS"), transfers);
    auto* ul = new QVBoxLayout(up);
    Button13 = NewButton(QStringLiteral("RTE"), "Button13", up);
    Button10 = NewButton(QStringLiteral("WPT"), "Button10", up);
    ul->addWidget(Button13);
    ul->addWidget(Button10);
    // Takes up the spare height, so these two buttons stay at the top beside the taller group of
    // four.
    ul->addStretch();
    t->addWidget(down, 0, 0);
    t->addWidget(up, 0, 1);
    ModelGroup = new QGroupBox(transfers);
    ModelGroup->setObjectName(QStringLiteral("GroupBox3"));
    auto* ml = new QVBoxLayout(ModelGroup);
    ComboBox1 = new QComboBox(ModelGroup);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(garminusb::Models());
    ml->addWidget(ComboBox1);
    t->addWidget(ModelGroup, 1, 0, 1, 2);
    CheckBox3 = new QCheckBox(transfers);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);
    t->addWidget(CheckBox3, 2, 0, 1, 2);
    PageControl1->addTab(transfers, QString());

    // page 3: tests, its tab hidden
    TestPage = new QWidget(PageControl1);
    auto* x = new QGridLayout(TestPage);
    Button5 = NewButton(QStringLiteral("INFO"), "Button5", TestPage);
    Button1 = NewButton(QStringLiteral("PROTO"), "Button1", TestPage);
    Button2 = NewButton(QStringLiteral("POS"), "Button2", TestPage);
    Button3 = NewButton(QStringLiteral("COPY"), "Button3", TestPage);
    x->addWidget(Button5, 0, 0);
    x->addWidget(Button1, 0, 1);
    x->addWidget(Button2, 0, 2);
    x->addWidget(Button3, 0, 3);
    ComboBox2 = new QComboBox(TestPage);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({QStringLiteral("D109"), QStringLiteral("D110")});
    // addItems on an empty box selects its first entry; -1 undoes that, so no format counts as
    // chosen until a model supplies one. WaypointFormat returns an empty string in that state.
    ComboBox2->setCurrentIndex(-1);
    ComboBox3 = new QComboBox(TestPage);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->addItems({QStringLiteral("D301"), QStringLiteral("D302")});
    ComboBox3->setCurrentIndex(-1);
    x->addWidget(NewLabel(LoadStr(291), "Label4", TestPage), 1, 0, 1, 2);
    x->addWidget(ComboBox2, 1, 2, 1, 2);
    x->addWidget(NewLabel(LoadStr(292), "Label5", TestPage), 2, 0, 1, 2);
    x->addWidget(ComboBox3, 2, 2, 1, 2);
    CheckBox2 = new QCheckBox(TestPage);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    x->addWidget(CheckBox2, 3, 0, 1, 4);
    PageControl1->addTab(TestPage, QString());
    // Hiding the tab leaves its widgets working: ApplyModel still sets the format boxes there, and
    // DetailedLog still reads CheckBox2. The index 2 relies on the order of the addTab calls
    // above.
    PageControl1->setTabVisible(2, false);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A new progress bar has no value yet; this makes it start at 0 percent.
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);
    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    // Long entries scroll sideways instead of folding, which keeps columns in the log aligned.
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(RichEdit1, 1);

    // The tabs were added with empty titles, and the text is set by index, so this has to follow
    // the last addTab.
    SetCaptions();

    // The factory is passed on without being moved, because the console below needs it too.
    stream_ = std::make_unique<GarminPvtStream>(values, *this, devices);
    // Built after the stream, as it is given *stream_.
    console_ = std::make_unique<GarminUsbConsole>(*this, *stream_, devices);

    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button14, &QPushButton::clicked, this, [this] { Button14Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button14Click(); });
    connect(Button11, &QPushButton::clicked, this, [this] { Button11Click(); });
    connect(Button12, &QPushButton::clicked, this, [this] { Button12Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button13, &QPushButton::clicked, this, [this] { Button13Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // activated fires on a choice by the user, not on setCurrentIndex; that is why LoadModel calls
    // ApplyModel itself. It also fires when the same model is picked again, which puts that
    // model's formats back.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });

    LoadModel();
}

TGarminUSBCtrlForm::~TGarminUSBCtrlForm()
{
    // the console and the stream report to this window: end them first
    console_.reset();
    // Goes after the console, which was given this object.
    stream_.reset();
}

void TGarminUSBCtrlForm::SetCaptions()
{
    PageControl1->setTabText(0, LoadStr(285));
    PageControl1->setTabText(1, LoadStr(286));
    PageControl1->setTabText(2, LoadStr(287));
    ModelGroup->setTitle(LoadStr(289));
    CheckBox2->setText(LoadStr(295));
    CheckBox1->setText(LoadStr(296));
    CheckBox3->setText(LoadStr(297));
}

// Common path of the query and transfer buttons. The log is emptied first, so that it shows the
// output of the new command alone. While the log is hidden or disabled, the old text stays and the
// focus isn't moved; the command runs either way.
void TGarminUSBCtrlForm::RunCommand(GarminUsbConsole::Operation operation)
{
    if (RichEdit1->isVisible() && RichEdit1->isEnabled()) {
        RichEdit1->clear();
        RichEdit1->setFocus();
    }
    console_->Run(operation);
}

void TGarminUSBCtrlForm::Button5Click()
{
    RunCommand(GarminUsbConsole::Operation::ProductInfo);
}

void TGarminUSBCtrlForm::Button1Click()
{
    RunCommand(GarminUsbConsole::Operation::Protocols);
}

void TGarminUSBCtrlForm::Button14Click()
{
    RunCommand(GarminUsbConsole::Operation::Protocols);
}

void TGarminUSBCtrlForm::Button11Click()
{
    RunCommand(GarminUsbConsole::Operation::DownloadWaypoints);
}

void TGarminUSBCtrlForm::Button12Click()
{
    RunCommand(GarminUsbConsole::Operation::DownloadRoutes);
}

void TGarminUSBCtrlForm::Button10Click()
{
    RunCommand(GarminUsbConsole::Operation::UploadWaypoints);
}

void TGarminUSBCtrlForm::Button13Click()
{
    RunCommand(GarminUsbConsole::Operation::UploadRoutes);
}

void TGarminUSBCtrlForm::Button2Click()
{
    RunCommand(GarminUsbConsole::Operation::Position);
}

// The selection is just a visible sign of what was copied; the clipboard gets the whole log as
// plain text, whatever was selected before.
void TGarminUSBCtrlForm::Button3Click()
{
    RichEdit1->selectAll();
    QApplication::clipboard()->setText(RichEdit1->toPlainText());
}

void TGarminUSBCtrlForm::ComboBox1Change()
{
    ApplyModel();
}

// Selects the stored model and passes its formats on. Letter case is ignored in the comparison, so
// a stored "abc" would match a listed "ABC".
void TGarminUSBCtrlForm::LoadModel()
{
    // Drops the first entry that filling the box preselected. Without this, an unknown stored name
    // would look like the first model and be saved as such on closing.
    ComboBox1->setCurrentIndex(-1);
    const QString model = garminusb::LoadModel(settingsFile_);
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i).compare(model, Qt::CaseInsensitive) == 0)
            ComboBox1->setCurrentIndex(i);
    ApplyModel();
}

// With no model selected, or one ModelFormats has no answer for, both format boxes keep what they
// show.
void TGarminUSBCtrlForm::ApplyModel()
{
    QString waypoints, tracks;
    if (ComboBox1->currentIndex() < 0 || !garminusb::ModelFormats(ComboBox1->currentText(), waypoints, tracks))
        return;
    // These boxes aren't editable, so setCurrentText selects the entry with that text; a format
    // missing from the list leaves the selection as it was.
    ComboBox2->setCurrentText(waypoints);
    ComboBox3->setCurrentText(tracks);
}

// With nothing selected an empty name is handed over; otherwise the name is stored in the spelling
// of the list.
void TGarminUSBCtrlForm::SaveModel()
{
    garminusb::SaveModel(settingsFile_, ComboBox1->currentIndex() < 0 ? QString() : ComboBox1->currentText());
}

// Closing only hides the window: the event is ignored, so the object, its stream and its console
// live on and the window can be shown again. The model is written at this point, not at each
// change of the box.
void TGarminUSBCtrlForm::closeEvent(QCloseEvent* event)
{
    SaveModel();
    hide();
    event->ignore();
}

// ---- GarminConsoleView

void TGarminUSBCtrlForm::Log(const QString& text)
{
    // The count is checked before appending, so the log can exceed the limit by an entry before it
    // is emptied. It is then cleared as a whole, not trimmed from the top, and the new entry
    // becomes its first.
    if (RichEdit1->blockCount() > garminusb::kMaxLogLines)
        RichEdit1->clear();
    RichEdit1->appendPlainText(garminusb::LogLine(text));
}

void TGarminUSBCtrlForm::SetStatus(const QString& text)
{
    Label10->setText(text);
}

void TGarminUSBCtrlForm::ShowPosition(const QString& latitude, const QString& longitude, const QString& course,
                                      const QString& speed)
{
    LatLabel->setText(latitude);
    LonLabel->setText(longitude);
    CourseLabel->setText(course);
    SpeedLabel->setText(speed);
}

void TGarminUSBCtrlForm::SetTimeText(const QString& text)
{
    TimeLabel->setText(text);
}

void TGarminUSBCtrlForm::SetCounters(int restarts, int losses)
{
    RestartsLabel->setText(QString::number(restarts));
    LossesLabel->setText(QString::number(losses));
}

bool TGarminUSBCtrlForm::DetailedLog() const
{
    return CheckBox2->isChecked();
}

bool TGarminUSBCtrlForm::AutoRestart() const
{
    return CheckBox1->isChecked();
}

bool TGarminUSBCtrlForm::PositionsEnabled() const
{
    // An empty function counts as "not enabled"; calling it would throw. The function is asked
    // each time, so a changed option takes effect at the next call.
    return positionsEnabled_ && positionsEnabled_();
}

void TGarminUSBCtrlForm::SetProgressRange(int maximum)
{
    // A negative maximum becomes 0. Qt shows a bar with the range 0 to 0 as a busy indicator
    // without a percentage.
    ProgressBar1->setRange(0, std::max(0, maximum));
}

void TGarminUSBCtrlForm::SetProgress(int position)
{
    // QProgressBar ignores values outside its range, so the position is clamped first: with a
    // range of 0 to 10, a position of 12 fills the bar at 10 instead of leaving it where it was.
    ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TGarminUSBCtrlForm::EnableButtons(bool on)
{
    for (QPushButton* b : {Button5, Button1, Button2, Button12, Button14, Button11, Button13, Button10})
        b->setEnabled(on);
}

bool TGarminUSBCtrlForm::PreserveNames() const
{
    return CheckBox3->isChecked();
}

QString TGarminUSBCtrlForm::WaypointFormat() const
{
    // Empty means that no format is selected, which differs from any listed entry.
    return ComboBox2->currentIndex() < 0 ? QString() : ComboBox2->currentText();
}
