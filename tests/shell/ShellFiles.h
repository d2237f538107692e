#pragma once
// Whole files for the shell's tests.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/AppDir.h"
#include "platform/Profile.h"

namespace shelltest {

inline void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The bytes of the file, "<absent>" when there is none.
inline QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// The temporary folder as the program folder, with its autoload folder:
// folder is its path with the separator.
inline void ProgramFolder(const QTemporaryDir& dir, QString& folder)
{
    ASSERT_TRUE(dir.isValid());
    folder = dir.path() + "/";
    SetAppDir(folder);
    ASSERT_TRUE(QDir().mkpath(folder + "Data/autoload"));
}

// The program folder's working settings: its data folder and the extra keys.
inline void WorkingSettings(const QString& folder, const QByteArray& extra)
{
    const QString working = folder + "redov.ini";
    Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n" + extra);
    ForgetProfileFile(working);
}

} // namespace shelltest
