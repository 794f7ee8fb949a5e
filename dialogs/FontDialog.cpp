#include "dialogs/FontDialog.h"

ULONG ChooseFont(HWND, PSZ, ULONG) { return 0; }
