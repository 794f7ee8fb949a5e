// The main window as the program builds it at start, never shown, with the
// clocks of the profile: what --print and --snapshot look at.
#pragma once

#include "app/AppData.h"

struct OffscreenWindow {
    HAB hab;
    HMQ hmq;
    HWND hwndFrame;
    HWND hwndClient;
    AppData* pApp;
    SWP swpSaved;      // the saved window place; cx and cy are 0 when none was saved
};

// Starts PM, creates the window and the clocks of the profile. The profile is
// opened for reading only and nothing is asked: an unreadable first record is
// reset as if the user had chosen OK. FALSE, with a message on stderr and
// everything released, when the window cannot be made.
BOOL OpenOffscreenWindow(OffscreenWindow* pw);

void CloseOffscreenWindow(OffscreenWindow* pw);
