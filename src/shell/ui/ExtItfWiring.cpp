/*
 * Joins the main window to a companion program over two TCP sockets and answers the command
 * interpreter's questions about the ship, the GPS and the active chart. Lines received by the
 * server go to commands_, which calls back through the ExtItfHost methods; screen updates wait for
 * the end of a batch. The client is the other direction and says goodbye in CloseSockets, which
 * also takes this object's handlers off the links.
 */
#include "shell/ui/ExtItfWiring.h"

#include "shell/ExtItfLinks.h"
#include "config/OptionsModel.h"
#include "config/ui/TPreferDlg.h"
#include "config/Settings.h"
#include "links/Nmea.h"
#include "platform/AppDir.h"
#include "platform/MessageWindow.h"
#include "platform/StringTable.h"
#include "shell/GpsFix.h"
#include "shell/Globals.h"
#include "shell/ui/TMainForm.h"

ExtItfWiring::ExtItfWiring(TMainForm& form, GpsFix& gps, std::function<void()> refresh)
    : form_(form), gps_(gps), refresh_(std::move(refresh))
{
}

void ExtItfWiring::LaunchExtApp()
{
    QString path = Settings.AppPath.toQString();
    // An empty setting falls back to NMEA.EXE, appended directly, so AppDir has to end in a
    // separator.
    if (path.isEmpty())
        path = AppDir() + QStringLiteral("NMEA.EXE");
    companion_.Launch(path);
}

void ExtItfWiring::OpenExtSockets()
{
    if (!Settings.ExtItfEnabled)
        return;
    // Port 0 leaves the server out. The handlers are set before the server starts, so the first
    // line already finds them.
    if (Settings.PortRx != 0) {
        // An incomplete line is kept out of the dialog's list but still goes to the interpreter.
        form_.Links().SetLineHandler([this](const QString& line, bool complete) {
            if (complete)
                if (OptionsModel* options = form_.Options())
                    options->AddReceivedLine(line);
            commands_.HandleLine(line.toStdString());
        });
        // the dialog's list and the chart windows are drawn again once per
        // batch of lines, not per line
        form_.Links().SetArrivalHandler([this] {
            ShowReceivedLines();
            commands_.Finish();
        });
        form_.Links().SetDropHandler([this](std::uint64_t dropped) {
            form_.NmeaInput().ReportDropped(QStringLiteral("TCP Srv %1").arg(Settings.PortRx).toStdString(),
                                            dropped, "linhas");
        });
        QString error;
        if (!form_.Links().RestartExtItfServer(Settings.PortRx, error))
            ShowOrDeferMessageWindow(QStringLiteral("Erro ao definir socket servidor!\nO TCP/IP não está instalado ou "
                                                    "não está configurado corretamente"),
                                     QStringLiteral("Atenção"));
    }
    if (Settings.PortTx != 0) {
        client_ = std::make_unique<ExtItfClient>();
        // Both callbacks are in place before Open, which may need them. The one capturing this
        // stays valid because client_ is declared after companion_ and so is destroyed first.
        client_->SetRunning([this] { return companion_.IsRunning(); });
        client_->SetFailed([](const QString&) {
            ShowOrDeferMessageWindow(QStringLiteral("Não foi possível localizar o aplicativo externo! (port %1)")
                                         .arg(Settings.PortTx),
                                     QStringLiteral("Erro na Conexão TCP/IP"));
        });
        if (!client_->Open(Settings.PortTx)) {
            // With the client dropped, CloseSockets has no one to say goodbye to.
            client_.reset();
            ShowOrDeferMessageWindow(QStringLiteral("Erro ao definir socket cliente!\nO TCP/IP não está instalado ou "
                                                    "não está configurado corretamente"),
                                     QStringLiteral("Atenção"));
        }
    }
}

void ExtItfWiring::ShowReceivedLines()
{
    // the options dialog's list, once that dialog exists
    if (form_.Options())
        if (TPreferDlg* dialog = form_.PreferDlg())
            dialog->ShowReceivedLines();
}

void ExtItfWiring::CloseSockets()
{
    if (client_) {
        // Cleared first, so a failure while closing brings up no message.
        client_->SetFailed(nullptr);
        client_->SendByeAndClose();
        client_.reset();
    }
    // These handlers capture this, while the links belong to the form; cleared, they can no longer
    // call into this object.
    form_.Links().SetLineHandler(nullptr);
    form_.Links().SetArrivalHandler(nullptr);
    form_.Links().SetDropHandler(nullptr);
}

int ExtItfWiring::OwnPositionMode()
{
    return OwnVessel.GetPositionMode();
}

void ExtItfWiring::OwnPosition(double& latitude, double& longitude)
{
    OwnVessel.GetPositionDegrees(latitude, longitude);
}

bool ExtItfWiring::GpsLossDeadReckoning()
{
    return gps_.GpsLossDeadReckoning;
}

void ExtItfWiring::ApplyGpsFix(bool valid, std::optional<std::pair<double, double>> position,
                               std::optional<double> speed, std::optional<double> course, double variation)
{
    // A missing value is passed as its GpsFix marker: a fix with a course but no speed arrives
    // with kNoSpeed and the real course.
    gps_.ApplyGpsFix(valid, position ? position->first : GpsFix::kNoLatitude,
                     position ? position->second : GpsFix::kNoLongitude, speed.value_or(GpsFix::kNoSpeed),
                     course.value_or(GpsFix::kNoCourse), variation);
}

std::string ExtItfWiring::GpsSerialPort()
{
    return Settings.GpsSerialPort.c_str();
}

Nmea* ExtItfWiring::NmeaInput()
{
    return &form_.NmeaInput();
}

ExtItfView* ExtItfWiring::ActiveView()
{
    GeoCanvas* canvas = form_.ActiveCanvas();
    // The adapter lives in view_ and is rebuilt on every call, so a pointer returned earlier is
    // dead after the next one. Without an active canvas the result is null.
    view_.reset();
    if (!canvas)
        return nullptr;
    view_.emplace(*canvas, ChartAtlas, [canvas] { return canvas->ClientRect(); });
    return &*view_;
}

void ExtItfWiring::RefreshChartWindows()
{
    // The callback may be empty, and then nothing is redrawn.
    if (refresh_)
        refresh_();
}
