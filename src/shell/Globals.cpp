#include "shell/Globals.h"

SettingsRecord Settings;
MessageWindow* MsgWindowDlg = nullptr;
Atlas ChartAtlas;
TrackManager TrackRecorder;
Vessel OwnVessel;
PMA CpaMarker;
