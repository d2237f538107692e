#pragma once
// How vector cells look in a picture: the view's transform (Mercator, turned
// about the picture's centre), the usage band a scale calls for, the colour
// tables of the five schemes and the drawing of a cell's features.
#include <QColor>
#include <QPointF>
#include <string>
#include <vector>

class QPainter;
class S57Cell;

// Latitudes centre +- range/60 map to the bottom and top rows in Mercator,
// longitudes at the same scale; the picture is then turned about its centre
// so that the bearing the rotation names (degrees) points up: a chart view
// turned clockwise by some angle asks for its negation.
class S57Viewport {
public:
    S57Viewport(int width, int height, double latitude, double longitude, double rangeNm,
                double rotation, int screenHeightMm, int screenPixelHeight);
    QPointF ToPixel(double latitude, double longitude) const;
    void ToGeo(QPointF pixel, double& latitude, double& longitude) const;
    // The scale denominator: the ground the picture's height shows over the
    // height it takes on the screen.
    double Scale() const { return scale_; }
    // A box of positions that holds the whole (turned) picture.
    void Bounds(double& south, double& west, double& north, double& east) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    double lon0_, y0_, pixelsPerUnit_, cos_, sin_, scale_;
};

// The screen's height in pixels (1080 without a screen): with the settings'
// screen height in millimetres it sizes a pixel for the scale.
int S57ScreenPixelHeight();

// 1 overview, 2 general, 4 coastal, 8 approach, 16 harbour, 32 berthing.
int S57UsageBandForScale(double scale);

enum class S57Colour { Land, Coast, DepthIntertidal, DepthVeryShallow, DepthMediumShallow,
                       DepthMediumDeep, DepthDeep, Contour, SafetyContour, Sounding,
                       SoundingShallow, Danger, Light, Aid, Text, Grid, Hatch, NoData, Count };
QColor S57SchemeColour(int scheme, S57Colour colour);

struct S57Portrayal {
    int Scheme = 0;   // 0 day, 1 day light, 2 day dark, 3 dusk, 4 night
    double ShallowContour = 2, SafetyContour = 10, DeepContour = 30;
    bool TwoShades = false;
    bool ShowText = true;
    bool ShowGrid = false;
    bool Overscale = false;
    std::vector<std::string> Hidden;   // object classes not drawn
};

// The shade of a depth area from its depth range (a missing DRVAL1 is -1, a
// missing DRVAL2 DRVAL1 + 0.01).
S57Colour S57DepthAreaColour(double drval1, double drval2, const S57Portrayal& p);

void S57DrawFeatures(QPainter& painter, const S57Viewport& view, const S57Cell& cell,
                     const S57Portrayal& portrayal);
void S57DrawGrid(QPainter& painter, const S57Viewport& view, const S57Portrayal& portrayal);
