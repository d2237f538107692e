// The floor a start is measured against: a bare Qt window, maximised, that
// decodes the chart area around a position with the chart decoder and paints
// it, prints "painted" once that first frame is on the screen, and ends.
// Usage: start_floor <chart.kap> <latitude> <longitude>
#include "FloorChart.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    NoaaMap chart;
    double latitude = 0, longitude = 0;
    if (!LoadFloorChart(argc, argv, "start_floor", chart, latitude, longitude))
        return 2;
    FloorChart area(chart, latitude, longitude);
    area.setWindowTitle(QStringLiteral("start floor"));
    area.showMaximized();
    return app.exec();
}
