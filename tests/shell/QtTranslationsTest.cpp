// Qt's own texts in Portuguese, through the program's start: a file chooser's
// labels and a text field's context menu.
#include "shell/QtTranslations.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's translation lives as long as the test: the other tests read Qt's own texts untranslated.
class QtTranslations : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
    }
};

} // namespace

TEST_F(QtTranslations, FileChooserAndContextMenuSpeakPortuguese)
{
    if (!InstallQtTranslations(*QCoreApplication::instance()))
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";

    QLineEdit edit;
    edit.setText(QStringLiteral("Ilha Grande"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(items.contains(QStringLiteral("&Desfazer"))) << items.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Selecionar tudo"))) << items.join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(items.contains(QStringLiteral("&Undo")));

    QFileDialog chooser(nullptr, QStringLiteral("Abre"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    const auto* lookIn = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    const auto* fileName = chooser.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(lookIn->text(), QStringLiteral("Procurar em:"));
    EXPECT_EQ(fileName->text(), QStringLiteral("&Nome do arquivo:"));
    // the type column of the chooser's list
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Pasta"));
}
