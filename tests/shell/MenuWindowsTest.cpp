// Every window the main window's menus give an entry reached from its item:
// the whole program's main window with a chart window on the demo chart, each
// item triggered as a click does, the window it shows and its title.
#include "MessagesDouble.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/ProgramDialogs.h"
#include "platform/AppDir.h"
#include "shell/ui/MainWindowWiring.h"
#include "shell/ui/TMainForm.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The titles of the windows an item showed: the modal ones it opened (closed
// as soon as they show, nested ones too) and the others left showing (hidden
// again).
QStringList WindowsShownBy(QAction& item)
{
    // Windows already on screen are remembered, so the main window and its chart are neither
    // reported nor hidden.
    std::set<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before.insert(w);
    QStringList titles;
    // Triggering an item that opens a modal window doesn't return until that window closes, so the
    // closing has to come from a timer that fires inside the window's own event loop.
    QTimer closer;
    closer.setInterval(30);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Each tick handles the one modal window on top. With a message over a dialog, the first
        // tick closes the message and a later one the dialog, and the titles are listed in that
        // order. Rejecting a dialog leaves it without accepting its contents.
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titles << modal->windowTitle();
            modal->reject();
        } else if (QWidget* other = QApplication::activeModalWidget()) {
            titles << other->windowTitle();
            other->close();
        }
    });
    closer.start();
    item.trigger();
    // Catches windows that the item shows through a posted event, while the closer is still
    // running.
    QCoreApplication::processEvents();
    closer.stop();
    // Hiding these matters for the next call: a window left visible would count as there before
    // and not be reported again. Popup menus are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !before.count(w) && !w->inherits("QMenu")) {
            titles << w->windowTitle();
            w->hide();
        }
    return titles;
}

// Gathers the items that can be triggered, by object name, going down through submenus. An item
// that opens a submenu is not gathered itself, nor is one without a name; if a name occurs twice,
// the later item replaces the earlier.
void LeafItems(QMenu& menu, std::map<QString, QAction*>& items)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (QMenu* sub = action->menu())
            LeafItems(*sub, items);
        else if (!action->objectName().isEmpty())
            items[action->objectName()] = action;
    }
}

} // namespace

// Triggers the enabled items one after another on a single window and only then compares titles.
// The map is sorted by name, so the order of triggering is the same in each run and not that of
// the menus.
TEST(MenuWindows, EveryItemShowsItsWindowWithItsTitle)
{
    QTemporaryDir dir;
    QString folder;
    shelltest::ProgramFolder(dir, folder);
    shelltest::WorkingSettings(folder, "[GPS]\r\nSerialPort=NULL\r\n");
    MessagesDouble messages;
    {
        // The inner scope destroys the window while the message double and the temporary folder
        // still exist.
        MainWindow window;
        TMainForm& form = window.Form();
        ProgramDialogs dialogs(&form);
        SetObjectDialogs(&dialogs);
        form.resize(1280, 800);
        form.show();
        // A chart window has to be open first, because some menus are disabled without one and
        // disabled items are not triggered.
        form.OpenChartWindow(testsupport::SourceDir() + "/demo/11361_3.KAP", true);
        QCoreApplication::processEvents();

        std::map<QString, QAction*> items;
        for (QAction* top : form.menuBar()->actions())
            if (QMenu* menu = top->menu())
                LeafItems(*menu, items);
        // the item, and the title of the window it must show
        const std::map<QString, QString> expected = {
            {"AbrirCarta1", "Carta"},
            {"Alarmeshistria1", "História de alarmes"},
            {"Alvos1", "Lista de Alvos"},
            {"ControledePMA1", "Controle do PMA"},
            {"DerrotaGC1", "Cálculo da rota no Grande Círculo"},
            {"Derrotaporcoordenadas1", "Edita rota"},
            {"ExportarparaXLSRaymarine1", "Exporta para XLS"},
            {"GPSDownDerrotasWpts", "Recepção de wpts e rotas do GPS"},
            {"GPSUpDerrotasWpts", "Envio de wpts e rotas para o GPS"},
            {"Importar1", "Importa Objetos exportados"},
            {"ImportarOZIMAP1", "Converte .MAP em .KAP"},
            {"IniciaGravao1", "Propriedades do Rastro"},
            {"ListarRastros1", "Lista de Rastros"},
            {"Marcaes1", "Lista de Marcações"},
            {"MatrizdeObjetos1", "Matriz de Objetos"},
            {"Opes1", "Opções"},
            {"PosiesEstimadas1", "Lista de Fixos de Posições Visuais"},
            {"PosioXY1", "Prop. do Pto de Referência"},
            {"RadaDore1", "RadaDore"},
            {"Rastreador1", "Radar"},
            {"Rotas2", "Lista de rotas"},
            {"SalvarVorovAzezi1", "Salvar Área de Trabalho"},
            {"SuperBrowser1", "Super Browser"},
            {"Textos2", "Lista de Textos"},
            {"UpDownGarminUSB", "Garmin USB"},
            {"WaypointUTM1", "Cria waypoint em UTM"},
            {"Waypoints2", "Lista de Waypoints"},
            {"ZonaPoligonalporCoordenadas1", "Edita Poligonal"},
            {"Zonas1", "Lista de Áreas"},
            {"cones2", "Lista de Ícones"},
        };
        std::map<QString, QStringList> shown;
        for (const auto& [name, item] : items) {
            // Items whose names start with "Sair" are never triggered. Whether an item is enabled
            // is asked just before its turn, as an earlier item may have changed it.
            if (name.startsWith("Sair") || !item->isEnabled())
                continue;
            shown[name] = WindowsShownBy(*item);
        }
        // An expected item that was disabled has no entry and fails here by name. An item may show
        // several windows; the expected title need only be among them, and the failure text lists
        // them all.
        for (const auto& [name, title] : expected) {
            ASSERT_TRUE(shown.count(name)) << name.toStdString();
            EXPECT_TRUE(shown[name].contains(title)) << name.toStdString() << ": " << shown[name].join(" | ").toStdString();
        }
        // The dialogs object dies before the window at the end of this scope, so the program-wide
        // pointer to it is cleared first.
        SetObjectDialogs(nullptr);
        // Queued last, so that it is there for a question asked while the window is being
        // destroyed.
        messages.QueueAnswer(IDOK);
    }
    SetAppDir(QString());
}
