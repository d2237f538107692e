#pragma once
// Empties the program-wide object lists and the navigation state between tests,
// detaching the user's recorder first so that it never keeps a freed track.
#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "shell/ObjectListsEnd.h"
#include "traffic/Target.h"

namespace testsupport {

inline void EmptyObjectLists()
{
    FreeObjectLists();
}

} // namespace testsupport
