// PP_FONTNAMESIZE texts and Qt fonts.
#pragma once

#include <string_view>

#include "platform/gpi/pmgpi.h"

class QFont;

namespace pmwin {

// A font from a PP_FONTNAMESIZE text such as "9.WarpSans Bold", with the
// OS/2 face names resolved to the desktop's faces.
QFont fontFromNameSize(PCSZ pszNameSize);

// Whether a face name fits a face field of PM's font records with its NUL:
// FACESIZE - 1 bytes of UTF-8 at most. Cut to fit, a name would name
// another font or end in half a character.
constexpr bool faceNameFits(std::string_view face)
{
    return face.size() <= FACESIZE - 1;
}

}  // namespace pmwin
