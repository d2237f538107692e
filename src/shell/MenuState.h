#pragma once
// The enabled, visible and checked states of the main window's menu items and
// buttons, kept in step with the open chart windows, the vector kernel, the
// user's track recording and the tool windows. Run whenever another window of
// the program becomes the active one.
#include <QString>
#include <QStringList>

enum class ToolWindowState { Absent, Hidden, Shown };

// What the rules read and set; names are the design names of the items,
// buttons and tool windows.
class MenuStatePort {
public:
    virtual ~MenuStatePort() = default;
    virtual int ChartWindowCount() const = 0;
    virtual bool KernelActive() const = 0;
    virtual bool Recording() const = 0;
    // Whether the commands that need a chart window are enabled now, as the
    // last run of the rules left them: a chart window was open then.
    virtual bool ChartCommandsEnabled() const = 0;
    virtual ToolWindowState ToolWindow(const QString& name) const = 0;
    virtual void HideToolWindow(const QString& name) = 0;
    virtual void SetEnabled(const QString& item, bool enabled) = 0;
    virtual void SetVisible(const QString& item, bool visible) = 0;
    // A menu item's check mark, or a toggle button pressed or released.
    virtual void SetChecked(const QString& item, bool checked) = 0;
};

// The thirteen instrument windows, each with its menu item.
struct InstrumentItem {
    const char* Window;
    const char* Item;
};
const InstrumentItem* InstrumentItems();
constexpr int kInstrumentItemCount = 13;

// The items and buttons enabled exactly while a chart window is open.
const QStringList& ChartWindowCommands();

void UpdateMenuItems(MenuStatePort& port);
