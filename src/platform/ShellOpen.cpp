/*
 * Keeps the one opener in use, falling back to the desktop's, and judges which paths may be
 * opened. DesktopOpener does not ask IsOpenableContent itself; that is left to its caller.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace {

class DesktopOpener : public ShellOpener
{
public:
    bool Open(const QString& path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

DesktopOpener desktop;
ShellOpener* installed = nullptr;

} // namespace

ShellOpener* SetShellOpener(ShellOpener* opener)
{
    // The opener is not owned here and must outlive its installation.
    return std::exchange(installed, opener);
}

ShellOpener& InstalledShellOpener()
{
    return installed ? *installed : desktop;
}

bool IsOpenableContent(const QString& path)
{
    // QFileInfo follows links: a link is judged by what it points to
    const QFileInfo info(path);
    if (!info.isFile() || info.isExecutable())
        return false;
    // Both names count: a link notes.txt to run.desktop fails by its target, a link run.desktop to
    // notes.txt by its own name.
    const QString target = info.canonicalFilePath();
    return !info.fileName().endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
           && !target.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}
