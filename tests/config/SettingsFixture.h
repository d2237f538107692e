#pragma once
// A program folder of its own, the program's settings record zeroed, the
// fakes of every party the settings touch, and the options model on them.
#include "MessagesDouble.h"
#include "SettingsFakes.h"

#include "charts/Atlas.h"
#include "config/OptionsModel.h"
#include "config/SettingsFiles.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "traffic/Vessel.h"
#include "traffic/VesselSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Every field of the two records is equal.
inline void ExpectSameRecord(SettingsRecord a, SettingsRecord b)
{
    for (const SettingsField& f : SettingsFields())
        EXPECT_EQ(LoadSettingsValue(f.Field(a)), LoadSettingsValue(f.Field(b))) << f.Name;
}

class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        ResetSettings(Settings);
    }
    void TearDown() override
    {
        model.reset();
        SetAppDir(QString());
        ResetSettings(Settings);
    }

    // A new run's ship: every value the settings keep back at a new ship's.
    void ResetVessel()
    {
        ::Vessel fresh;
        const VesselSettings start(fresh);
        vessel.SetMode(start.Mode());
        vessel.SetContact(start.Contact());
        vessel.SetOrientedSymbol(start.OrientedSymbol());
        vessel.SetProtectedSymbol(start.ProtectedSymbol());
        vessel.SetSymbolZoom(start.SymbolZoom());
        vessel.SetVectorSize(start.VectorWidth(), start.VectorHeight());
        vessel.SetAntennaOffsetX(start.AntennaOffsetX());
        vessel.SetAntennaOffsetY(start.AntennaOffsetY());
        vessel.SetPosition(start.Latitude(), start.Longitude());
        vessel.SetMagneticVariation(start.MagneticVariation());
    }
    static int StartMode()
    {
        ::Vessel fresh;
        return VesselSettings(fresh).Mode();
    }
    static double StartLatitude()
    {
        ::Vessel fresh;
        return VesselSettings(fresh).Latitude();
    }

    // The class list's items: a short list stands for the 155 of the program.
    static QStringList ClassItems()
    {
        return {QStringLiteral("ACHARE - Anchorage area"), QStringLiteral("BOYLAT - Buoy, lateral"),
                QStringLiteral("WRECKS - Wreck")};
    }

    SettingsParties Parties() { return SettingsParties{Settings, main, vessel, atlas, model.get()}; }

    void MakeModel() { MakeModel(links, links); }
    // The model on other ports or links than the fakes.
    void MakeModel(InputPorts& ports, InstrumentLinks& instruments)
    {
        model = std::make_unique<OptionsModel>(
            Settings, OptionsModel::Services{ports, instruments, vectorCharts, shell, vessel}, ClassItems(),
            WorkingSettingsPath());
        model->SetSaver([this](const QString& file) { SaveSettings(Parties(), file); });
    }

    // The main window's load, then the options dialog's creation.
    void LoadBoth()
    {
        SettingsParties parties = Parties();
        LoadSettings(parties);
        MakeModel();
        model->Load();
    }

    // Writes a file as the user would (CR LF, Windows-1252 bytes given as Latin-1).
    static void WriteFile(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString crlf = text;
        crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        f.write(crlf.toLatin1());
        f.close();
        ForgetProfileFile(path);
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString Key(const char* section, const char* key, const QString& file)
    {
        return GetPrivateProfileString(QLatin1String(section), QLatin1String(key),
                                       QStringLiteral("<missing>"), 256, file);
    }

    QTemporaryDir dir;
    MessagesDouble messages;
    CallLog log;
    FakeMainWindow main{log};
    // The real own ship behind the settings' adapter, as the program wires them.
    ::Vessel ship;
    VesselSettings vessel{ship};
    FakeView view{log, Settings};
    FakeLinks links{log};
    FakeVectorCharts vectorCharts{log};
    FakeShell shell{log, Settings};
    Atlas atlas;
    std::unique_ptr<OptionsModel> model;
};
