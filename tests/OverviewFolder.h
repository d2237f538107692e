#pragma once
// What the overview's tests share: a program folder of their own whose
// working file names the overview folder.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "RealChartView.h"

namespace testsupport {

// Default settings without quilting for the life of the object, in a
// program folder whose working file names its "Omni" folder.
struct OverviewFolder {
    OverviewFolder()
    {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        Settings.NightMode = false;
        SetAppDir(dir.path());
        working = dir.path() + QStringLiteral("/redov.ini");
        omni = dir.path() + QStringLiteral("/Omni");
        QDir().mkpath(omni);
        WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"), omni, working);
    }
    ~OverviewFolder()
    {
        SetAppDir(QString());
        FillSettingsDefaults(Settings);
    }
    OverviewFolder(const OverviewFolder&) = delete;
    OverviewFolder& operator=(const OverviewFolder&) = delete;

    QTemporaryDir dir;
    QString working;
    QString omni;
};

} // namespace testsupport
