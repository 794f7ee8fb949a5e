// The program settings notebook.
#pragma once

#include "platform/os2.h"

// Edits the program's preferences and the order of the clocks.
void EditProgramSettings(HWND hwndClient);
