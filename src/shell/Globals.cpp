#include "shell/Globals.h"

SettingsRecord Settings;
TMsgWindowDlg* MsgWindowDlg = nullptr;
