/*
 * Forwards the options model's link calls to the objects behind them: the autopilot port held
 * here, a position stream owned elsewhere, and a server made on demand. Handlers and window
 * callbacks are stored as they arrive, so the main window may supply them before or after the
 * server exists. RestartExtItfServer is where the server comes into being and receives whatever
 * handlers were stored by then.
 */
#include "shell/ExtItfLinks.h"

#include "links/GarminPvtStream.h"
#include "platform/Messages.h"

QString ExtItfLinks::NotAvailableText()
{
    return QStringLiteral("Recurso não disponível nesta versão.");
}

void ExtItfLinks::AutoPilotClose()
{
    autoPilot_.Close();
}

bool ExtItfLinks::AutoPilotOpen(const QString& port, const QString& speed)
{
    return autoPilot_.Open(port, speed);
}

bool ExtItfLinks::PvtActive() const
{
    // The watchdog counts as active too, so the answer can be true while PvtRunning is false.
    // Without a stream the answer is false.
    return pvt_ && (pvt_->PvtRunning() || pvt_->WatchdogOn());
}

// Both return at once: the stream opens and closes its device on its worker.
void ExtItfLinks::StartPvt()
{
    if (pvt_)
        pvt_->StartPvt();
}

void ExtItfLinks::StopPvt()
{
    if (pvt_)
        pvt_->StopPvt();
}

bool ExtItfLinks::RestartExtItfServer(int port, QString& error)
{
    // The handlers go in before Restart, so the new server has them when it starts on the port.
    // Later restarts reuse the same object and its handlers.
    if (!server_) {
        server_ = std::make_unique<ExtItfServer>();
        if (lineHandler_)
            server_->SetLineHandler(lineHandler_);
        if (arrivalHandler_)
            server_->SetArrivalHandler(arrivalHandler_);
        if (dropHandler_)
            server_->SetDropHandler(dropHandler_);
    }
    const ExtItfServer::RestartResult result = server_->Restart(port);
    // The caller's error text is written on failure alone and otherwise keeps its old value. The
    // server object stays after a failed restart, so ExtItfServerExists then answers true.
    if (!result.Ok)
        error = result.Error;
    return result.Ok;
}

void ExtItfLinks::SetLineHandler(ExtItfServer::LineHandler handler)
{
    // The member keeps its own handler and is not moved on to the server, because a server created
    // later is set up from it.
    lineHandler_ = std::move(handler);
    if (server_)
        server_->SetLineHandler(lineHandler_);
}

void ExtItfLinks::SetArrivalHandler(ExtItfServer::ArrivalHandler handler)
{
    arrivalHandler_ = std::move(handler);
    if (server_)
        server_->SetArrivalHandler(arrivalHandler_);
}

void ExtItfLinks::SetDropHandler(ExtItfServer::DropHandler handler)
{
    dropHandler_ = std::move(handler);
    if (server_)
        server_->SetDropHandler(dropHandler_);
}

void ExtItfLinks::ShowGpsTest()
{
    if (showGpsTest_) {
        showGpsTest_();
        return;
    }
    ShowMessage(NotAvailableText(), QStringLiteral("Testa NMEA"), MB_OK, MB_ICONINFORMATION);
}

void ExtItfLinks::ShowClientServer()
{
    if (showClientServer_) {
        showClientServer_();
        return;
    }
    ShowMessage(NotAvailableText(), QStringLiteral("Cliente/Servidor"), MB_OK, MB_ICONINFORMATION);
}
