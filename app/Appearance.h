// The appearance record of a clock: the font face and four colours of its
// panel, kept in the settings profile beside the clock's record as 48
// little-endian bytes.
#pragma once

#include "platform/os2.h"

#define WTD_LOOK_SIZE 48
#define WTD_FACENAME_MAX 31       // characters of a face name, without its NUL
#define WTD_NOCOLOR 0xFF000000UL  // a colour that is not set; never an RGB value

#pragma pack(push, 1)
struct WTDLOOK {
    CHAR szFaceName[32];  // without point size; empty: no font saved
    ULONG clrBackground;  // RGB or WTD_NOCOLOR, as each colour below
    ULONG clrForeground;
    ULONG clrBorder;
    ULONG clrSeparator;
};
#pragma pack(pop)
static_assert(sizeof(WTDLOOK) == WTD_LOOK_SIZE, "WTDLOOK is stored as 48 bytes");

// Writes the record as its 48 stored bytes, little-endian.
void PackLook(const WTDLOOK* pLook, BYTE abOut[WTD_LOOK_SIZE]);

// Reads a record from its 48 stored bytes; a face name that fills its field
// is cut to WTD_FACENAME_MAX characters.
void UnpackLook(const BYTE abIn[WTD_LOOK_SIZE], WTDLOOK* pLook);

// Sets the record's colours (those not WTD_NOCOLOR) and font on a panel; a
// restored font always has point size 10.
void ApplyLook(HWND hwndPanel, const WTDLOOK* pLook);

// Fills the record from a panel's presentation parameters; inherited
// colours count, the separator colour and the font only when set on the
// panel itself.
void CollectLook(HWND hwndPanel, WTDLOOK* pLook);

// The colour of hwnd's presentation parameter idRgb, or of idIndex turned
// into RGB (fs: QPF_* flags); WTD_NOCOLOR when neither is found.
ULONG QueryLookColour(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs);

// The face name of hwnd's own PP_FONTNAMESIZE: the text after its first "."
// of at most 36 bytes read, cut to WTD_FACENAME_MAX characters; empty when
// hwnd has no font of its own.
void QueryOwnFaceName(HWND hwnd, CHAR szFace[WTD_FACENAME_MAX + 1]);
