#pragma once
// Sets a view's rotation for the time of a scope and restores it afterwards:
// the parts of the view that are drawn north up while the view is turned.

class RotationScope {
public:
    RotationScope(double& rotation, double during) : rotation_(rotation), saved_(rotation)
    {
        rotation_ = during;
    }
    ~RotationScope() { rotation_ = saved_; }
    RotationScope(const RotationScope&) = delete;
    RotationScope& operator=(const RotationScope&) = delete;

private:
    double& rotation_;
    double saved_;
};
