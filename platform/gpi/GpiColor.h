// Colour indices (CLR_*) and the desktop's system colours (SYSCLR_*) as RGB.
#pragma once

#include "platform/os2def.h"

namespace pmwin {

// RGB 0x00RRGGBB of a CLR_* or SYSCLR_* index; false for other values.
bool colorIndexToRgb(LONG index, LONG& rgb);
bool isSysColor(LONG color);

}  // namespace pmwin
