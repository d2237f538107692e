#include "shell/Globals.h"

SettingsRecord Settings;
