// The sun and moon glyphs: six monochrome bitmaps and the operations that
// draw them with their top-left pixel at the current position.
#pragma once

#include "platform/os2.h"
#include "timefmt/MoonPhase.h"

// 1 bit a pixel, rows top to bottom, 2 bytes a row at 16 pixels and 4 at 32,
// the high bit of each byte leftmost; the six bitmaps one after the other.
extern const BYTE abGlyphBits[384];

inline constexpr const BYTE* abSunrise16 = abGlyphBits + 0;  // 16 x 16, half sun above the horizon
inline constexpr const BYTE* abSunset16 = abGlyphBits + 32;  // 16 x 16, half sun below the horizon
inline constexpr const BYTE* abSun16 = abGlyphBits + 64;     // 16 x 16, sun with eight rays
inline constexpr const BYTE* abSun32 = abGlyphBits + 96;     // 32 x 32, sun with eight rays
inline constexpr const BYTE* abMoon16 = abGlyphBits + 224;   // 16 x 16, crescent and a star
inline constexpr const BYTE* abMoon32 = abGlyphBits + 256;   // 32 x 32, crescent and stars

// The sun-time marks, in the current colour.
void DrawSunriseGlyph(HPS hps);
void DrawSunsetGlyph(HPS hps);

// The day and night marks, in a shade of the current colour (its red, green
// and blue ANDed with 0xCC for the small and 0x99 for the large ones); the
// current colour is restored afterwards.
void DrawSunSmall(HPS hps);
void DrawSunLarge(HPS hps);
void DrawMoonSmall(HPS hps);
void DrawMoonLarge(HPS hps);

// The shades of the day and night marks: the colour's red, green and blue
// ANDed with 0xCC beside a compact panel's value, 0x99 beside a large time.
#define GLYPH_SHADE_SMALL static_cast<LONG>(0xFFCCCCCC)
#define GLYPH_SHADE_LARGE static_cast<LONG>(0xFF999999)

// The smallest a drawn mark still reads as a sun or a moon, in pixels.
#define GLYPH_MIN_SIZE 10

// The day and night marks drawn as shapes, smooth at any size and device
// pixel ratio: the design of the bitmaps (the sun's disc and eight rays; the
// moon's disc and a star) lCxy pixels square with its top-left pixel at the
// current position, in the current colour shaded with lShade, which is
// restored afterwards.
void DrawSunShape(HPS hps, LONG lCxy, LONG lShade);

// The moon shows its phase: the lit part filled, the whole disc outlined so
// that a new moon still shows. Waxing, the right side is lit; fSouth turns
// it as the sky south of the equator shows it.
void DrawMoonShape(HPS hps, LONG lCxy, LONG lShade, const MOONPHASE& phase, BOOL fSouth);

// The sun-time marks as shapes: the 16-pixel bitmaps' half sun, three rays
// and horizon line scaled to lCxy pixels, top-left at the current position,
// in the current colour. The horizon lies 9/16 of the size down for the
// sunrise and 5/16 for the sunset, as in the bitmaps; the marks are 13/16 of
// the size wide.
void DrawSunriseShape(HPS hps, LONG lCxy);
void DrawSunsetShape(HPS hps, LONG lCxy);
