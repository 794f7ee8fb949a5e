// The settings profile horaveld.ini: opened at start, written on close and
// when the desktop session ends.
#pragma once

#include "app/AppData.h"

void OpenSettingsProfile(AppData* pApp);
void SaveSettings(HWND hwndClient);
