#pragma once
// The speed graph of a track: the speed over ground of a window of its
// records drawn against the record index, with a choice of vertical scales, a
// cursor set by a click and the statistics of the window. Draws into an
// image; the window around it only forwards its controls.
#include "objects/Track.h"

#include <QImage>
#include <QString>
#include <vector>

class TrackSpeedGraph
{
public:
    // Knots per 14 pixels of the four scales: "super alta", "alta", "média", "baixa".
    static constexpr double ScaleSuperHigh = 10.0;
    static constexpr double ScaleHigh = 2.5;
    static constexpr double ScaleMedium = 1.0;
    static constexpr double ScaleLow = 0.2;

    // The records are copied: the graph stays whole while the track goes on
    // recording, or is removed, under an open window.
    explicit TrackSpeedGraph(const Track& track);

    int RecordCount() const { return records_.RecordCount(); }
    double scale = ScaleMedium;
    int first = 0;     // p: index of the first record shown
    int leftOut = 0;   // q: records left out at the end
    int cursorX = -1;  // x of the last click in the image; -1 none

    // What a redraw leaves besides the picture.
    struct Drawn {
        int firstMaximum = 0;   // the scroll bars' maxima; -1 when left as they were
        int leftOutMaximum = 0;
        int window = 0;         // n
        double pixelsPerRecord = 0.0;  // B
        int labelStep = 0;      // L
        int cursorRecord = -1;  // p + k, or -1 without a cursor
        std::vector<int> timeLabelX;
        bool statistics = false;
        int drawnRecords = 0;
        double maximum = 0.0, minimum = 0.0, mean = 0.0;  // over the drawn records
        QString maxText, minText, meanText, pointsText;
        QString firstLabel, lastLabel, cursorLabel;      // Label14, Label15, Label16
    };
    // Draws the graph over the whole image (which must not be null).
    Drawn Redraw(QImage& image) const;

    // "index  dd/mm/yyyy  hh:nn:ss"; empty when the record does not parse or
    // its date or time does not read.
    QString RecordLine(int index) const;

private:
    Track records_;
};
