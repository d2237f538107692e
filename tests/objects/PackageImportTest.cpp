// Choosing an export package: the folder rule, the work-area file, and the
// window driven offscreen.
#include "MessagesDouble.h"
#include "objects/PackageImport.h"
#include "objects/ui/TImportDlg.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Waypoints]\n");
}

// The last three letters decide, in either case: "viagemvlp" passes without a dot and a trailing
// slash is ignored. "vlp" at the start of the name or in a parent folder does not count.
TEST(PackageImport, FolderNameEndsInTheExtension)
{
    const std::pair<const char*, bool> cases[] = {
        {"/home/u/viagem.vlp", true}, {"/home/u/VIAGEM.VLP", true}, {"/home/u/viagemvlp", true},
        {"/home/u/viagem.Vlp/", true}, {"C:\\Dados\\x.vlp", true},  {"/home/u/vlp.antigo", false},
        {"/data/VLP/viagem", false},  {"/home/u/viagem.vl", false}, {"", false},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(IsPackageFolderName(QString::fromLatin1(path)), expected) << path;
}

// A package needs both the right name and a regular file export.wka inside. A folder or a FIFO of
// that name counts as no work area, and "plain" is refused for its name although it holds a proper
// file.
TEST(PackageImport, OnlyAPackageWithARegularWorkAreaPasses)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString empty = root.filePath("x.vlp");
    const QString whole = root.filePath("y.VLP");
    const QString folderWka = root.filePath("z.vlp");
    const QString fifoWka = root.filePath("f.vlp");
    const QString notPackage = root.filePath("plain");
    for (const QString& d : {empty, whole, folderWka, fifoWka, notPackage})
        ASSERT_TRUE(QDir().mkpath(d));
    Touch(whole + "/export.wka");
    Touch(notPackage + "/export.wka");
    ASSERT_TRUE(QDir().mkpath(folderWka + "/export.wka"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoWka + "/export.wka").constData(), 0600), 0);

    const std::pair<QString, PackageCheck> cases[] = {
        {empty, PackageCheck::NoWorkArea},     {whole, PackageCheck::Ok},
        {folderWka, PackageCheck::NoWorkArea}, {fifoWka, PackageCheck::NoWorkArea},
        {notPackage, PackageCheck::NotPackage}, {QString(), PackageCheck::NotPackage},
    };
    for (const auto& [folder, expected] : cases)
        EXPECT_EQ(CheckPackageFolder(folder), expected) << folder.toStdString();
    // The refusal ends with the full path that was looked for; an accepted package has no refusal
    // text.
    EXPECT_TRUE(PackageRefusal(PackageCheck::NoWorkArea, empty).endsWith(empty + "/export.wka"));
    EXPECT_TRUE(PackageRefusal(PackageCheck::Ok, whole).isEmpty());
}

TEST(PackageImport, LongPathsStayWhole)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString folder = root.path();
    // Each round adds 41 characters, a slash and a 40-letter name, and stops at 290 or more. With
    // the 11 of "/pacote.vlp" the path is at least 301 long, while each single name stays short.
    while (folder.size() < 290)
        folder += "/" + QString(40, QLatin1Char('p'));
    folder += "/pacote.vlp";
    ASSERT_GE(folder.size(), 300);
    ASSERT_TRUE(QDir().mkpath(folder));
    Touch(folder + "/export.wka");
    EXPECT_EQ(CheckPackageFolder(folder), PackageCheck::Ok);
    EXPECT_EQ(PackageWorkAreaPath(folder), folder + "/export.wka");

    TImportDlg dialog(nullptr, folder);
    ASSERT_EQ(dialog.CurrentFolder(), folder);
    ASSERT_TRUE(dialog.Button1->isEnabled());
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The result is the path of the work-area file, not of the chosen folder.
    EXPECT_EQ(dialog.ResultPath, folder + "/export.wka");
}

// The button follows the folder name alone, so it is enabled for x.vlp even with no work area
// inside. That is checked on the click: a message names the missing file, ResultPath stays empty
// and the dialog is not accepted, so another folder can be chosen.
TEST(PackageImportDialog, ImportaFollowsTheChosenFolderAndRefusesAPackageWithoutWorkArea)
{
    MessagesDouble messages;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString package = root.filePath("x.vlp");
    // Holds "vlp" at the front instead of the end, so the button has to start disabled.
    const QString middle = root.filePath("vlp.meio");
    ASSERT_TRUE(QDir().mkpath(package));
    ASSERT_TRUE(QDir().mkpath(middle));

    TImportDlg dialog(nullptr, middle);
    EXPECT_EQ(dialog.windowTitle(), "Importa Objetos exportados");
    EXPECT_EQ(dialog.Button1->text(), "Importa");
    EXPECT_EQ(dialog.Button2->text(), "Cancela");
    EXPECT_FALSE(dialog.Button1->isEnabled());
    dialog.SetCurrentFolder(package);
    ASSERT_TRUE(dialog.Button1->isEnabled());

    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions().front().text.contains(package + "/export.wka"));
    EXPECT_TRUE(dialog.ResultPath.isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    dialog.SetCurrentFolder(root.path());
    EXPECT_FALSE(dialog.Button1->isEnabled());
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.ResultPath.isEmpty());
}

// The first two places are fixed in this order; further entries may follow and are not compared.
TEST(PackageImportDialog, PlacesStartAtTheRootAndHome)
{
    const QStringList places = TImportDlg::Places();
    ASSERT_GE(places.size(), 2);
    EXPECT_EQ(places[0], "/");
    EXPECT_EQ(places[1], QDir::homePath());
}

} // namespace
