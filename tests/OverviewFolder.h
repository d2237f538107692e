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
#include "KapCharts.h"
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

// The large chart 14771_1 centred in a view, in an overview folder of its
// own; view is null when the chart is not listed or does not open.
struct CentredOverviewChart {
    explicit CentredOverviewChart(ViewChartFactory& factory)
        : path(ListedKapChartPath(QStringLiteral("14771_1"))), charts(factory),
          view(path.isEmpty() ? nullptr : CentredChartView(charts.services, path))
    {
    }

    OverviewFolder folder;
    QString path;
    ChartViewServices charts;
    std::unique_ptr<GeoCanvas> view;
};

} // namespace testsupport
