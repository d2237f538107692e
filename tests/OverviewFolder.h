#pragma once
// What the overview's tests share: a program folder of their own whose
// working file names the overview folder, and a view centred on a real chart.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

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

// The services of a view of real charts loaded by the factory.
struct ChartViewServices {
    explicit ChartViewServices(ViewChartFactory& factory)
    {
        services.Charts = &factory;
        services.Tiles = &tiles;
    }
    ChartViewServices(const ChartViewServices&) = delete;
    ChartViewServices& operator=(const ChartViewServices&) = delete;

    TileCache tiles;
    ViewServices services;
};

// An 800 x 600 view centred on the chart; null when the chart does not open.
inline std::unique_ptr<GeoCanvas> CentredChartView(const ViewServices& services, const QString& path)
{
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, 800, 600);
    if (!view->OpenChart(path, false))
        return nullptr;
    view->UpdateScrollLimits(view->ClientRect());
    if (!view->CenterOnChart())
        return nullptr;
    return view;
}

} // namespace testsupport
