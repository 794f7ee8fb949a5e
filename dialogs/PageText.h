// Texts between the UCS-2 fields of a clock record and the 8-bit controls of
// a page, through the page's conversion object. A character of the display
// code page takes up to PAGE_WIDEST_CHAR bytes, so the 8-bit side is sized
// for that and cut only between characters.
#pragma once

#include <cstddef>

#include "platform/os2.h"

// The most bytes one UCS-2 character takes in a code page iconv offers here
// (UTF-8: 3, GB 18030: 4).
#define PAGE_WIDEST_CHAR 4

// Bytes that hold cchMax characters and a NUL in any display code page.
constexpr LONG PageTextBytes(size_t cchMax)
{
    return static_cast<LONG>(cchMax * PAGE_WIDEST_CHAR + 1);
}

// pszOut (cbOut bytes) = the UCS-2 text in the display code page; FALSE,
// with an empty pszOut, when there is no object or a character cannot be
// converted.
BOOL PageTextFromUcs(UconvObject uconv, const UniChar* puniText, PSZ pszOut, LONG cbOut);

// puniOut = the 8-bit text as UCS-2, cut after cchMax characters
// (puniOut holds cchMax + 1 units); FALSE, leaving puniOut as it was, when
// there is no object or the text cannot be converted.
BOOL PageTextToUcs(UconvObject uconv, PCSZ pszText, UniChar* puniOut, size_t cchMax);

// How many characters the 8-bit text has; its bytes when it cannot be
// converted.
size_t PageTextLength(UconvObject uconv, PCSZ pszText);

// Cuts the 8-bit text after cchMax characters; TRUE when it was longer.
BOOL CutPageText(UconvObject uconv, PSZ pszText, size_t cchMax);
