// The print dialog in front of the printed lists: cancelled, the report is
// never asked to print; accepted, it prints once on the dialog's printer, the
// proposed Letter landscape page kept as the user's choice.
#include "objects/ui/ListPrinting.h"

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Ends the print dialog as soon as it is shown.
void AnswerPrintDialog(bool accept)
{
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return AnswerPrintDialog(accept);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

} // namespace

TEST(ListPrintDialog, OnlyAnAcceptedDialogPrints)
{
    int calls = 0;
    AnswerPrintDialog(false);
    EXPECT_FALSE(PrintThroughDialog(nullptr, [&](const ReportTarget&) { return ++calls > 0; }));
    EXPECT_EQ(calls, 0);

    ReportTarget seen;
    AnswerPrintDialog(true);
    EXPECT_TRUE(PrintThroughDialog(nullptr, [&](const ReportTarget& target) {
        seen = target;
        return ++calls > 0;
    }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.pageChosen);
    EXPECT_EQ(seen.copies, 1);
}
