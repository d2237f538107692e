/*
 * Swaps a known set of values into the global Settings for the lifetime of one object, and reads
 * or writes whole files as raw bytes.
 */
#pragma once
// The settings the object tests start from: the defaults of a fresh settings
// file, put back as they were when the test ends.
#include "shell/Globals.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

class DefaultObjectSettings
{
public:
    // The copy is taken in the initialiser, before the body overwrites anything. Fields not set
    // here keep their current values.
    DefaultObjectSettings() : saved_(Settings)
    {
        Settings.WptRadius = 0.05;
        Settings.WptXTE = 0.05;
        Settings.ShowWptRadius = false;
        Settings.CoordinateFormat = 0;
        Settings.CoordinatesDecPlaces = 3;
        Settings.TrackColor = 255;
        Settings.TrackSaveInterval = 0;
        Settings.TrackDeltaCOG = 5;
        Settings.TrackDeltaDistance = 1.0;
        Settings.TrackANDLogic = false;
        Settings.NightMode = false;
        Settings.NightVisionCoef = 0.8f;
        Settings.DrawScale = 1.0;
    }
    ~DefaultObjectSettings() { Settings = saved_; }
    DefaultObjectSettings(const DefaultObjectSettings&) = delete;
    DefaultObjectSettings& operator=(const DefaultObjectSettings&) = delete;

private:
    SettingsRecord saved_;
};

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the old content. A failed open fails the test but returns only from this helper.
inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
