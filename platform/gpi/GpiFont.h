// Inside the graphics engine: the logical fonts and character attributes of a
// presentation space, shared by the font calls and the text calls.
#pragma once

#include <QFont>
#include <QString>

#include <map>
#include <string>

#include "platform/gpi/GpiPresSpace.h"

namespace pmwin {

#define CODEPAGE_UCS2 1200

struct LogicalFont {
    QFont font;           // face, weight and slant; outline sizes come from the character box
    bool bitmap = false;  // a face of fixed sizes: the character box does not scale it
    bool unicode = false; // FM_TYPE_UNICODE as GpiQueryFonts reports it
    USHORT codePage = 0;  // CODEPAGE_UCS2: UCS-2 text; else 8-bit text (0: the display code page)
    std::string faceName; // as the program named it
    LONG match = 0;       // the lMatch GpiQueryFonts gives this face
};

struct TextState : PresSpaceExtension {
    std::map<LONG, LogicalFont> fonts;  // by local identifier 1 … 254
    LONG current = LCID_DEFAULT;
    double boxCx = 0, boxCy = 0;  // pixels; 0 until GpiSetCharBox
    LONG alignHoriz = TA_LEFT;
    LONG alignVert = TA_BASE;
};

// The text attributes of a space, made on first use.
TextState& textState(PresSpace* ps);

// The selected logical font, or the space's default font for LCID_DEFAULT.
LogicalFont currentLogicalFont(const TextState& ts);

// The font text is drawn with now: the selected logical font at the
// character box (pixels, so that Qt follows the desktop's scale factor).
QFont currentFont(const TextState& ts);

// QFontMetrics::horizontalAdvance, kept for the texts painted again and again.
LONG textAdvance(const QFont& font, const QString& text);

}  // namespace pmwin
