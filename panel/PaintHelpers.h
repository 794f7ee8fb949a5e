// What the large and the compact painter share: the panel's font, the
// drawing of its texts, its colours and its lines.
#pragma once

#include <functional>

#include "record/PanelInstance.h"

// The face the panel's texts use when it has none of its own, or none that
// the system knows.
#define PANEL_FALLBACK_FACE "Times New Roman MT 30"

struct PANELFONT {
    LONG lMatch;             // FONTMATCH_* of the panel's own face; FONTMATCH_NONE with the fallback face
    BOOL fUnicode;           // texts are drawn from their UCS-2 forms with code page 1200
    CHAR szFace[FACESIZE];   // the panel's own face, empty with the fallback face
    FONTMETRICS fm;          // of logical font 1 at its character box
};

// Creates logical font 1 from the panel's own PP_FONTNAMESIZE face (inherited
// values do not count) matched to lSize pixels, or from the fallback face;
// selects it with an lSize character box and reads its metrics (cleared when
// they cannot be read). FALSE when font 1 cannot be created.
BOOL CreatePanelFont(HWND hwnd, HPS hps, LONG lSize, PANELFONT* pFont);

// Creates logical font 2 from the panel's bitmap face matched to lSize
// pixels; FALSE when the face offers no bitmap size for it.
BOOL CreateBitmapTimeFont(HPS hps, const PANELFONT* pFont, LONG lSize);

// Forgets the logical fonts of a paint and selects the default font again.
void ReleasePanelFonts(HPS hps);

// Sets the character box to lSize by lSize pixels.
void SetCharBoxSize(HPS hps, LONG lSize);

// The smallest pixel size a text is shrunk to so that it fits; below it a
// text stops being readable and is cut at its area's edge instead.
#define PANEL_MIN_TEXT_SIZE 9

// The pixels a fitted text keeps free before its area's edge: an
// antialiased last column may reach past the text's advance.
#define PANEL_TEXT_EDGE 2

// Both forms of one text, as the panel holds them.
struct PANELTEXT {
    const UniChar* puni;
    PCSZ psz;
};

// The advance of a text in the current font and character box, in the form
// the font draws.
LONG QueryPanelTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text);

// The advance of the texts side by side.
LONG QueryPanelTextsWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT* aText, int cText);

// Sets the largest character box from lSize down to lMinSize (lSize when that
// is smaller) at which the texts side by side are at most cx wide, and
// answers its size; the smallest when none is. The texts fit when they leave
// PANEL_TEXT_EDGE pixels of cx free. A bitmap face does not scale
// and keeps lSize.
LONG FitCharBox(HPS hps, const PANELFONT* pFont, LONG lSize, LONG lMinSize, LONG cx, const PANELTEXT* aText,
                int cText);

// The same for what queryWidth measures in the current character box.
LONG FitCharBoxTo(HPS hps, const PANELFONT* pFont, LONG lSize, LONG lMinSize, LONG cx,
                  const std::function<LONG()>& queryWidth);

// The width of a text as DrawPanelTextCut draws it cut to its first cUnits
// code units (never half a surrogate pair) and "…", or of the whole text
// when that is narrower.
LONG QueryCutTextWidth(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, size_t cUnits, UconvObject uconv);

// Draws a text like DrawPanelText, or, when it is wider than cx, as much of
// it as fits with "…" after it; nothing when not even that fits. The 8-bit
// form of a cut text is converted anew with uconv.
void DrawPanelTextCut(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const PANELTEXT& text,
                      LONG cx, UconvObject uconv);

// Draws a text with its reference point at (x, y), clipped to *prclClip:
// the UCS-2 form with a Unicode font, else the 8-bit form. An empty text
// (first UCS-2 unit zero) is not drawn; the current position is then (x, y).
void DrawPanelText(HPS hps, const PANELFONT* pFont, LONG x, LONG y, const RECTL* prclClip, const UniChar* puni,
                   PCSZ psz);

// The day marker after a text that ends at the current position, a space's
// advance after it, on the same baseline; nothing when the panel's marker is
// empty.
void DrawDayMarker(HPS hps, const PANELFONT* pFont, const RECTL* prclClip, const WTDPANELINST* pInst);

// What a text followed by the panel's day marker takes: the text, a space
// and the marker (only the text when the marker is empty); cText answers
// how many of the three there are.
struct MARKEDTEXT {
    PANELTEXT aText[3];
    int cText;
};
MARKEDTEXT WithDayMarker(const PANELTEXT& text, const WTDPANELINST* pInst);

// Room for the wider of the day markers "+1" and "−1", in both forms.
struct DAYMARKROOM {
    UniChar uni[16];
    CHAR sz[32];
};

// What a text followed by the panel's day marker may take: the text, a
// space and the wider day marker while the panel marks other days, whether
// or not it marks one now, so that a size fitted to it stays when the
// marker comes; only the text when it marks none. *pRoom holds the marker.
MARKEDTEXT WithDayMarkerRoom(HPS hps, const PANELFONT* pFont, const PANELTEXT& text, const WTDPANELINST* pInst,
                             DAYMARKROOM* pRoom);

// The colour the window's presentation parameters give it (idIndex 0 for
// none; fs QPF_NOINHERIT for its own only), else lDefault.
LONG QueryPanelColour(HWND hwnd, ULONG idRgb, ULONG idIndex, ULONG fs, LONG lDefault);

// The panel's own separator colour, else the border colour.
LONG QuerySeparatorColour(HWND hwnd, LONG lBorder);

// Moves to (x, y) and draws a line to (x2, y2) in the current colour.
void DrawPanelLine(HPS hps, LONG x, LONG y, LONG x2, LONG y2);

// Draws the line in the colour.
void DrawSeparatorLine(HPS hps, LONG lColour, LONG x, LONG y, LONG x2, LONG y2);

// The colour of the time while the clocks show another instant than now:
// an amber that reads on the background, light or dark.
LONG TravelTimeColour(LONG lBackground);

// Draws the panel's travel marker (how far the shown instant is from now)
// in the travel colour with its right end at xRight and its base line at
// y; answers the width it took with a space before it, 0 when there is none.
LONG DrawTravelMarker(HPS hps, const PANELFONT* pFont, LONG xRight, LONG y, const RECTL* prclClip, LONG lBackground,
                      const WTDPANELINST* pInst);
