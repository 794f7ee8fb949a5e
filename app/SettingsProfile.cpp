#include "app/SettingsProfile.h"

void OpenSettingsProfile(AppData* pApp)
{
    pApp->hini = NULLHANDLE;
}

void SaveSettings(HWND) {}
