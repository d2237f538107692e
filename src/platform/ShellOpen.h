#pragma once
// The shell's "open" verb: a file handed to the program the desktop associates
// with it. One real implementation (QDesktopServices); tests install a fake.
#include <QString>

class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // True when a program was started for the file.
    virtual bool Open(const QString& path) = 0;
};

// Installs an opener (null: the desktop's) and gives back the one replaced.
ShellOpener* SetShellOpener(ShellOpener* opener);
ShellOpener& InstalledShellOpener();

// Whether a path may be handed to the shell: an existing regular file that is
// neither executable nor a desktop launcher (.desktop), so that a stored path
// (also from a received work area) can never start a program of its own.
bool IsOpenableContent(const QString& path);
