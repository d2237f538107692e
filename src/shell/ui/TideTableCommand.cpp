#include "shell/ui/TideTableCommand.h"

#include <QDateEdit>
#include <QDateTime>

#include "view/Geocanvas.h"
#include "vector/ui/TTidesDlgForm.h"

void ShowTideTable(QWidget* owner, GeoCanvas* view, int clientWidth, int clientHeight)
{
    if (!view)
        return;
    ViewRect rect;
    rect.Right = clientWidth;
    rect.Bottom = clientHeight;
    double latitude = 0, longitude = 0;
    view->ScreenToGeo(clientWidth / 2, clientHeight / 2, latitude, longitude, rect);
    TTidesDlgForm dialog(owner, longitude, latitude);
    // the day the user lives in; the heights themselves are for its UTC hours
    dialog.DateTimePicker1->setDate(QDateTime::currentDateTime().date());
    dialog.exec();
}
