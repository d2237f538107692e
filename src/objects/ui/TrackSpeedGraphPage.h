#pragma once
// The page "Análise - Velocidade": the speed graph of a track with its scale
// buttons, the two scroll bars that choose the window of records, the cursor
// set by a click and the labels of the first, last and cursor records. Meant
// as a page of the track properties dialog; ShowTrackSpeedGraph opens it
// alone.
#include "objects/TrackSpeedGraph.h"

#include <QImage>
#include <QWidget>

class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollBar;

class TrackSpeedGraphPage final : public QWidget
{
public:
    // The records are copied at opening.
    TrackSpeedGraphPage(const Track& track, QWidget* parent = nullptr);

    QWidget* Image1 = nullptr;            // the picture; a press sets the cursor
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* RadioButton6 = nullptr; // "super alta"
    QRadioButton* RadioButton3 = nullptr; // "alta"
    QRadioButton* RadioButton4 = nullptr; // "média"
    QRadioButton* RadioButton5 = nullptr; // "baixa"
    QScrollBar* ScrollBar1 = nullptr;     // first record shown
    QScrollBar* ScrollBar2 = nullptr;     // records left out at the end
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;

    void RadioButton3Click();
    void ScrollBar1Change();
    void Image1MouseDown(int x);

    const TrackSpeedGraph& Graph() const { return graph_; }
    const TrackSpeedGraph::Drawn& LastDrawn() const { return drawn_; }
    const QImage& Picture() const { return picture_; }

private:
    void Redraw();

    TrackSpeedGraph graph_;
    TrackSpeedGraph::Drawn drawn_;
    QImage picture_;
};

// The graph of a track in a modal window of its own.
void ShowTrackSpeedGraph(const Track& track, QWidget* parent);
