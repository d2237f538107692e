/*
 * Runs the GPS transfer commands of the main window: sending or receiving routes and waypoints,
 * receiving a track into a file, and bringing up the Garmin USB console. The first three end in
 * GpsTransfer, which differs only by mode and file name. It loads the options, describes the ports
 * to be held, and shows the modal transfer dialog from the callback given to RunWithPortsHeld.
 * Afterwards the active chart is drawn anew.
 */
#include "shell/ui/MainWindowImportCommands.h"
#include "config/ui/SaveFileDialog.h"

#include "shell/NmeaInputPorts.h"
#include "config/OptionsModel.h"
#include "config/Settings.h"
#include "shell/ExtItfLinks.h"
#include "config/SettingsFiles.h"
#include "links/Nmea.h"
#include "links/TransferRules.h"
#include "links/ui/TGarminUSBCtrlForm.h"
#include "links/ui/TUpLoadDownLoadDlg.h"
#include "view/Trackcfg.h"
#include "objects/Trackmanager.h"
#include "platform/AppDir.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/BlackBox.h"
#include "shell/Globals.h"
#include "shell/GpsTransfer.h"
#include "shell/ImportCommands.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"

#include <QListWidget>
#include <QTabWidget>

void TMainForm::GPSUpDerrotasWptsClick()
{
    GpsTransfer(TRANSFER_SEND, QString());
}

void TMainForm::GPSDownDerrotasWptsClick()
{
    GpsTransfer(TRANSFER_RECEIVE, QString());
}

void TMainForm::GPSDownRastroClick()
{
    // Without an active chart GpsTransfer would show no dialog, so no file is asked for either.
    if (!ActiveCanvas())
        return;
    const ImportFileChoice choice {TrackDataFolder(QStringLiteral("Tracks")), FileDialogFilter(LoadStr(7631)),
                                   FileDialogSuffix(LoadStr(7641))};
    const QString file = ChooseCommandFile(this, choice, true);
    if (file.isEmpty() || !MayWriteChosenPath(file))
        return;
    // the reception writes its file anew: never one a track reads or records into
    const BlackBox* box = BlackBoxUnit();
    // The recorder's attached track and the black box's current one are passed beside TrackList;
    // without a black box the second is null.
    const QStringList inUse =
        TrackFilesInUse(TrackList, {TrackRecorder.AttachedTrack(), box ? box->CurrentTrack() : nullptr});
    if (TrackFileInUse(file, inUse)) {
        ShowMessage(TrackFileInUseText(), LoadStr(7261), MB_OK, MB_ICONWARNING);
        return;
    }
    GpsTransfer(TRANSFER_RECEIVE_TRACK, file);
}

void TMainForm::UpDownGarminUSBClick()
{
    // The cast gives null both when no such window exists and when the name belongs to another
    // class.
    auto* console = dynamic_cast<TGarminUSBCtrlForm*>(findChild<QWidget*>(QStringLiteral("GarminUSBCtrlForm")));
    if (!console)
        return;
    if (QWidget* transfers = console->findChild<QWidget*>(QStringLiteral("TabSheet2")))
        console->PageControl1->setCurrentWidget(transfers);
    console->show();
    console->raise();
}

void TMainForm::GpsTransfer(int mode, const QString& fileName)
{
    // Must come first: the port choices below are read from options_.
    LoadOptions();
    std::array<ExtraPortChoice, 16> extra;
    for (int slot = 0; slot < 16; ++slot)
        extra[static_cast<std::size_t>(slot)] = {options_->ExtraPortChecked(slot), options_->ExtraPortSpeed(slot)};
    MainTransferPorts ports(*ports_, *links_, Settings, WorkingSettingsPath(), extra,
                            [this](bool held) {
                                nmea_->HoldPorts(held);
                                // the transfer has the device to itself meanwhile
                                if (gpsRetry_)
                                    gpsRetry_->SetHeld(held);
                            });
    RunWithPortsHeld(ports, Settings, [&] {
        // The stored port is read here, inside the callback, and not when the command starts.
        const GpsTransferSetup setup = TransferSetupFor(mode, StoredTransferPort(WorkingSettingsPath()),
                                                        Settings.GpsSerialPort.toQString());
        GeoCanvas* view = ActiveCanvas();
        // Leaves the callback only; RunWithPortsHeld still gets control back.
        if (!view)
            return;
        TUpLoadDownLoadDlg dialog(this);
        dialog.setObjectName(QStringLiteral("UpLoadDownLoadDlg"));
        dialog.setWindowTitle(setup.Caption);
        dialog.SetMakerEntries(setup.Makers);
        // With 3 entries, rows 0 to 2 are selected; -1 or 3 clears the selection instead.
        if (setup.PortRow >= 0 && setup.PortRow < dialog.ListBox1->count())
            dialog.ListBox1->setCurrentRow(setup.PortRow);
        else
            dialog.ListBox1->setCurrentRow(-1);
        // Empty except when a track is received. File name and mode must be set before exec(),
        // which returns only once the dialog is closed.
        dialog.TrackFileName = fileName;
        dialog.Mode = mode;
        dialog.exec();
        // the dialog may have closed the window meanwhile: look again
        if (GeoCanvas* active = ActiveCanvas())
            active->SetForceRender();
        RefreshChartWindows();
    });
}
