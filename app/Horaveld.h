// The entry routine: start-up, the message loop and shutdown.
#pragma once

#include "app/AppData.h"

// Fills the application record with its defaults and the environment's zone
// and language.
void InitAppData(AppData* pApp, HAB hab, HMQ hmq);

// The main frame, invisible, with its client; NULLHANDLE on failure.
HWND CreateMainWindow(PHWND phwndClient);

// Runs the program with its window; returns the process exit code.
int RunHoraveld();
