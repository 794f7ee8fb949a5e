#include "dialogs/ClockProperties.h"

ULONG EditClockProperties(HWND, USHORT)
{
    return 0;
}
