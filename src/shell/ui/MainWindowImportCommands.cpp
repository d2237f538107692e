/*
 * Imports shapefiles and KML zones into the active chart, opens the OZI map converter, and
 * connects these commands and the GPS transfer ones to their menu items and buttons. Each import
 * asks for a file through ChooseCommandFile, hands it to the chart, reports a failure and
 * refreshes the chart windows. The converter works without a chart.
 */
#include "shell/ui/MainWindowImportCommands.h"
#include "config/ui/SaveFileDialog.h"

#include "charts/ui/TOziMap2KapForm.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "shell/ImportCommands.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"

#include <QFileDialog>

// Saving goes through AskSaveFile; opening uses Qt's own dialog, limited to one existing file.
QString ChooseCommandFile(QWidget* parent, const ImportFileChoice& choice, bool save)
{
    if (save)
        return AskSaveFile(parent, choice.Folder, QString(), choice.Filter, choice.DefaultSuffix);
    QFileDialog dialog(parent, QString(), choice.Folder, choice.Filter);
    dialog.setObjectName(QStringLiteral("CommandFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(choice.DefaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TMainForm::ImportarPoligonaisUTM1Click()
{
    if (GeoCanvas* view = ActiveCanvas()) {
        const QString file = ChooseCommandFile(this, ShapefileChoice(), false);
        const UtmZonePrompt prompt = UtmZoneQuestion();
        QString zone = prompt.Proposed;
        // The order of the tests matters: a cancelled file dialog skips the zone question, and a
        // cancelled question skips the import, neither with a message. The zone starts as the
        // proposed one and takes the user's edit.
        if (!file.isEmpty() && InputQuery(prompt.Caption, prompt.Question, zone)
            && !view->ImportShapefileUtm(file, zone))
            ShowMessage(ShapefileImportFailedText(), QString());
    }
    RefreshChartWindows();
}

void TMainForm::ImportarPoligonaisLatLon1Click()
{
    if (GeoCanvas* view = ActiveCanvas()) {
        const QString file = ChooseCommandFile(this, ShapefileChoice(), false);
        if (!file.isEmpty() && !view->ImportShapefileLatLon(file))
            ShowMessage(ShapefileImportFailedText(), QString());
    }
    RefreshChartWindows();
}

void TMainForm::ImportarOZIMAP1Click()
{
    // Created at the first use and kept for later ones; the main window is its parent and deletes
    // it.
    if (!OziMap2KapForm)
        OziMap2KapForm = new TOziMap2KapForm(ChartAtlas, this);
    OziMap2KapForm->exec();
}

void TMainForm::ImportardeKML1Click()
{
    GeoCanvas* view = ActiveCanvas();
    if (!view)
        return;
    const QString file = ChooseCommandFile(this, KmlChoice(), false);
    if (!file.isEmpty()) {
        const KmlImport done = ImportKmlZones(*view, file);
        // A file that could not be read ends the command here, before the refresh. Dropped content
        // is only a warning, and the refresh follows.
        if (!done.Read) {
            ShowMessage(done.Error, QString());
            return;
        }
        if (!done.Dropped.isEmpty())
            ShowMessage(done.Dropped, LoadStr(7261), MB_OK, MB_ICONWARNING);
    }
    RefreshChartWindows();
}

void ConnectImportGpsCommands(TMainForm& form)
{
    const struct {
        const char* name;
        void (TMainForm::*handler)();
    } commands[] = {
        {"ImportarPoligonaisUTM1", &TMainForm::ImportarPoligonaisUTM1Click},
        {"ImportarPoligonaisLatLon1", &TMainForm::ImportarPoligonaisLatLon1Click},
        {"ImportarOZIMAP1", &TMainForm::ImportarOZIMAP1Click},
        {"ImportardeKML1", &TMainForm::ImportardeKML1Click},
        {"GPSUpDerrotasWpts", &TMainForm::GPSUpDerrotasWptsClick},
        {"GPSDownDerrotasWpts", &TMainForm::GPSDownDerrotasWptsClick},
        {"GPSDownRastro", &TMainForm::GPSDownRastroClick},
        {"UpDownGarminUSB", &TMainForm::UpDownGarminUSBClick},
    };
    for (const auto& command : commands) {
        const QString name = QLatin1String(command.name);
        // Copied so that the lambdas hold the pointer itself: the table is local and gone when the
        // clicks arrive.
        const auto handler = command.handler;
        // A command may have a menu item, a button, both or neither; the form as context ends the
        // connections with it.
        if (QAction* item = form.MenuItem(name))
            QObject::connect(item, &QAction::triggered, &form, [&form, handler] { (form.*handler)(); });
        if (QAbstractButton* button = form.BarButton(name))
            QObject::connect(button, &QAbstractButton::clicked, &form, [&form, handler] { (form.*handler)(); });
    }
}
