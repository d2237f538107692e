/*
 * Brings the main window's menu items and buttons into line with the program's current state,
 * which it reads and changes through a MenuStatePort. UpdateMenuItems works everything out again
 * at each call and stores nothing between calls, so it can be run after any event. It first sets
 * the enabled items, then copies the visibility of the tool windows into check marks, and last
 * handles the closing of the final chart window. The tables pair each window's name with the item
 * that mirrors it.
 */
#include "shell/MenuState.h"

#include <array>

namespace {

// Each row is a window's name and its menu item's name. Too many rows for kInstrumentItemCount do
// not compile, but too few do, and leave null names at the end.
constexpr std::array<InstrumentItem, kInstrumentItemCount> kInstruments {{
    {"LatLonCtrlForm", "LatLon1"},
    {"SOGCtrlForm", "SOG1"},
    {"COGCtrlForm", "COG1"},
    {"DPTCtrlForm", "DPT1"},
    {"DPTOffsetCtrlForm", "dDPT1"},
    {"HDGCtrlForm", "HDG1"},
    {"BRGCtrlForm", "BRG1"},
    {"DTGCtrlForm", "DTG1"},
    {"XTECtrlForm", "XTE1"},
    {"TTGCtrlForm", "TTG1"},
    {"ETACtrlForm", "ETA1"},
    {"WPTCtrlForm", "WPTDestino1"},
    {"RTECtrlForm", "DerrotaDestino1"},
}};

// The tool windows whose menu item shows whether they are visible.
constexpr std::array<InstrumentItem, 3> kToolWindows {{
    {"CtrlPMAForm", "ControledePMA1"},
    {"OmniForm", "RadaDore1"},
    {"CtrlNavForm", "ControledeNavegao1"},
}};

} // namespace

// Points to the first row of a table that lives as long as the program; callers must stop after
// kInstrumentItemCount rows.
const InstrumentItem* InstrumentItems()
{
    return kInstruments.data();
}

// Menu items and buttons that need a chart window, in one list because the port enables both by
// name. The list is built at the first call and shared afterwards.
const QStringList& ChartWindowCommands()
{
    static const QStringList names {
        QStringLiteral("Exportar1"), QStringLiteral("ExportarparaCSV1"), QStringLiteral("ExportarparaXLSRaymarine1"),
        QStringLiteral("Importar1"), QStringLiteral("ImportardeCSV1"), QStringLiteral("ImportarShapefile1"),
        QStringLiteral("ImportarOZIMAP1"), QStringLiteral("ImportardeKML1"), QStringLiteral("SuperBrowser1"),
        QStringLiteral("GPSDownRastro"), QStringLiteral("GPSUpDerrotasWpts"), QStringLiteral("GPSDownDerrotasWpts"),
        QStringLiteral("UpDownGarminUSB"), QStringLiteral("WindowCascadeItem"), QStringLiteral("WindowTileItem"),
        QStringLiteral("WindowArrangeItem"), QStringLiteral("WindowMinimizeItem"), QStringLiteral("Exibir1"),
        QStringLiteral("Objetos1"), QStringLiteral("Rastro1"), QStringLiteral("Janela1"), QStringLiteral("Plugins1"),
        QStringLiteral("SalvarVorovAzezi1"), QStringLiteral("SpeedButton3"), QStringLiteral("SpeedButton4"),
        QStringLiteral("SpeedButton5"), QStringLiteral("SpeedButton6"), QStringLiteral("SpeedButton7"),
        QStringLiteral("SpeedButton8"), QStringLiteral("SpeedButton25"), QStringLiteral("SpeedButton9"),
        QStringLiteral("SpeedButton10"), QStringLiteral("SpeedButton28"), QStringLiteral("SpeedButton11"),
        QStringLiteral("SpeedButton12"), QStringLiteral("SpeedButton13"), QStringLiteral("SpeedButton30"),
        QStringLiteral("SpeedButton31"), QStringLiteral("SpeedButton14"), QStringLiteral("SpeedButton15"),
        QStringLiteral("SpeedButton16"), QStringLiteral("SpeedButton17"), QStringLiteral("SpeedButton18"),
        QStringLiteral("SpeedButton19"), QStringLiteral("SpeedButton27"), QStringLiteral("SpeedButton20"),
        QStringLiteral("SpeedButton24"), QStringLiteral("SpeedButton21"), QStringLiteral("SpeedButton22"),
    };
    return names;
}

// lastClosed must be worked out before the chart commands are set below, as it relies on their
// state from the previous update. When the only chart window closes, the count is 0 and the
// commands are still enabled, so it is true; once they are disabled, a further call finds it false
// and hides nothing.
void UpdateMenuItems(MenuStatePort& port)
{
    // the tool windows follow the chart windows when the last one closes; the
    // overview made at the start, before the first chart window, stays
    const bool lastClosed = port.ChartWindowCount() == 0 && port.ChartCommandsEnabled();
    port.SetEnabled(QStringLiteral("FecharCarta1"), port.ChartWindowCount() > 0);
    port.SetVisible(QStringLiteral("Mares1"), port.KernelActive());

    // The recorder decides, not the last command: a hyper-chart opened while
    // its track records attaches that track without any command.
    const bool recording = port.Recording();
    // Editing and ending need a running recording and starting needs none, so the third item is
    // always the opposite of the first two.
    port.SetEnabled(QStringLiteral("Editaratual1"), recording);
    port.SetEnabled(QStringLiteral("Termina1"), recording);
    port.SetEnabled(QStringLiteral("IniciaGravao1"), !recording);

    for (const QString& name : ChartWindowCommands())
        port.SetEnabled(name, port.ChartWindowCount() > 0);
    port.SetEnabled(QStringLiteral("SpeedButton23"), true);

    for (const InstrumentItem& tool : kToolWindows) {
        // A window that has not been created leaves its item's check mark as it was; only an
        // existing one sets or clears it.
        const ToolWindowState state = port.ToolWindow(QLatin1String(tool.Window));
        if (state != ToolWindowState::Absent)
            port.SetChecked(QLatin1String(tool.Item), state == ToolWindowState::Shown);
    }
    for (const InstrumentItem& instrument : kInstruments) {
        const ToolWindowState state = port.ToolWindow(QLatin1String(instrument.Window));
        if (state != ToolWindowState::Absent)
            port.SetChecked(QLatin1String(instrument.Item), state == ToolWindowState::Shown);
    }

    if (lastClosed) {
        // Tells whether the window existed, so the marks belonging to a window never created are
        // left alone.
        const auto hide = [&port](const char* window) {
            const QString name = QLatin1String(window);
            if (port.ToolWindow(name) == ToolWindowState::Absent)
                return false;
            port.HideToolWindow(name);
            return true;
        };
        // The check marks were copied above while these windows could still be visible, so they
        // have to be cleared again once the windows are hidden.
        if (hide("OmniForm")) {
            port.SetChecked(QStringLiteral("RadaDore1"), false);
            port.SetChecked(QStringLiteral("SpeedButton11"), false);
        }
        if (hide("CtrlNavForm")) {
            port.SetChecked(QStringLiteral("ControledeNavegao1"), false);
            port.SetChecked(QStringLiteral("SpeedButton12"), false);
        }
        if (hide("CtrlPMAForm"))
            port.SetChecked(QStringLiteral("ControledePMA1"), false);
        // No check mark is tied to this window here, so the result is not needed.
        hide("CtrlRadarForm");
    }

    // SpeedButton12 stands for the instruments as a group. With all of them created and one
    // hidden, allExist is true and allShown false, so the button is cleared; with one not created,
    // the button is not touched.
    bool allExist = true;
    bool allShown = true;
    for (const InstrumentItem& instrument : kInstruments) {
        const ToolWindowState state = port.ToolWindow(QLatin1String(instrument.Window));
        allExist = allExist && state != ToolWindowState::Absent;
        allShown = allShown && state == ToolWindowState::Shown;
    }
    // Runs last, so when every instrument exists this value replaces the one set when CtrlNavForm
    // was hidden.
    if (allExist)
        port.SetChecked(QStringLiteral("SpeedButton12"), allShown);
}
