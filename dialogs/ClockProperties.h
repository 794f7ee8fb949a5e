// The clock properties notebook.
#pragma once

#include "platform/os2.h"

// Edits clock usIndex in a modal notebook; 1 when the user accepted with OK.
ULONG EditClockProperties(HWND hwndClient, USHORT usIndex);
