#pragma once
// A program folder and a data folder of their own for work-area tests, empty
// object lists before and after, and the fixture's objects: two waypoints of
// one name, a route, a zone whose name leaves nothing once cleaned, a text,
// an icon, an estimated position, a target and a track file.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

#include "ObjectListsReset.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "traffic/Target.h"

// QStrings told as text when a check fails.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace workareatest {

using testsupport::EmptyObjectLists;

// Every object of the lists as text: kind, name, position and points, in
// list order (file names and work-area names left out).
inline QStringList ObjectsSignature()
{
    QStringList out;
    auto add = [&out](const char* kind, const GeoObject* o) {
        if (!o)
            return;
        // a track is named after its file
        QString line = QString::fromLatin1(kind) + QLatin1Char(' ')
                       + (o->GetKind() == 16 ? QString() : o->GetName().trimmed());
        for (int i = 0; i < o->GetPointCount(); ++i) {
            double lat = 0, lon = 0;
            if (o->GetPoint(i, lat, lon))
                line += QLatin1Char(' ') + FormatDecimalText(lat, 5) + QLatin1Char('/') + FormatDecimalText(lon, 5);
        }
        out.append(line);
    };
    for (int i = 0; i < WaypointList.Count(); ++i)
        add("wpt", WaypointList.GetAt(i));
    for (int i = 0; i < RouteList.Count(); ++i)
        add("rte", RouteList.GetAt(i));
    for (int i = 0; i < TargetList.Count(); ++i)
        add("trg", TargetList.Get(i));
    for (int i = 0; i < EstimatedPositionList.Count(); ++i)
        add("epo", EstimatedPositionList.GetAt(i));
    for (int i = 0; i < ZoneList.Count(); ++i)
        add("zon", ZoneList.GetAt(i));
    for (int i = 0; i < TrackList.Count(); ++i)
        add("trk", TrackList.GetAt(i));
    for (int i = 0; i < TextList.Count(); ++i)
        add("ant", TextList.Get(i));
    for (int i = 0; i < IconList.Count(); ++i)
        add("icn", IconList.GetAt(i));
    out.sort();
    return out;
}

// Every file below a folder, relative to it, sorted.
inline QStringList FilesBelow(const QString& folder)
{
    QStringList out;
    QDir root(folder);
    std::function<void(const QString&)> walk = [&](const QString& sub) {
        QDir d(root.filePath(sub));
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString rel = sub.isEmpty() ? fi.fileName() : sub + QLatin1Char('/') + fi.fileName();
            if (fi.isDir())
                walk(rel);
            else
                out.append(rel);
        }
    };
    walk(QString());
    return out;
}

struct Folders {
    Folders()
    {
        Program = dir.filePath(QStringLiteral("program"));
        Data = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(Program);
        QDir().mkpath(Data + QStringLiteral("/Tracks"));
        SetAppDir(Program);
        QFile ini(Program + QStringLiteral("/redov.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[Directories]\r\nData=" + Data + "\r\n").toUtf8());
        ini.close();
        EmptyObjectLists();
    }
    ~Folders()
    {
        EmptyObjectLists();
        SetAppDir(QString());
    }
    Folders(const Folders&) = delete;
    Folders& operator=(const Folders&) = delete;

    QString Path(const QString& relative) const { return dir.filePath(relative); }

    QTemporaryDir dir;
    QString Program;
    QString Data;
};

inline WayPoint* AddWaypoint(const QString& name, double lat, double lon)
{
    auto* w = new WayPoint(lat, lon, 2, name);
    WaypointList.Append(w);
    return w;
}

// The fixture's objects in the lists; the track's file in the data folder.
inline void FillFixtureObjects(const Folders& folders)
{
    WayPoint* a = AddWaypoint(QStringLiteral("001"), -23.0, -43.1);
    WayPoint* b = AddWaypoint(QStringLiteral("001"), -23.2, -43.3);
    AddWaypoint(QStringLiteral("Boia: \"norte\""), -23.4, -43.5);
    auto* route = new Route();
    route->SetName(QStringLiteral("Canal"));
    route->AddWaypoint(a);
    route->AddWaypoint(b);
    RouteList.Append(route);
    ZoneList.Append(new Zone(10, QStringLiteral("?*"), {GeoPoint(-23, -43), GeoPoint(-23.1, -43), GeoPoint(-23.1, -43.2)},
                             0x0000ff, 0, 1, true, false, false, 128, false, false, false));
    TextList.Add(new Anota(QStringLiteral("Fundeadouro"), -23.05, -43.05));
    auto* icon = new Icone(-23.06, -43.06);
    icon->SetName(QStringLiteral("Farol"));
    IconList.Append(icon);
    EstimatedPositionList.Append(new EstimatedPosition(-23.07, -43.07, 45, 6));
    TargetList.Add(new Target(QStringLiteral("ALV0"), QStringLiteral("00"), QString(), QString(), -23.08, -43.08, 90,
                              5, 10, 1, 'N'));
    QFile trk(folders.Data + QStringLiteral("/Tracks/201201_101010.trk"));
    EXPECT_TRUE(trk.open(QIODevice::WriteOnly));
    trk.write("T,16112010,143005,2230500S,04310250W,6.30,045, ,12.40\r\n"
              "T,16112010,143105,2231500S,04311250W,6.30,045, ,12.40\r\n");
    trk.close();
    auto* track = new Track();
    EXPECT_TRUE(track->LoadFromFile(trk.fileName()));
    track->SetName(QStringLiteral("Rastro"));
    TrackList.Append(track);
}

} // namespace workareatest
