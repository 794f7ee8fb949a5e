// The conversions of a custom time or date format, as the locale formatter
// reads them: "%" with flags, a width and an E or O modifier, then a letter.
#pragma once

#include <cstddef>

#include "platform/os2.h"

// Takes a terminated format; finds its first conversion that the locale
// formatter does not know, which a clock shows as typed ("%Q", "%Ed", a
// "%" at the end). TRUE with its first unit and its length in units; FALSE,
// leaving both alone, when the formatter knows every one.
BOOL FindUnknownCode(LocaleObject locale, const UniChar* puniFormat, size_t* pStart, size_t* pLength);
