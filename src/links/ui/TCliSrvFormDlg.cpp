/*
 * Shows a CliSrvSharing object on three tabs and two status bars, and passes the user's actions on
 * to it. Control handlers write to sharing_, and Mirror copies its state back into the controls:
 * after most actions, when sharing_ reports a change, and on a timer while the window is visible.
 * mirroring_ marks changes that Mirror itself makes, so that handlers which would act on them
 * again can return. The callbacks given to sharing_ capture this window, so sharing_ must outlive
 * it and the destructor must clear them.
 */
#include "links/ui/TCliSrvFormDlg.h"

#include "links/CliSrvFormRules.h"
#include "links/CliSrvSharing.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Ten minutes, the upper end of both period boxes.
constexpr int kMaxPeriodMs = 600000;

QLabel* Caption(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QSpinBox* Spin(const QString& name, int low, int high, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range must be set before the value: a new spin box runs from 0 to 99 and would cut a
    // larger value down to 99.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Makes a bar of count equally wide labels and stores them in panels, which needs room for count
// pointers. The bar owns the labels; the array only refers to them.
QWidget* MakeBar(QLabel** panels, int count, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    // A plain child widget does not paint its own background, so without this the colour set by
    // ShowBar would not be seen.
    bar->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 1, 2, 1);
    for (int i = 0; i < count; ++i) {
        panels[i] = new QLabel(bar);
        panels[i]->setFrameShape(QFrame::Panel);
        panels[i]->setFrameShadow(QFrame::Sunken);
        row->addWidget(panels[i], 1);
    }
    return bar;
}

void ShowBar(QWidget* bar, QLabel** panels, const CliSrvForm::Bar& content)
{
    // The loop runs over the texts, not the labels, so content must not hold more texts than
    // MakeBar made labels: 4 for the server bar, 5 for the client bar.
    for (int i = 0; i < content.Panels.size(); ++i)
        panels[i]->setText(content.Panels[i]);
    QPalette palette = bar->palette();
    // Without a colour of its own the bar gets the application's default again, so an earlier
    // colour does not stay behind.
    palette.setColor(QPalette::Window, content.Colour ? QColor(*content.Colour)
                                                      : QPalette().color(QPalette::Window));
    bar->setPalette(palette);
}

void SetRows(QListWidget* list, const QStringList& rows)
{
    // Mirror comes here at each timer tick, so a list whose rows are unchanged is left alone;
    // refilling it would lose the scroll position and selection. Equal counts are checked first,
    // which makes item(i) valid in the loop.
    bool same = list->count() == rows.size();
    for (int i = 0; same && i < rows.size(); ++i)
        same = list->item(i)->text() == rows[i];
    if (same)
        return;
    // clear() drops the current row, so its number is put back afterwards. It follows the
    // position, not the text: when the first item of a queue goes, the selection stays on the same
    // row, which now shows the next item.
    const int current = list->currentRow();
    list->clear();
    list->addItems(rows);
    if (current >= 0 && current < list->count())
        list->setCurrentRow(current);
}

} // namespace

TCliSrvFormDlg::TCliSrvFormDlg(CliSrvSharing& sharing, QWidget* parent) : QDialog(parent), sharing_(sharing)
{
    setObjectName(QStringLiteral("CliSrvFormDlg"));
    setWindowTitle(QStringLiteral("Cliente/Servidor"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // LoadClick picks its file through this function. Cancelling the dialog gives an empty path,
    // and then nothing is queued.
    ChooseFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QString(), QDir(AppDir()).filePath(QStringLiteral("Data")),
            QStringLiteral("Arquivos texto(*.txt);;Arquivos para o VELMORA (*.vlp);;Todos (*.*)"));
    };

    auto* layout = new QVBoxLayout(this);
    // The controls are created with a Qt parent, so the dialog deletes them with itself and the
    // member pointers own nothing.
    Pages = new QTabWidget(this);
    layout->addWidget(Pages);

    // ---- "Servidor"
    auto* server = new QWidget(Pages);
    auto* sg = new QGridLayout(server);
    sg->addWidget(Caption(QStringLiteral("Dados para transmissão"), server), 0, 0, 1, 2);
    TransmitList = new QListWidget(server);
    TransmitList->setObjectName(QStringLiteral("TransmitList"));
    sg->addWidget(TransmitList, 1, 0, 1, 2);
    WaitingLabel = new QLabel(QStringLiteral("0"), server);
    WaitingLabel->setObjectName(QStringLiteral("WaitingLabel"));
    sg->addWidget(WaitingLabel, 2, 0);
    QueuedCounterButton = new QPushButton(CliSrvForm::CounterText(0), server);
    QueuedCounterButton->setObjectName(QStringLiteral("QueuedCounterButton"));
    sg->addWidget(QueuedCounterButton, 2, 1);
    SuspendCheck = new QCheckBox(QStringLiteral("suspende consumo da entrada"), server);
    SuspendCheck->setObjectName(QStringLiteral("SuspendCheck"));
    sg->addWidget(SuspendCheck, 3, 0);
    LoadButton = new QPushButton(QStringLiteral("Carregar"), server);
    LoadButton->setObjectName(QStringLiteral("LoadButton"));
    sg->addWidget(LoadButton, 3, 1);
    sg->addWidget(Caption(QStringLiteral("Timer de consumo"), server), 4, 0);
    SendPeriodEdit = Spin(QStringLiteral("SendPeriodEdit"), 0, kMaxPeriodMs, CliSrvSharing::kSendPeriodMs, server);
    sg->addWidget(SendPeriodEdit, 4, 1);
    sg->addWidget(Caption(QStringLiteral("Máximo de sentenças por vez"), server), 5, 0);
    // The box starts from the value held in sharing_, limited to the box's own range.
    SentPerTickEdit = Spin(QStringLiteral("SentPerTickEdit"), 0, CliSrvForm::kMaxSentPerTick, sharing_.SentPerTick, server);
    sg->addWidget(SentPerTickEdit, 5, 1);
    sg->addWidget(Caption(QStringLiteral("Conexões"), server), 6, 0, 1, 2);
    sg->addWidget(Caption(QStringLiteral("Porta"), server), 7, 0);
    PortEdit = new QLineEdit(sharing_.ServerPort, server);
    PortEdit->setObjectName(QStringLiteral("PortEdit"));
    sg->addWidget(PortEdit, 7, 1);
    sg->addWidget(Caption(QStringLiteral("Aceita conexões de"), server), 8, 0);
    ReachCombo = new QComboBox(server);
    ReachCombo->setObjectName(QStringLiteral("ReachCombo"));
    ReachCombo->addItems(CliSrvForm::ReachCaptions());
    sg->addWidget(ReachCombo, 8, 1);
    ReachNote = new QLabel(server);
    ReachNote->setObjectName(QStringLiteral("ReachNote"));
    ReachNote->setWordWrap(true);
    sg->addWidget(ReachNote, 9, 0, 1, 2);
    StartButton = new QPushButton(QStringLiteral("Iniciar"), server);
    StartButton->setObjectName(QStringLiteral("StartButton"));
    sg->addWidget(StartButton, 10, 0);
    StopButton = new QPushButton(QStringLiteral("Terminar"), server);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    sg->addWidget(StopButton, 10, 1);
    sg->addWidget(Caption(QStringLiteral("Clientes conectados"), server), 11, 0, 1, 2);
    ClientsList = new QListWidget(server);
    ClientsList->setObjectName(QStringLiteral("ClientsList"));
    sg->addWidget(ClientsList, 12, 0, 1, 2);
    Pages->addTab(server, QStringLiteral("Servidor"));

    // ---- "Cliente"
    auto* client = new QWidget(Pages);
    auto* cg = new QGridLayout(client);
    cg->addWidget(Caption(QStringLiteral("Servidores"), client), 0, 0, 1, 3);
    ServerList = new QListWidget(client);
    ServerList->setObjectName(QStringLiteral("ServerList"));
    // The list does not act on the Delete key by itself; eventFilter catches it here and removes
    // the selected server.
    ServerList->installEventFilter(this);
    cg->addWidget(ServerList, 1, 0, 1, 3);
    AddButton = new QPushButton(QStringLiteral("Adicionar"), client);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    cg->addWidget(AddButton, 2, 0);
    ConnectButton = new QPushButton(QStringLiteral("Conectar"), client);
    ConnectButton->setObjectName(QStringLiteral("ConnectButton"));
    cg->addWidget(ConnectButton, 2, 1);
    DisconnectButton = new QPushButton(QStringLiteral("Desconectar"), client);
    DisconnectButton->setObjectName(QStringLiteral("DisconnectButton"));
    cg->addWidget(DisconnectButton, 2, 2);
    ReconnectCheck = new QCheckBox(QStringLiteral("reconecta automaticamente"), client);
    ReconnectCheck->setObjectName(QStringLiteral("ReconnectCheck"));
    ReconnectCheck->setChecked(sharing_.Clients().AutoReconnect());
    cg->addWidget(ReconnectCheck, 3, 0, 1, 3);
    OnlyTransferCheck = new QCheckBox(QStringLiteral("apenas repassa NMEA recebido"), client);
    OnlyTransferCheck->setObjectName(QStringLiteral("OnlyTransferCheck"));
    OnlyTransferCheck->setChecked(sharing_.OnlyTransfer);
    cg->addWidget(OnlyTransferCheck, 4, 0, 1, 3);
    cg->addWidget(Caption(QStringLiteral("Dados recebidos"), client), 5, 0, 1, 3);
    ReceivedList = new QListWidget(client);
    ReceivedList->setObjectName(QStringLiteral("ReceivedList"));
    cg->addWidget(ReceivedList, 6, 0, 1, 3);
    ReceivedWaitingLabel = new QLabel(QStringLiteral("0"), client);
    ReceivedWaitingLabel->setObjectName(QStringLiteral("ReceivedWaitingLabel"));
    cg->addWidget(ReceivedWaitingLabel, 7, 0);
    ReceivedCounterButton = new QPushButton(CliSrvForm::CounterText(0), client);
    ReceivedCounterButton->setObjectName(QStringLiteral("ReceivedCounterButton"));
    cg->addWidget(ReceivedCounterButton, 7, 2);
    cg->addWidget(Caption(QStringLiteral("Timer de consumo"), client), 8, 0, 1, 2);
    ConsumerPeriodEdit =
        Spin(QStringLiteral("ConsumerPeriodEdit"), 0, kMaxPeriodMs, CliSrvSharing::kConsumerPeriodMs, client);
    cg->addWidget(ConsumerPeriodEdit, 8, 2);
    cg->addWidget(Caption(QStringLiteral("Máximo de sentenças por vez"), client), 9, 0, 1, 2);
    DispatchedPerTickEdit = Spin(QStringLiteral("DispatchedPerTickEdit"), 0, CliSrvForm::kMaxDispatchedPerTick,
                                 sharing_.DispatchedPerTick, client);
    cg->addWidget(DispatchedPerTickEdit, 9, 2);
    Pages->addTab(client, QStringLiteral("Cliente"));

    // ---- "Log"
    auto* logPage = new QWidget(Pages);
    auto* lg = new QVBoxLayout(logPage);
    LogList = new QListWidget(logPage);
    LogList->setObjectName(QStringLiteral("LogList"));
    lg->addWidget(LogList);
    SaveLogCheck = new QCheckBox(QStringLiteral("salva log"), logPage);
    SaveLogCheck->setObjectName(QStringLiteral("SaveLogCheck"));
    SaveLogCheck->setChecked(sharing_.SaveLog);
    lg->addWidget(SaveLogCheck);
    Pages->addTab(logPage, QStringLiteral("Log"));

    // The bars belong to the dialog and not to a tab, so both stay visible whichever page is open.
    // The counts 4 and 5 must fit the ServerPanels and ClientPanels arrays.
    ServerBar = MakeBar(ServerPanels, 4, this);
    ServerBar->setObjectName(QStringLiteral("ServerBar"));
    layout->addWidget(ServerBar);
    ClientBar = MakeBar(ClientPanels, 5, this);
    ClientBar->setObjectName(QStringLiteral("ClientBar"));
    layout->addWidget(ClientBar);

    // The connections are made after the controls have their first values, so filling them above
    // does not call the handlers and write back into sharing_.
    connect(StartButton, &QPushButton::clicked, this, [this] { StartClick(); });
    connect(StopButton, &QPushButton::clicked, this, [this] { StopClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this] { LoadClick(); });
    connect(AddButton, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(ConnectButton, &QPushButton::clicked, this, [this] { ConnectClick(); });
    connect(DisconnectButton, &QPushButton::clicked, this, [this] { DisconnectClick(); });
    // The button shows the counter and also resets it; Mirror is called at once so the zero does
    // not wait for the next timer tick.
    connect(QueuedCounterButton, &QPushButton::clicked, this, [this] {
        sharing_.QueuedCounter = 0;
        Mirror();
    });
    connect(ReceivedCounterButton, &QPushButton::clicked, this, [this] {
        sharing_.ReceivedCounter = 0;
        Mirror();
    });
    // The text is stored at each keystroke, exactly as typed and without a check here.
    connect(PortEdit, &QLineEdit::textChanged, this, [this](const QString& text) { sharing_.ServerPort = text; });
    // Row 1 means the boat network and other rows this computer. Mirror uses the same numbering,
    // so the order of ReachCaptions must agree with both.
    connect(ReachCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Mirror sets the index itself, which emits this signal; without the check, Mirror would
        // be entered again from within itself.
        if (mirroring_)
            return;
        sharing_.Reach = index == 1 ? CliSrvForm::ServerReach::BoatNetwork : CliSrvForm::ServerReach::ThisComputer;
        Mirror();
    });
    connect(SuspendCheck, &QCheckBox::toggled, this, [this](bool on) { sharing_.SuspendSending = on; });
    connect(SaveLogCheck, &QCheckBox::toggled, this, [this](bool on) { sharing_.SaveLog = on; });
    connect(OnlyTransferCheck, &QCheckBox::toggled, this, [this](bool on) { sharing_.OnlyTransfer = on; });
    connect(ReconnectCheck, &QCheckBox::toggled, this, [this](bool on) {
        // When Mirror brings the tick in line with sharing_, that is not a user's choice; passing
        // it on would restart the count of tries.
        if (mirroring_)
            return;
        // every change of the tick starts a new count of tries
        sharing_.Clients().SetAutoReconnect(on);
        Mirror();
    });
    // By default a spin box reports a change while the user is still typing, so entering 250 sets
    // the period to 2, then 25, then 250.
    connect(SendPeriodEdit, &QSpinBox::valueChanged, this, [this](int ms) { sharing_.SetSendPeriod(ms); });
    connect(ConsumerPeriodEdit, &QSpinBox::valueChanged, this, [this](int ms) { sharing_.SetConsumerPeriod(ms); });
    connect(SentPerTickEdit, &QSpinBox::valueChanged, this, [this](int n) { sharing_.SentPerTick = n; });
    connect(DispatchedPerTickEdit, &QSpinBox::valueChanged, this, [this](int n) { sharing_.DispatchedPerTick = n; });

    // the queues move at every tick: the view follows while it is shown
    ViewTimer = new QTimer(this);
    ViewTimer->setInterval(kViewMs);
    connect(ViewTimer, &QTimer::timeout, this, [this] { Mirror(); });

    // The arguments are ignored because MirrorLog reads the stored log. That way lines logged
    // before this window existed appear too, with the first Mirror below.
    sharing_.SetLogView([this](const QString&, bool) { MirrorLog(); });
    sharing_.SetChanged([this] { Mirror(); });
    Mirror();
}

TCliSrvFormDlg::~TCliSrvFormDlg()
{
    // Both callbacks capture this, so a log line or change arriving after destruction would
    // otherwise reach a deleted window.
    sharing_.SetLogView(nullptr);
    sharing_.SetChanged(nullptr);
}

void TCliSrvFormDlg::closeEvent(QCloseEvent* event)
{
    // Closing the window saves the settings; destroying it without a close event does not.
    sharing_.SaveSettings();
    QDialog::closeEvent(event);
}

void TCliSrvFormDlg::showEvent(QShowEvent* event)
{
    // The timer was stopped while the window was hidden, so the view is refreshed before it
    // appears and not one interval later.
    Mirror();
    ViewTimer->start();
    QDialog::showEvent(event);
}

void TCliSrvFormDlg::hideEvent(QHideEvent* event)
{
    ViewTimer->stop();
    QDialog::hideEvent(event);
}

bool TCliSrvFormDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the Delete key pressed in ServerList is handled. Returning true keeps it from the list,
    // and other events go on to QDialog.
    if (watched == ServerList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelectedServer();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCliSrvFormDlg::StartClick()
{
    // The result is not examined here: Mirror shows it, through IsListening in the enabled buttons
    // and through ServerOpenFailed in the server bar.
    sharing_.StartServer();
    Mirror();
}

void TCliSrvFormDlg::StopClick()
{
    sharing_.StopServer();
    Mirror();
}

void TCliSrvFormDlg::LoadClick()
{
    const QString path = ChooseFile ? ChooseFile() : QString();
    if (!path.isEmpty())
        sharing_.QueueFile(path);
    Mirror();
}

void TCliSrvFormDlg::AddClick()
{
    // The limit is tested before the questions, so the user does not type an address that could
    // not be added.
    if (!CliSrvForm::CanAddServer(static_cast<int>(sharing_.Servers.size())))
        return;
    // each answer is checked as it is given; a refused one is asked again as
    // typed, after the message that says what is wrong with it
    QString host = QStringLiteral("127.0.0.1");
    QString port = QStringLiteral("8000");
    const QString caption = QStringLiteral("Novo servidor");
    // Asks for one field until it is acceptable, and returns false if the user cancels. value
    // refers to host or port itself, so the check below already sees the new answer, and a refused
    // text is offered again for correction.
    const auto answered = [&](CliSrvForm::ServerField field, const QString& prompt, QString& value) {
        for (;;) {
            if (!InputQuery(caption, prompt, value))
                return false;
            const FormProblem problem = CliSrvForm::ServerRowProblem(host, port);
            // Both fields are checked together, but only a problem in the field just asked repeats
            // the question; one in the other field does not hold this answer back.
            if (!problem.Failed() || problem.Field != static_cast<int>(field))
                return true;
            ShowMessage(problem.Message, caption, MB_OK, MB_ICONWARNING);
        }
    };
    // The || ends the dialogue at the first cancel: cancelling the address skips the port
    // question, and nothing is added.
    if (!answered(CliSrvForm::ServerField::Host, QStringLiteral("Digite o endereço IP do servidor"), host) ||
        !answered(CliSrvForm::ServerField::Port, QStringLiteral("Digite a porta TCP do servidor"), port))
        return;
    // ServerRow may give no row, and then the list of servers stays as it is.
    if (const auto row = CliSrvForm::ServerRow(host, port))
        sharing_.AddServer(*row);
    Mirror();
}

void TCliSrvFormDlg::ConnectClick()
{
    // There is no direct call to Mirror here; while the window is shown, its timer brings the new
    // state into view at the latest.
    sharing_.ConnectAll();
    sharing_.RefreshConnections();
}

void TCliSrvFormDlg::DisconnectClick()
{
    sharing_.Clients().DisconnectAll();
    sharing_.RefreshConnections();
}

void TCliSrvFormDlg::RemoveSelectedServer()
{
    // The row number is passed on unchanged, so ServerList has to show the servers in the order
    // RemoveServer counts them. It is -1 when no row is selected.
    sharing_.RemoveServer(ServerList->currentRow());
    Mirror();
}

void TCliSrvFormDlg::MirrorQueue(QListWidget* list, bool received)
{
    // Only the first kShownQueued items are listed, which bounds the work per tick however long
    // the queue grows; the labels next to the lists show the totals from Waiting() and Received().
    const std::deque<std::string>& items = received ? sharing_.ReceivedItems() : sharing_.WaitingItems();
    QStringList rows;
    // Latin-1 maps each byte to one character, so text that is not valid UTF-8 still shows in
    // full.
    for (std::size_t i = 0; i < items.size() && i < static_cast<std::size_t>(kShownQueued); ++i)
        rows << QString::fromLatin1(items[i].data(), static_cast<qsizetype>(items[i].size()));
    SetRows(list, rows);
}

void TCliSrvFormDlg::MirrorLog()
{
    const CliSrvForm::LogLines& log = sharing_.LogView();
    // Normally only lines beyond shownLog_ are added. A new generation forces a full rebuild,
    // because size alone can mislead: with 100 lines shown, a log cleared and refilled to 120
    // would otherwise keep the 100 old lines and gain only the last 20.
    if (log.Generation() != logGeneration_ || log.Lines().size() < shownLog_) {
        LogList->clear();
        shownLog_ = 0;
        logGeneration_ = log.Generation();
    }
    for (; shownLog_ < log.Lines().size(); ++shownLog_) {
        const CliSrvForm::LogLines::Line& line = log.Lines()[shownLog_];
        // Giving the list as parent both appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(line.Text, LogList);
        item->setForeground(line.Error ? Qt::red : Qt::black);
    }
}

void TCliSrvFormDlg::Mirror()
{
    // Set before the first control is touched and cleared after the last, since setting the combo
    // box or the reconnect tick emits the same signals as a user's change.
    mirroring_ = true;
    // Read once, so the buttons and the server bar below describe the same moment.
    const bool listening = sharing_.Server().IsListening();
    const CliSrvForm::ServerEnabling enabling = CliSrvForm::ServerControls(listening);
    StartButton->setEnabled(enabling.Start);
    PortEdit->setEnabled(enabling.Port);
    ReachCombo->setEnabled(enabling.Reach);
    ReachCombo->setCurrentIndex(sharing_.Reach == CliSrvForm::ServerReach::BoatNetwork ? 1 : 0);
    ReachNote->setText(CliSrvForm::ReachNote(sharing_.Reach));
    StopButton->setEnabled(enabling.Stop);
    // setText moves the cursor to the end and drops the selection, so running it at each tick
    // would disturb someone editing the port. As typing is stored at once, the texts differ only
    // when sharing_ was changed elsewhere.
    if (PortEdit->text() != sharing_.ServerPort)
        PortEdit->setText(sharing_.ServerPort);

    SetRows(ClientsList, sharing_.Server().ClientRows());
    // ShownRows is preferred; while it is empty, the plain list of servers is shown instead.
    SetRows(ServerList, sharing_.ShownRows().isEmpty() ? sharing_.Servers : sharing_.ShownRows());
    MirrorQueue(TransmitList, false);
    MirrorQueue(ReceivedList, true);
    WaitingLabel->setText(QString::number(sharing_.Waiting()));
    ReceivedWaitingLabel->setText(QString::number(sharing_.Received()));
    QueuedCounterButton->setText(CliSrvForm::CounterText(sharing_.QueuedCounter));
    ReceivedCounterButton->setText(CliSrvForm::CounterText(sharing_.ReceivedCounter));
    // The setting can change without a click here, so the tick is read back from Clients(); the
    // handler ignores it because mirroring_ is set.
    ReconnectCheck->setChecked(sharing_.Clients().AutoReconnect());

    ShowBar(ServerBar, ServerPanels,
            CliSrvForm::ServerBar(sharing_.ServerPort, listening, sharing_.Server().ClientCount(),
                                  sharing_.QueuedCounter, sharing_.ServerOpenFailed));
    ShowBar(ClientBar, ClientPanels,
            CliSrvForm::ClientBar(static_cast<int>(sharing_.Servers.size()), sharing_.Clients().ConnectedCount(),
                                  sharing_.Clients().AutoReconnect(), sharing_.ReceivedCounter));
    // Called here as well as from the log callback; when nothing is new it adds no rows.
    MirrorLog();
    mirroring_ = false;
}
