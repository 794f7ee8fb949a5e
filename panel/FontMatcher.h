// The font matcher of the panel painters: turns a face name into the logical
// font attributes for a wanted pixel size.
#pragma once

#include "platform/os2.h"

// What the matcher found for a face
#define FONTMATCH_NONE 0     // no font of that name, or no memory to ask
#define FONTMATCH_BITMAP 1   // bitmap sizes only; FATTRS names one of them
#define FONTMATCH_UNICODE 2  // outline forms that cover Unicode; left for scaling
#define FONTMATCH_OUTLINE 3  // outline forms without Unicode coverage

// Walks the fonts of one face as the system listed them and fills pfat with
// the bitmap size to use: the largest whose maximum baseline extent is at
// most lSize pixels, else the smallest, and none when the face has outline
// forms. Answers FONTMATCH_NONE for no fonts, else what the face offers.
LONG MatchFontMetrics(const FONTMETRICS* afm, LONG cFonts, PFATTRS pfat, LONG lSize);

// Asks the system for the public fonts named pszFacename and matches them as
// above.
LONG MatchFont(HPS hps, PCSZ pszFacename, PFATTRS pfat, LONG lSize);
