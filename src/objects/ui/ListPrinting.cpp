#include "objects/ui/ListPrinting.h"
#include "config/ui/SaveFileDialog.h"

#include <QPrintDialog>
#include <QPrinter>

bool PrintThroughDialog(QWidget* parent, const std::function<bool(const ReportTarget&)>& print)
{
    QPrinter printer(QPrinter::HighResolution);
    BandedReport::SetDefaultPage(printer);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted || !MayPrintTo(printer))
        return false;
    // the report paints every copy itself: a printer asked for copies too would multiply them
    ReportTarget target;
    target.device = &printer;
    target.copies = printer.copyCount();
    target.pageChosen = true;
    printer.setCopyCount(1);
    return print(target);
}
