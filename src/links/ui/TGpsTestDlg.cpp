/*
 * Mirrors a GpsMonitor in two tabs, one with the decoded values and the log, the other with a
 * queue of sentences to feed. The buttons change the monitor, whose Changed callback lets
 * KeepClock start Timer1. A tick has the monitor feed the input, then Refresh copies the new state
 * into the controls and KeepClock stops the timer when nothing is left to do. The shown* fields
 * remember how much of the monitor is already on screen, so an unchanged revision costs no redraw.
 */
#include "links/ui/TGpsTestDlg.h"

#include "links/GpsMonitor.h"
#include "platform/AppDir.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TGpsTestDlg::TGpsTestDlg(GpsMonitor& monitor, Nmea* input, QWidget* parent)
    : QDialog(parent), monitor_(monitor), input_(input)
{
    setObjectName(QStringLiteral("GpsTestDlg"));
    setWindowTitle(LoadStr(1200));
    auto* layout = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);

    auto* nmeaPage = new QWidget(Pages);
    auto* grid = new QGridLayout(nmeaPage);
    // The array holds the addresses of the members, so the loop creates Label1 to Label5
    // themselves, in columns 0 to 4 of the first row.
    QLabel** labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = new QLabel(nmeaPage);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        grid->addWidget(*labels[i], 0, i);
    }
    LastNMEALabel = new QLabel(nmeaPage);
    LastNMEALabel->setObjectName(QStringLiteral("LastNMEALabel"));
    grid->addWidget(LastNMEALabel, 1, 0, 1, 5);
    RichEdit1 = new QPlainTextEdit(nmeaPage);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    grid->addWidget(RichEdit1, 2, 0, 1, 5);
    Button4 = new QPushButton(QStringLiteral(">> Clipboard"), nmeaPage);
    Button4->setObjectName(QStringLiteral("Button4"));
    grid->addWidget(Button4, 3, 0);
    CheckBox1 = new QCheckBox(QStringLiteral("grava no log"), nmeaPage);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Set before the toggled signal is connected below, so showing the monitor's present setting
    // does not write it back.
    CheckBox1->setChecked(monitor_.WritesToProgramLog());
    grid->addWidget(CheckBox1, 3, 1);
    Pages->addTab(nmeaPage, QStringLiteral("NMEA"));

    auto* simPage = new QWidget(Pages);
    auto* sim = new QGridLayout(simPage);
    ComboBox1 = new QComboBox(simPage);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems(GpsMonitor::CannedSentences());
    sim->addWidget(ComboBox1, 0, 0);
    Button3 = new QPushButton(QStringLiteral(">>"), simPage);
    Button3->setObjectName(QStringLiteral("Button3"));
    sim->addWidget(Button3, 0, 1);
    Button2 = new QPushButton(QStringLiteral("..."), simPage);
    Button2->setObjectName(QStringLiteral("Button2"));
    sim->addWidget(Button2, 0, 2);
    ListBox1 = new QListWidget(simPage);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    sim->addWidget(ListBox1, 1, 0, 1, 3);
    Pages->addTab(simPage, QStringLiteral("SIMUL"));

    Button1 = new QPushButton(LoadStr(151), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(Button1);

    // Hiding leaves the timer alone: lines still queued go on being fed with the window out of
    // sight.
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { monitor_.SetWriteToProgramLog(on); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(GpsMonitor::kTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // the monitor says when it changes: a queued line or, shown, a line to take
    monitor_.Changed = [this] { KeepClock(); };

    // shownRevision_ starts at the highest 64-bit value, which no monitor counting up from a low
    // number has reached, so this first call fills the controls.
    Refresh();
}

TGpsTestDlg::~TGpsTestDlg()
{
    // The callback captures this and the monitor outlives the window, so a change after
    // destruction would call into a dead object.
    monitor_.Changed = nullptr;
}

void TGpsTestDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Timer1Timer skips Refresh while the window is hidden; what changed meanwhile is caught up
    // here.
    Refresh();
}

void TGpsTestDlg::Timer1Timer()
{
    monitor_.Tick(input_);
    if (isVisible())
        Refresh();
    // Comes after Refresh, which brings shownRevision_ up to date; asked earlier, KeepClock would
    // see the window as behind and keep the timer going for a needless tick.
    KeepClock();
}

void TGpsTestDlg::KeepClock()
{
    const bool wanted = !monitor_.Queued().empty() || (isVisible() && monitor_.Revision() != shownRevision_);
    // A running timer is left as it is, because start() begins the interval anew: changes arriving
    // faster than kTickMs would otherwise put the tick off for as long as they kept coming.
    if (!wanted)
        Timer1->stop();
    else if (!Timer1->isActive())
        Timer1->start();
}

void TGpsTestDlg::Button2Click()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QDir(AppDir()).filePath(QStringLiteral("Data")),
        QStringLiteral("Arquivos texto(*.txt);;Arquivos para o VELMORA (*.vlp);;Todos (*.*)"));
    // A cancelled file dialog returns an empty path, and then nothing is queued.
    if (!path.isEmpty() && monitor_.QueueFile(path))
        Refresh();
}

void TGpsTestDlg::Button3Click()
{
    monitor_.Queue(ComboBox1->currentText());
    Refresh();
}

void TGpsTestDlg::Button4Click()
{
    QApplication::clipboard()->setText(monitor_.LogText());
}

void TGpsTestDlg::Refresh()
{
    if (monitor_.Revision() == shownRevision_)
        return;
    shownRevision_ = monitor_.Revision();
    Label1->setText(monitor_.LatitudeText());
    Label2->setText(monitor_.LongitudeText());
    Label3->setText(monitor_.TimeText());
    Label4->setText(monitor_.StatusText());
    Label5->setText(monitor_.NavigationText());
    LastNMEALabel->setText(monitor_.LastLine());
    const QStringList& lines = monitor_.LogLines();
    if (lines.size() < shownLines_ || monitor_.LogRestarts() != shownRestarts_) {
        shownRestarts_ = monitor_.LogRestarts();
        RichEdit1->clear();
        shownLines_ = 0;
    }
    // what came since the last tick goes in at once: one layout, not one per line
    if (shownLines_ < lines.size()) {
        RichEdit1->appendPlainText(lines.mid(shownLines_).join(QLatin1Char('\n')));
        shownLines_ = static_cast<int>(lines.size());
    }
    if (ListBox1->count() != static_cast<int>(monitor_.Queued().size())) {
        ListBox1->clear();
        for (const QString& line : monitor_.Queued())
            ListBox1->addItem(line);
    }
}
