#pragma once
// The program-wide objects. They are created once when the program starts (and
// by test fixtures) and live for the whole run; nothing else is global.
#include "charts/Atlas.h"
#include "config/Settings.h"
#include "objects/Trackmanager.h"
#include "traffic/Pma.h"
#include "traffic/Vessel.h"

// The settings record: zero-filled until its parts are loaded.
extern SettingsRecord Settings;

// The message window that is open (a progress window or a modal message), null
// when none (shell/MessageWindow.h).
class MessageWindow;
extern MessageWindow* MsgWindowDlg;

// The chart catalogue.
extern Atlas ChartAtlas;

// The user's track recording: attached to a new track file in the data
// folder's Tracks when recording starts, detached when it stops; the main
// update offers it the own ship's positions and the alarm and event marks.
extern TrackManager TrackRecorder;

// The own ship: where the boat is, for every window, alarm and instrument.
extern Vessel OwnVessel;

// The mark of the closest point of approach that the approach panel moves.
extern PMA CpaMarker;
