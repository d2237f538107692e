#pragma once
// The own ship as the paint reads it.
class ViewVessel {
public:
    virtual ~ViewVessel() = default;
    // False while the ship has no position.
    virtual bool GetPosition(double& latitude, double& longitude) const = 0;
    virtual double GetSpeed() const = 0;  // knots over ground
    virtual double GetCourse() const = 0; // degrees true over ground
};
