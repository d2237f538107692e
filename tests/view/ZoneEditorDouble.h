#pragma once
// The zone editor of the tests: it shows the drawing's values and types what
// a user would, once per opening.
#include <QString>
#include <algorithm>
#include <vector>

#include "geo/Geopoint.h"
#include "objects/ObjectDialogs.h"
#include "view/Zoneediting.h"
#include "shell/Globals.h"
#include "view/ChartClickActions.h"

namespace testsupport {

// The zone editor as a user would use it: each opening may type a name, a
// centre and a radius.
class ZoneEditor : public ObjectDialogs {
public:
    struct Typing {
        QString Name;
        bool SetCentre = false;
        GeoPoint Centre;
        QString Radius; // empty: left as shown
    };
    std::vector<Typing> Typed; // one per opening; the last repeats
    int Opened = 0;
    std::vector<ZoneEdit> Shown;

    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditZone(ZoneEdit& edit) override {
        Shown.push_back(edit);
        const Typing& t = Typed.at(std::min<size_t>(Opened, Typed.size() - 1));
        ++Opened;
        edit.name = t.Name;
        if (t.SetCentre)
            edit.vertices = {t.Centre};
        if (!t.Radius.isEmpty() && !CircleRadiusTyped(t.Radius, edit.radiusNm))
            edit.radiusNm = 0;
        return true;
    }
};

struct DialogsInstalled {
    explicit DialogsInstalled(ObjectDialogs* dialogs) : Previous(SetObjectDialogs(dialogs)) {}
    ~DialogsInstalled() { SetObjectDialogs(Previous); }
    DialogsInstalled(const DialogsInstalled&) = delete;
    DialogsInstalled& operator=(const DialogsInstalled&) = delete;
    ObjectDialogs* Previous;
};

} // namespace testsupport
