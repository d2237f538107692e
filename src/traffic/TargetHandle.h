#pragma once
// TargetHandle: how windows hold a target across the event loop. The
// navigation cycle deletes silent targets and AIS renames them, so rows,
// selections and open dialogs keep this id (never reused while the program
// runs) and look the target up again each time they act on it.
#include <cstdint>

class Target;

struct TargetHandle {
    std::uint64_t id = 0; // 0: no target

    bool IsSet() const { return id != 0; }
    friend bool operator==(TargetHandle a, TargetHandle b) { return a.id == b.id; }
    friend bool operator!=(TargetHandle a, TargetHandle b) { return a.id != b.id; }
};

// The target the handle names while it exists, else null. User-interface
// thread only.
Target* ResolveTarget(TargetHandle handle);

// Kept by Target itself: each target gets a fresh id when it is made and
// gives it up when it is destroyed.
std::uint64_t RegisterTarget(Target* target);
void UnregisterTarget(std::uint64_t id);
