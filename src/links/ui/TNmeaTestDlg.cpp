/*
 * Lets the user play an NMEA script into the input at a chosen pace. RUN hands the script and
 * interval to the feeder and starts it; after that each timeout calls the feeder's Tick. Every
 * run, stop and tick ends in Show, which sets the output text, the buttons and the timer from the
 * feeder's state, so that state is held in one place.
 */
#include "links/ui/TNmeaTestDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

TNmeaTestDlg::TNmeaTestDlg(Nmea* input, QWidget* parent) : QDialog(parent), input_(input)
{
    setObjectName(QStringLiteral("NmeaTestDlg"));
    setWindowTitle(QStringLiteral("NMEA"));
    auto* grid = new QGridLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(Memo1, 0, 0, 1, 4);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    grid->addWidget(Memo2, 0, 4, 1, 3);
    UpDown1 = new QSpinBox(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setRange(0, NmeaFeeder::kMaxInterval);
    UpDown1->setValue(NmeaFeeder::kDefaultInterval);
    grid->addWidget(UpDown1, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("ms"), this), 1, 1);
    Button1 = new QPushButton(QStringLiteral("RUN"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("STOP!"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setEnabled(false);
    CheckBox2 = new QCheckBox(QStringLiteral("repeat"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button3 = new QPushButton(QStringLiteral("LOAD TEST 1"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("LOAD TEST 2"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    grid->addWidget(Button1, 1, 2);
    grid->addWidget(Button2, 1, 3);
    grid->addWidget(CheckBox2, 1, 4);
    grid->addWidget(Button3, 1, 5);
    grid->addWidget(Button4, 1, 6);

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Passed on at the moment of the click, also during a run, which is why Button1Click does not
    // read the box.
    connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) { feeder_.SetRepeat(on); });
}

void TNmeaTestDlg::Button1Click()
{
    // The script and the interval are read here and nowhere else, so edits made during a run count
    // from the next RUN. Both must be in place before Run.
    feeder_.SetScript(Memo1->toPlainText().split(QLatin1Char('\n')));
    feeder_.SetInterval(UpDown1->value());
    feeder_.Run();
    Show();
}

void TNmeaTestDlg::Button2Click()
{
    feeder_.Stop();
    Show();
}

void TNmeaTestDlg::Button3Click()
{
    // Replaces the text in the editor without starting or stopping the feeder.
    Memo1->setPlainText(NmeaFeeder::SampleScript(1).join(QLatin1Char('\n')));
}

void TNmeaTestDlg::Button4Click()
{
    Memo1->setPlainText(NmeaFeeder::SampleScript(2).join(QLatin1Char('\n')));
}

void TNmeaTestDlg::Timer1Timer()
{
    feeder_.Tick(input_);
    Show();
}

void TNmeaTestDlg::Show()
{
    // setPlainText resets the cursor and the scroll position, so unchanged output is left alone
    // and the reader keeps their place.
    if (Memo2->toPlainText() != feeder_.Output())
        Memo2->setPlainText(feeder_.Output());
    Button1->setEnabled(!feeder_.Running());
    Button2->setEnabled(feeder_.Running());
    // Qt fires a timer of 0 ms continuously: a 0 interval stops the clock.
    if (feeder_.Ticking()) {
        // Show runs on every tick; restarting a timer that already has the right interval would
        // begin its countdown again for no gain.
        if (!Timer1->isActive() || Timer1->interval() != feeder_.Interval())
            Timer1->start(feeder_.Interval());
    } else {
        Timer1->stop();
    }
}
