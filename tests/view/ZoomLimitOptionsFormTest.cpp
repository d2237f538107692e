/*
 * Presses the form's button with different radio buttons checked and expects Choice to be 1, 3 or,
 * with none checked, 0.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "view/ui/ZoomLimitOptionsForm.h"

TEST(ZoomLimitOptionsForm, AnswersTheFirstCheckedChoice)
{
    TZoomLimitOptionsForm form;
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Limite de zoom atingido"));
    EXPECT_EQ(form.RadioButton2->text(), QString::fromUtf8("abre a próxima carta"));
    EXPECT_TRUE(form.Label1->text().contains('\n'));
    form.Button1->click();
    EXPECT_EQ(form.Choice, 1);
    form.RadioButton3->setChecked(true);
    form.Button1Click();
    EXPECT_EQ(form.Choice, 3);
    // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity goes
    // off first.
    form.RadioButton3->setAutoExclusive(false);
    form.RadioButton3->setChecked(false);
    form.Button1Click();
    EXPECT_EQ(form.Choice, 0);
}
