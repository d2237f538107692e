#pragma once
// A started vector kernel over GDAL's dictionary and the built-in danger
// rules, the log in a temporary folder, and the ENC cells of the data root.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MessagesDouble.h"
#include "TestSupport.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

// A window that keeps the lines added to it.
class RecordingWindow : public HeadlessMessageWindow {
public:
    RecordingWindow() : HeadlessMessageWindow(QStringLiteral("S57"), QString()) {}
    void AddLine(const QString& line) override { Lines << line; }
    QStringList Lines;
};

class VectorKernelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        previousLog = LogFilePath();
        QFile::remove(temp.filePath("log.txt"));
        SetLogFilePath(temp.filePath("log.txt"));
        Settings = SettingsRecord();
    }
    void TearDown() override
    {
        S57KernelStop();
        S57Kernel.Clear();
        S57Kernel.ForceMissing(VectorKernel::Missing::Nothing);
        S57Kernel.SetDataDirectory(QString());
        S57Kernel.SetCacheLimit(std::size_t(512) << 20);
        S57KernelActive = false;
        SetLogFilePath(previousLog);
    }
    // The start-up's binding with the default data folder.
    void Start(const QString& folder = QString())
    {
        ASSERT_TRUE(S57Kernel.LoadModule());
        ASSERT_TRUE(S57Kernel.LoadProcs());
        S57Kernel.SetDataDirectory(folder);
        S57KernelActive = true;
        S57KernelStart();
    }
    QString Log() const
    {
        QFile f(temp.filePath("log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QStringList LogLines(const QString& holding) const
    {
        return Log().split(QStringLiteral("\r\n")).filter(holding);
    }

    QTemporaryDir temp;
    QString previousLog;
    MessagesDouble messages;
};

// The started kernel with the data root's cells catalogued (skipped without).
class CataloguedCells : public VectorKernelFixture {
protected:
    void SetUp() override
    {
        VectorKernelFixture::SetUp();
        root = testsupport::DataDir("s57");
        if (root.isEmpty())
            GTEST_SKIP() << "data folder absent: s57";
        Start();
        ASSERT_TRUE(S57ReadCatalogue(root.toUtf8().constData()));
    }
    QString root;
};

// GDAL's own tool, run on a cell with SQLite's SQL: the first value of the
// first row, or NaN when the answer holds none.
inline double OgrSqlValue(const QString& cell, const QString& sql, const QString& field)
{
    QProcess p;
    p.start(QStringLiteral("ogrinfo"),
            {QStringLiteral("-ro"), QStringLiteral("-q"), QStringLiteral("-dialect"),
             QStringLiteral("SQLite"), QStringLiteral("-sql"), sql, cell});
    if (!p.waitForFinished(60000))
        return std::nan("");
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(field + QStringLiteral(" ("))) {
            const qsizetype eq = t.indexOf(QStringLiteral(" = "));
            if (eq < 0)
                return std::nan("");
            double v = 0;
            const std::string text = t.mid(eq + 3).toStdString();
            return ParseDecimal(text, v) ? v : std::nan("");
        }
    }
    return std::nan("");
}
