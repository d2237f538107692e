// The work-area save form and the exit question: their rules in a table and
// the windows driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "MessagesDouble.h"
#include "ViewFakes.h"
#include "WorkAreaFixture.h"
#include "view/WorkAreaDialogRules.h"
#include "objects/WorkAreaFiles.h"
#include "view/ui/TCloseQueryDlg.h"
#include "view/ui/TWorkAreaSaveForm.h"

using namespace viewfakes;
using namespace workareatest;

TEST(WorkAreaDialogRules, EnablingAllButtonFlagsAndLayout)
{
    WorkAreaItems none{};
    EXPECT_FALSE(AnyItemChecked(none));
    // Each item alone is enough to count as checked. Ticking all kinds leaves chart and targets as
    // they were, so those two are set only when i is their own index.
    for (int i = 0; i < WorkAreaItemCount; ++i) {
        WorkAreaItems one{};
        one[i] = true;
        EXPECT_TRUE(AnyItemChecked(one)) << i;
        WorkAreaItems all = one;
        TickAllObjectKinds(all);
        EXPECT_EQ(all[ItemChart], i == ItemChart);
        EXPECT_EQ(all[ItemTargets], i == ItemTargets);
        for (int k : {ItemWaypoints, ItemRoutes, ItemEstimatedPositions, ItemZones, ItemTracks, ItemTexts, ItemIcons})
            EXPECT_TRUE(all[k]);
    }

    WorkAreaItems items{};
    items[ItemChart] = items[ItemZones] = items[ItemTargets] = true;
    // The second argument becomes Overwrite. ClearAutoload is set although no item stands for it,
    // while CopyToAutoload and KeepNames stay off.
    const WorkAreaSaveOptions o = FormSaveOptions(items, true);
    EXPECT_TRUE(o.Chart && o.Zones && o.Targets && o.Overwrite && o.ClearAutoload);
    EXPECT_FALSE(o.Waypoints || o.Routes || o.EstimatedPositions || o.Tracks || o.Texts || o.Icons);
    EXPECT_FALSE(o.CopyToAutoload || o.KeepNames);
    EXPECT_FALSE(FormSaveOptions(items, false).Overwrite);

    // The client width is the label plus 10 on each side, 251 + 20 = 271, and the second button
    // starts one pixel after the first ends: 60 + 75 + 1 = 136.
    const CloseQueryLayout l = CloseQueryLayoutFor(251, 75, 75);
    EXPECT_EQ(l.LabelLeft, 10);
    EXPECT_EQ(l.ClientWidth, 271);
    EXPECT_EQ(l.OkLeft, 60); // (271 - 150) / 2, truncated
    EXPECT_EQ(l.CancelLeft, 136);

    EXPECT_EQ(WorkAreaFileFilter(), QString::fromUtf8("Área de Trabalho (*.wka)"));
    EXPECT_EQ(WorkAreaDefaultExtension(), "wka");
}

TEST(WorkAreaSaveForm, SaveEnabledWhileABoxIsTickedAndAllLeavesChartAndTargets)
{
    Folders f;
    FakeScene scene;
    auto view = scene.MakeView(400, 300);
    TWorkAreaSaveForm form(nullptr, f.Program, nullptr, view.get());
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Salvar Área de Trabalho"));
    EXPECT_EQ(form.CheckBox9->text(), "Alvos");
    EXPECT_EQ(form.Button3->text(), "todos");
    EXPECT_FALSE(form.Button1->isEnabled());
    QCheckBox* boxes[] = {form.CheckBox1, form.ChkBox2,   form.ChkBox3,   form.CheckBox4, form.CheckBox5,
                          form.CheckBox6, form.CheckBox7, form.CheckBox8, form.CheckBox9};
    // Each box is ticked and cleared before the next, so it is tried alone and the button must
    // follow both changes.
    for (QCheckBox* box : boxes) {
        box->click();
        EXPECT_TRUE(form.Button1->isEnabled()) << box->text().toStdString();
        box->click();
        EXPECT_FALSE(form.Button1->isEnabled()) << box->text().toStdString();
    }
    // The window keeps to the TickAllObjectKinds rule: CheckBox1 for the chart and CheckBox9 for
    // the targets stay clear.
    form.Button3->click();
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_FALSE(form.CheckBox1->isChecked());
    EXPECT_FALSE(form.CheckBox9->isChecked());
    EXPECT_TRUE(form.ChkBox2->isChecked() && form.CheckBox8->isChecked());
}

TEST(WorkAreaSaveForm, ProposesThePerChartNameAndSavesWhatIsTicked)
{
    Folders f;
    FakeScene scene;
    scene.atlas.Add(AreaChart("charts/ABC.kap", -22, -44, -24, -42, 1000, 1000));
    auto view = scene.MakeView(400, 300);
    ASSERT_TRUE(view->OpenChart("charts/ABC.kap", false));
    ASSERT_TRUE(view->CenterOn(-23, -43));
    AddWaypoint("W", -23, -43);
    QString proposed, folder;
    int asked = 0;
    QString answer;
    // Plays the file dialog. It captures by reference, so the test can change answer between
    // clicks: empty means cancelled, a path means chosen.
    auto chooser = [&](QWidget*, const QString& dir, const QString& name, const QString&, const QString&) {
        ++asked;
        folder = dir;
        proposed = name;
        return answer;
    };
    TWorkAreaSaveForm form(nullptr, f.Program, nullptr, view.get(), chooser);
    form.ChkBox2->setChecked(true);
    // With this box ticked the form proposes H_ABC, from the id of the open chart; the last form
    // leaves it clear and proposes no name.
    form.CheckBox11->setChecked(true);
    form.show();
    // cancelling the file dialog keeps the form open and writes nothing
    form.Button1->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(proposed, "H_ABC");
    EXPECT_EQ(folder, f.Data);
    EXPECT_TRUE(form.isVisible());

    // An old autoload file is planted so that its removal by a successful save can be seen.
    QDir().mkpath(f.Data + "/autoload");
    QFile old(f.Data + "/autoload/autoload1.wka");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    answer = f.Data + "/H_ABC.wka";
    // The same form is used again after the cancelled attempt and now closes as accepted. The
    // waypoint gets a file of its own besides the work area.
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(QFile::exists(f.Data + "/H_ABC.wka"));
    EXPECT_TRUE(QFile::exists(f.Data + "/Waypoints/W.wpt"));
    EXPECT_FALSE(QFile::exists(f.Data + "/autoload/autoload1.wka"));

    TWorkAreaSaveForm plain(nullptr, f.Program, nullptr, view.get(), chooser);
    plain.ChkBox2->setChecked(true);
    // proposed still holds H_ABC, so finding it empty afterwards shows that the chooser ran again
    // without a name. The empty answer cancels this save.
    answer.clear();
    plain.Button1->click();
    EXPECT_TRUE(proposed.isEmpty());
}

TEST(WorkAreaSaveForm, TellsWhenTheSaveFailed)
{
    Folders f;
    FakeScene scene;
    MessagesDouble messages;
    auto view = scene.MakeView(400, 300);
    AddWaypoint("W", -23, -43);
    // A plain file under the name of the Waypoints folder keeps that folder from being created, so
    // writing the waypoint fails.
    QFile blocker(f.Data + "/Waypoints");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TWorkAreaSaveForm form(nullptr, f.Program, nullptr, view.get(),
                           [&](QWidget*, const QString&, const QString&, const QString&, const QString&) {
                               return f.Data + "/x.wka";
                           });
    form.ChkBox2->setChecked(true);
    form.Button1->click();
    // ASSERT, because the next line indexes the first question.
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions()[0].text.contains("log"));
}

TEST(CloseQueryDlg, StoresTheBoxOnEitherButtonAndLaysOut)
{
    // There is no FakeScene here to reset Settings, so the value is kept and put back at the end.
    const bool saved = Settings.RestoreWorkArea;
    for (bool ok : {true, false}) {
        for (bool start : {true, false}) {
            // Set before the dialog is built, because its box takes its first state from it.
            Settings.RestoreWorkArea = start;
            TCloseQueryDlg dialog;
            EXPECT_EQ(dialog.CheckBox1->isChecked(), start);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Confirmação"));
            EXPECT_EQ(dialog.Label1->x(), 10);
            EXPECT_EQ(dialog.width(), dialog.Label1->width() + 20);
            EXPECT_EQ(dialog.Button2->x(), dialog.Button1->x() + dialog.Button1->width() + 1);
            EXPECT_EQ(dialog.height(), 109);
            // AskToClose does not return until the dialog is answered, so the clicks are queued
            // first and run from its event loop.
            QTimer::singleShot(0, &dialog, [&dialog, ok] {
                dialog.CheckBox1->click();
                (ok ? dialog.Button1 : dialog.Button2)->click();
            });
            EXPECT_EQ(AskToClose(dialog), ok);
            // One click flips the box, so the stored value is the opposite of the start, whichever
            // button closed the dialog.
            EXPECT_EQ(Settings.RestoreWorkArea, !start) << ok;
        }
    }
    Settings.RestoreWorkArea = saved;
}
