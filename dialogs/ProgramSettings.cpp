#include "dialogs/ProgramSettings.h"

void EditProgramSettings(HWND) {}
