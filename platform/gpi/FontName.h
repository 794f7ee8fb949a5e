// PP_FONTNAMESIZE texts and Qt fonts.
#pragma once

#include "platform/os2def.h"

class QFont;

namespace pmwin {

// A font from a PP_FONTNAMESIZE text such as "9.WarpSans Bold", with the
// OS/2 face names resolved to the desktop's faces.
QFont fontFromNameSize(PCSZ pszNameSize);

}  // namespace pmwin
