#pragma once
// The object matrix without its window: one relation between every pair of
// the own vessel, the waypoints and the targets. Each tick takes a snapshot
// of the objects (name, position, course, speed: N records), and the text of
// a cell is computed only when that cell is shown, so that a tick costs the
// cells in view rather than all N^2 of them.
#include "geo/Geopoint.h"

#include <QString>
#include <vector>

class GeoCanvas;

enum class MatrixValue { Bearing, Distance, CpaDistance, CpaTime };

struct MatrixObject {
    QString Name;
    bool HasPosition = false;
    GeoPoint Position;
    double Course = 0.0; // degrees true
    double Speed = 0.0;  // knots
};

class ObjMatrix
{
public:
    // The own vessel of the view, then WaypointList (course and speed 0),
    // then TargetList. False, the snapshot unchanged, without a view.
    bool Refill(GeoCanvas* canvas);
    void SetObjects(std::vector<MatrixObject> objects) { objects_ = std::move(objects); }

    int Count() const { return int(objects_.size()); }
    const MatrixObject& Object(int k) const { return objects_[std::size_t(k)]; }
    QString Name(int k) const;

    MatrixValue Value = MatrixValue::Distance;
    // The value from object column to object row; "-" when either has no
    // position (or for a closest approach on the diagonal or not ahead).
    QString Cell(int row, int column) const;

private:
    std::vector<MatrixObject> objects_;
};
