#pragma once
// The chart area of the start's references: decodes the chart around a position
// with the chart decoder, paints it, prints "painted" once that first frame is
// on the screen, and ends the program.
#include "charts/Noaamap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

class FloorChart : public QWidget {
public:
    FloorChart(NoaaMap& chart, double latitude, double longitude)
        : chart_(chart), latitude_(latitude), longitude_(longitude)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        double cx = 0, cy = 0;
        chart_.GeoToPixel(latitude_, longitude_, cx, cy);
        const int w = width(), h = height();
        QImage image(w, h, QImage::Format_Indexed8);
        std::vector<std::uint8_t> zero(static_cast<size_t>(image.sizeInBytes()), 0);
        std::copy(zero.begin(), zero.end(), image.bits());
        chart_.ImageReader.DecodeIndices(chart_.GetFilePath(), static_cast<int>(cx) - w / 2,
                                         static_cast<int>(cy) - h / 2, w, h, 1, chart_.Depth, chart_.RowStep,
                                         static_cast<int>(chart_.ImageWidth), static_cast<int>(chart_.ImageHeight),
                                         image.bits(), image.bytesPerLine());
        QList<QRgb> colours(256, qRgb(0, 0, 0));
        for (int i = 0; i < chart_.ColourCount && i < 256; ++i)
            colours[i] = qRgb(chart_.ColourTable[3 * i + 2], chart_.ColourTable[3 * i + 1], chart_.ColourTable[3 * i]);
        image.setColorTable(colours);
        QPainter painter(this);
        painter.drawImage(0, 0, image);
        painter.setBrush(Qt::red);
        painter.drawEllipse(QPoint(w / 2, h / 2), 6, 6);
        if (!painted_) {
            painted_ = true;
            // reported once the frame has gone to the server
            QTimer::singleShot(0, [] {
                std::printf("painted\n");
                std::fflush(stdout);
                QApplication::quit();
            });
        }
    }

private:
    NoaaMap& chart_;
    double latitude_;
    double longitude_;
    bool painted_ = false;
};

// The chart of a reference's command line (<chart.kap> <latitude> <longitude>),
// loaded; false after saying why.
inline bool LoadFloorChart(int argc, char** argv, const char* name, NoaaMap& chart, double& latitude,
                           double& longitude)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <chart.kap> <latitude> <longitude>\n", name);
        return false;
    }
    if (!chart.Load(argv[1])) {
        std::fprintf(stderr, "%s: chart not read: %s\n", name, argv[1]);
        return false;
    }
    // read with a point whatever the user's locale
    latitude = QByteArray(argv[2]).toDouble();
    longitude = QByteArray(argv[3]).toDouble();
    return true;
}
