#pragma once
// What the vector chart properties dialog asks of the cells a chart window
// shows: the features under a point of the window, listed with their
// translated attributes and primitives, and the objects of a class around
// the ship with distance and bearings.
#include <QPointF>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "geo/Geopoint.h"

class S57Cell;
struct S57Feature;
class S57Vocabulary;

struct S57PickedFeature {
    std::shared_ptr<const S57Cell> Cell;   // keeps the feature alive
    const S57Feature* Feature = nullptr;
};

// A position to the window's pixel; false when it has none.
using S57ScreenMap = std::function<bool(double latitude, double longitude, QPointF& pixel)>;

// The features of the cells, in cell and feature order, that come within
// radius pixels of (x, y) in the window's own transform: a point or sounding
// that near, a line passing that near, an area holding the point or with its
// edge that near. The box (south, west, north, east) holds the pick square's
// positions and only features meeting it are measured.
std::vector<S57PickedFeature> S57PickFeatures(const std::vector<std::shared_ptr<const S57Cell>>& cells,
                                              const S57ScreenMap& toScreen, double south, double west,
                                              double north, double east, double x, double y,
                                              double radius);

// The features' listing: one item, attribute text and primitive text per
// feature, and the Info lines of all of them (edge and node lines only when
// detailed). Distances and bearings of nodes are from the ship.
struct S57FeatureListing {
    QStringList Items;
    QStringList AttributeTexts;
    QStringList PrimitiveTexts;
    QStringList Info;
};
S57FeatureListing S57ListFeatures(const std::vector<S57PickedFeature>& features,
                                  const S57Vocabulary& words, bool detailed, const GeoPoint& ship);

// The objects of a class in the cells that lie within 100 nautical miles of
// the ship: their result lines, in the order found (each line's bracketed
// number is its place), and their attribute texts.
struct S57SearchResult {
    QString Line;
    QString Text;
    double Latitude = 0, Longitude = 0;   // where the object was placed
    double DistanceNm = 0, Bearing = 0;
};
std::vector<S57SearchResult> S57SearchAround(const std::vector<std::shared_ptr<const S57Cell>>& cells,
                                             const S57Vocabulary& words, const QString& className,
                                             const GeoPoint& ship, double course);
