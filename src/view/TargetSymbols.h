#pragma once
// The screen figures of a fleet of targets drawn to scale, collected target by
// target and drawn a layer at a time: hulls, labels, triangles, heading
// lines, course vectors. Thousands of targets cost a few changes of drawing state instead
// of a few per target. A target on its own looks as when drawn alone (its
// vector over its triangle over its label); where figures of different
// targets overlap, the later layer lies above.
#include <QColor>
#include <QLine>
#include <QPoint>
#include <QString>

#include <vector>

#include "platform/DeviceContext.h"

class TargetSymbols
{
public:
    void AddHull(const QLine& side) { hulls_.push_back(side); }
    void AddLabel(const QPoint& at, const QString& text) { labels_.push_back({at, text}); }
    void AddTriangle(const QPoint (&corners)[3]) { triangles_.insert(triangles_.end(), corners, corners + 3); }
    void AddHeading(const QLine& line) { headings_.push_back(line); }
    void AddVector(const QLine& line) { vectors_.push_back(line); }

    // colour: the hulls, the triangles' fill and the heading lines.
    void Draw(DeviceContext& dc, const QColor& colour) const;

private:
    std::vector<QLine> hulls_;
    std::vector<DeviceContext::PlacedText> labels_;
    std::vector<QPoint> triangles_;
    std::vector<QLine> headings_;
    std::vector<QLine> vectors_;
};
