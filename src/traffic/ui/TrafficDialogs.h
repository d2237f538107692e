#pragma once
// The own ship's and the targets' properties dialogs as the program opens
// them (its ObjectDialogs calls these).
#include "traffic/TargetHandle.h"

#include <functional>

class Nmea;
class QWidget;
class Vessel;

struct VesselDialogHooks {
    // The point editor (unset: the program's own on the chart view).
    std::function<bool(double& latitude, double& longitude)> EditPoint;
    // The instrument input whose own-ship AIS dimensions a typed hull clears.
    std::function<Nmea*()> OwnNmea;
};

// Modal; true when it closed with OK.
bool ShowVesselDialog(QWidget* owner, Vessel& vessel, const VesselDialogHooks& hooks);
// Modal; true when it closed with OK on a target that still exists.
bool ShowTargetDialog(QWidget* owner, TargetHandle target);
