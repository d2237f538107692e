#include "shell/ui/TideTableCommand.h"

#include <QDateEdit>
#include <QDateTime>

#include "view/Geocanvas.h"
#include "vector/ui/TTidesDlgForm.h"

void ShowTideTable(QWidget* owner, GeoCanvas* view)
{
    // the middle of the chart window itself: the main window's client holds
    // the menu bar's and the toolbar's rows, and a chart window need not fill it
    if (!view)
        return;
    const ViewRect& rect = view->ClientRect();
    double latitude = 0, longitude = 0;
    if (!view->ScreenToGeo((rect.Left + rect.Right) * 0.5, (rect.Top + rect.Bottom) * 0.5, latitude, longitude, rect))
        return;
    TTidesDlgForm dialog(owner, longitude, latitude);
    // the day the user lives in; the heights themselves are for its UTC hours
    dialog.DateTimePicker1->setDate(QDateTime::currentDateTime().date());
    dialog.exec();
}
