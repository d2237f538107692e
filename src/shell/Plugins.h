#pragma once
// Plug-ins: outside programs in the program folder's "plugins" folder. Each
// NAME.pli (an INI file whose [Plugin] Title names it) offers NAME.plg, an
// executable that is run, never loaded, with the ship's position as its two
// arguments. The same folder holds pos.ini, the position for plug-ins that
// run on their own.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct PluginEntry {
    QString Title;   // the menu caption
    QString Program; // the .plg beside the description file
};

// The plugins folder of a program folder.
QString PluginFolder(const QString& programFolder);

// Every description file of the folder (extension in any case), by name; one
// without a title, or with an empty one, gives no entry.
QList<PluginEntry> FindPlugins(const QString& folder);

// The ship's position as a plug-in reads it: compact text in degrees and
// minutes with 3 decimals whatever the user's coordinate format
// (22°54.5' S 43°10.2' W: "2254500S", "04310200W").
QStringList PluginArguments(double latitude, double longitude);

// Starts the program detached, in its own session, in the plug-in folder,
// with its standard streams on /dev/null and none of this process's
// descriptors. False with the reason ("execv: Permission denied") when it
// could not be started; what it does once running never reaches us.
bool StartPlugin(const QString& program, const QStringList& arguments, const QString& folder, QString& error);

// Makes every descriptor this process has open close-on-exec, so that no
// program we start holds our files, sockets or locks.
void MarkDescriptorsCloseOnExec();

// The menu item's command: runs the plug-in with the ship's position and tells
// a failure in a message box ("Erro ao chamar plugin", the command, the
// reason). False when nothing ran (no program, no position, a failure).
// beforeMessage runs before a failure is told (the caller's busy cursor ends).
bool RunPlugin(const QString& program, const std::function<bool(double&, double&)>& position,
               const std::function<void()>& beforeMessage = {});

// pos.ini's whole text for a position.
QByteArray PositionFileText(double latitude, double longitude);
// Writes pos.ini whole through a temporary file and a rename, and only when
// its text changes; false when it could not be written.
bool WritePositionFile(const QString& path, double latitude, double longitude);

// The position file kept up to date: on demand, and at every tick of the
// main window's 500-ms timer while automatic update is on.
class PositionFileUpdater
{
public:
    using PositionSource = std::function<bool(double& latitude, double& longitude)>;
    PositionFileUpdater(QString path, PositionSource position);

    bool Automatic() const { return automatic_; }
    void SetAutomatic(bool on) { automatic_ = on; }
    // "Atualiza posição": writes the ship's position; without one the file is
    // left as it is. False when nothing was written.
    bool UpdateNow();
    // The timer's tick.
    void Tick();
    const QString& Path() const { return path_; }

private:
    QString path_;
    PositionSource position_;
    bool automatic_ = false;
};
