// Where restricted mode lets a dialog write: below the data folder only,
// never the program's settings or password files, whatever way a path takes.
#include "platform/RestrictedWrites.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The parent folders are made first because opening a QFile for writing does not create them. A
// failed ASSERT here leaves just this helper, so the calling test still runs on.
void Put(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void Link(const QString& target, const QString& link)
{
    // symlink() does not look at its target, so a link to a file that does not exist can be made
    // too.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

} // namespace

TEST(RestrictedWrites, OnlyBelowTheDataFolderAndNeverTheProgramsOwnFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    const QString program = root + "/program";
    const QString data = program + "/Data";
    // This folder sits beside the program folder, so "../../fora" seen from the data folder leads
    // here.
    const QString outside = root + "/fora";
    // Writing these files also creates Waypoints and Areas below the data folder. Nothing creates
    // "Falta", which is why a path through it is refused further down.
    for (const QString& file : {program + "/orvo.ini", program + "/orvodef.ini", program + "/redov.ini",
                                program + "/restrito.psw", data + "/Waypoints/Ida A.wpt", outside + "/Ida A.wpt",
                                outside + "/notas.txt", program + "/plugins/a.pli", data + "/Areas/b.zon"})
        Put(file);
    Link(outside + "/notas.txt", data + "/Waypoints/link-fora.wpt");
    // Nothing exists at the far end of this link, yet writing through it would create a file
    // outside. The refusal therefore cannot depend on the target being there.
    Link(outside + "/nada.wpt", data + "/Waypoints/link-pendente.wpt");
    Link(outside, data + "/Waypoints/pasta-fora");
    Link(data + "/Waypoints/Ida A.wpt", data + "/Waypoints/link-dentro.wpt");
    Link(program + "/orvo.ini", data + "/Waypoints/link-orvo.wpt");
    // A hard link has no target to resolve: its path lies wholly inside Waypoints while its bytes
    // are those of redov.ini. Comparing resolved paths cannot reveal that, so the refusal has to
    // come from the file itself.
    ASSERT_EQ(::link(QFile::encodeName(program + "/redov.ini").constData(),
                     QFile::encodeName(data + "/Waypoints/segundo-nome.wpt").constData()),
              0);

    RestrictedWriteFolders folders;
    folders.ProgramFolder = program;
    folders.DataFolder = data;
    // The subfolders are names relative to the data folder, while the protected files are full
    // paths.
    folders.DataSubfolders = QStringList({"Waypoints", "Areas"});
    folders.ProtectedFiles = QStringList({program + "/orvo.ini", program + "/orvodef.ini", program + "/redov.ini",
                                          program + "/restrito.psw"});

    // Paths count by where they end up, not by how they are spelled. "Waypoints/../Areas/a.zon"
    // stays inside the data folder and is allowed; "Waypoints/../../orvo.ini" climbs from
    // Data/Waypoints to the program folder and is refused. Backslashes work as separators and
    // letter case is ignored, in favour of a write (waypoints) as well as against it (ORVO.INI). A
    // new file needs an existing parent folder.
    const struct {
        QString path;
        bool allowed;
    } rows[] = {
        {data + "/Waypoints/Ida A.wpt", true},
        {data + "/Waypoints/Nova.wpt", true},
        {data + "\\Waypoints\\Nova.wpt", true},
        {data + "/waypoints/Nova.wpt", true},
        {data + "/minha.wka", true},
        {data + "/Waypoints/../Areas/a.zon", true},
        {data + "/Waypoints/link-dentro.wpt", true},
        // outside, and the ways out
        {outside + "/Ida A.wpt", false},
        {outside + "/notas.txt", false},
        {"/tmp/Ida A.wpt", false},
        {data + "/../../fora/Ida A.wpt", false},
        {data + "/Waypoints/../../orvo.ini", false},
        {data + "/Waypoints/link-fora.wpt", false},
        {data + "/Waypoints/link-pendente.wpt", false},
        {data + "/Waypoints/pasta-fora/Ida A.wpt", false},
        {data + "/Waypoints/pasta-fora/novo.wpt", false},
        // the program's own files, under any name
        {program + "/orvo.ini", false},
        {program + "/ORVO.INI", false},
        {program + "/redov.ini", false},
        {program + "/orvodef.ini", false},
        {program + "/restrito.psw", false},
        {program + "/plugins/a.pli", false},
        {data + "/Waypoints/link-orvo.wpt", false},
        {data + "/Waypoints/segundo-nome.wpt", false},
        // what names no file to write
        {data, false},
        {data + "/Waypoints", false},
        {data + "/Waypoints/", false},
        {data + "/Falta/Nova.wpt", false},
        {"Waypoints/Nova.wpt", false},
        {QString(), false},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it; the path
    // identifies the row.
    for (const auto& row : rows)
        EXPECT_EQ(RestrictedWriteAllowed(folders, row.path), row.allowed) << row.path.toStdString();

    // a data folder that is the program folder leaves only its subfolders
    folders.DataFolder = program;
    // Waypoints does not exist directly below the program folder yet, so even its row is refused.
    // Data is an ordinary folder now, not one of the listed subfolders. The first row spells out
    // the pair because the type of the list is deduced from it.
    for (const auto& row : {std::pair<QString, bool> {program + "/Data/Waypoints/Nova.wpt", false},
                            {program + "/Waypoints/Nova.wpt", false},
                            {program + "/minha.wka", false},
                            {program + "/plugins/b.pli", false},
                            {program + "/orvo.ini", false}})
        EXPECT_EQ(RestrictedWriteAllowed(folders, row.first), row.second) << row.first.toStdString();
    // This creates program/Waypoints, and with it the path to Nova.wpt refused just above becomes
    // writable.
    Put(program + "/Waypoints/Velho.wpt");
    EXPECT_TRUE(RestrictedWriteAllowed(folders, program + "/Waypoints/Nova.wpt"));
    EXPECT_TRUE(RestrictedWriteAllowed(folders, program + "/Waypoints/Velho.wpt"));
    // and one without a data folder, nothing
    folders.DataFolder = root + "/sumiu";
    // The folder was not created, so being below the configured path is not enough.
    EXPECT_FALSE(RestrictedWriteAllowed(folders, root + "/sumiu/Nova.wpt"));

    // The refusal text must quote the path as it was given.
    const QString told = RestrictedWriteRefusedText(folders, outside + "/Ida A.wpt");
    EXPECT_TRUE(told.contains("modo restrito")) << told.toStdString();
    EXPECT_TRUE(told.contains(outside + "/Ida A.wpt")) << told.toStdString();
}
