#include "timefmt/SunTimes.h"

void UpdateSunTimes(HWND, WTDPANELINST* pInst)
{
    pInst->dSunrise = pInst->dSunset = 0;
    pInst->uniSunrise[0] = pInst->uniSunset[0] = 0;
    pInst->szSunrise[0] = pInst->szSunset[0] = '\0';
}
