// The Unicode and locale services: conversion objects between UCS-2 and
// 8-bit code pages, locale objects with their items, time formatting into
// UCS-2, the list of installed locales and the UCS-2 string functions.
// Every operation that returns int answers ULS_SUCCESS (0) or a non-zero
// ULS_* code; none throws and none crashes on a null or released object.
//
// UCS-2 here means 16-bit code units without surrogates. Text read as UCS-2
// takes a surrogate pair as the character it encodes and a lone surrogate as
// U+FFFD; text written as UCS-2 holds U+FFFD for every character beyond
// U+FFFF, so one code unit is always one character.
#pragma once

#include <cstddef>
#include <ctime>

#include "platform/os2def.h"

// Opaque objects; a null object is "none".
typedef struct UniUconvObject_* UconvObject;
typedef struct UniLocaleObject_* LocaleObject;
typedef int LocaleItem;

// ---------------------------------------------------------------------------
// Result codes
#define ULS_SUCCESS 0x00000000
#define ULS_OTHER 0x00020401
#define ULS_ILLEGALSEQUENCE 0x00020402
#define ULS_NOOP 0x00020405
#define ULS_BADHANDLE 0x00020408
#define ULS_NOTIMPLEMENTED 0x0002040C
#define ULS_NOMEMORY 0x0002040D
#define ULS_INVALID 0x0002040E
#define ULS_BADOBJECT 0x0002040F
#define ULS_NOMATCH 0x00020411
#define ULS_BUFFERFULL 0x00020412
#define ULS_RANGE 0x00020413
#define ULS_UNSUPPORTED 0x00020414

// ---------------------------------------------------------------------------
// How a locale name is passed or returned
#define UNI_TOKEN_POINTER 1
#define UNI_MBS_STRING_POINTER 2     // char*
#define UNI_UCS_STRING_POINTER 3     // UniChar*

// Locale categories with their OS/2 values. The C library's <locale.h>
// defines LC_TIME and its siblings as macros with other values (LC_TIME is 2
// there, 4 here) and the C++ library pulls that header in almost everywhere,
// so these carry a UNI_ prefix: write UNI_LC_TIME where OS/2 code writes
// LC_TIME. A locale object is built from one name, so the categories differ
// only for the default locale "" when the environment sets them apart.
#define UNI_LC_ALL (-1)
#define UNI_LC_COLLATE 0
#define UNI_LC_CTYPE 1
#define UNI_LC_NUMERIC 2
#define UNI_LC_MONETARY 3
#define UNI_LC_TIME 4
#define UNI_LC_MESSAGES 5

// Which locales UniQueryLocaleList names (both may be combined).
#define UNI_USER_LOCALES 1     // those in the directories of $LOCPATH
#define UNI_SYSTEM_LOCALES 2   // "univ" and the system's installed locales

// Locale items (UniQueryLocaleItem). Day names run Sunday first, month
// names January first. Format items come with the shorthands %T, %R and %r
// written out (%T as %H:%M:%S), so a caller can find the seconds field.
#define LOCI_sDateTime 1         // %c
#define LOCI_sShortDate 2        // %x
#define LOCI_sTimeFormat 3       // %X
#define LOCI_s1159 4             // AM text
#define LOCI_s2359 5             // PM text
#define LOCI_sAbbrevDayName7 6   // 6 … 12: abbreviated Sunday … Saturday
#define LOCI_sDayName7 13        // 13 … 19: Sunday … Saturday
#define LOCI_sAbbrevMonthName1 20 // 20 … 31
#define LOCI_sMonthName1 32      // 32 … 43
#define LOCI_sDecimal 44
#define LOCI_sThousand 45
#define LOCI_sCodeSet 49
#define LOCI_sTimeMark 55        // %r
#define LOCI_sEra 56             // the first era entry
#define LOCI_sAltShortDate 57    // %Ex; empty when the locale has no era
#define LOCI_sAltDateTime 58     // %Ec; empty when the locale has no era
#define LOCI_sAltTime 59         // %EX; empty when the locale has no era
#define LOCI_sYesExpr 61
#define LOCI_sNoExpr 62
#define LOCI_sDate 63            // date separator: the text between the first two fields of %x
#define LOCI_sTime 64            // time separator: the text between the first two fields of %X

// ---------------------------------------------------------------------------
// Conversion objects.
//
// A name is "codeset@modifier,modifier,…", in UCS-2. The code set is empty
// for the display code page (the LC_CTYPE code set of the default locale ""
// described below, read when the object is created: normally UTF-8, ASCII
// when the environment names no loadable locale), "IBM-1208" for UTF-8,
// "IBM-nnn" for IBM code page nnn, or any name iconv knows. Modifiers:
//   map=display|data|cdra|crlf|lf   accepted; every mapping is iconv's
//   path=yes|no                     accepted; no path conversion is done
//   subuni=\xHHHH or subuni=C       the character put in place of anything
//                                   that cannot be converted, both ways
//   subchar=\xHH or subchar=C       the byte put in place of a character the
//                                   code page lacks (default: subuni's)
// Without a substitution character an unconvertible text fails. An unknown
// code set or modifier, or a malformed value, fails with ULS_INVALID.
int UniCreateUconvObject(const UniChar* name, UconvObject* uobj);
int UniCreateUconvObject(const char16_t* name, UconvObject* uobj);
int UniFreeUconvObject(UconvObject uobj);

// Both conversions write at most `len` units (bytes for UniStrFromUcs, code
// units for UniStrToUcs) including the terminator. On any failure (bad
// object, unconvertible text without substitution, target too small) they
// answer non-zero and leave an empty, terminated target when len > 0.
int UniStrToUcs(UconvObject uobj, UniChar* target, const char* source, int len);
int UniStrFromUcs(UconvObject uobj, char* target, const UniChar* source, int len);

// ---------------------------------------------------------------------------
// Locale objects.
//
// Names (UNI_MBS_STRING_POINTER: char*, UNI_UCS_STRING_POINTER: UniChar*):
//   ""       the process default, read from LC_ALL, LC_<category> and LANG
//            as setlocale(LC_ALL, "") does; an environment naming a locale
//            that cannot be loaded gives that name tried as below, then "C"
//   "univ"   built in, any case: English names, %x = %Y-%m-%d,
//            %X = %H:%M:%S, %c = %Y-%m-%d %H:%M:%S, no era and no
//            alternative digits (so %Ex, %EX, %Ec equal %x, %X, %c)
//   "de_DE"  OS/2 style without code set: the name itself if installed,
//            else "de_DE.UTF-8", else "de_DE.utf8" (a modifier such as
//            "@euro" stays at the end)
//   "de_DE.UTF-8", "C", "POSIX", …   any name newlocale loads
// A name that cannot be loaded (or holds "/") fails with ULS_UNSUPPORTED
// and leaves *locale_addr null.
int UniCreateLocaleObject(int locale_spec_type, const void* locale_spec, LocaleObject* locale_addr);
int UniFreeLocaleObject(LocaleObject locale);

// The name of one category (UNI_LC_*) in a newly allocated string to be
// released with UniFreeMem; UniCreateLocaleObject accepts it again. For
// UNI_LC_ALL it is the time category's name, which is the common name
// unless the environment set the categories of "" apart.
int UniQueryLocaleObject(LocaleObject locale, int category, int locale_spec_type, void** locale_name);

// One locale item (LOCI_*) as a newly allocated UCS-2 string, released with
// UniFreeMem. An unknown item fails with ULS_INVALID and *info_item null.
int UniQueryLocaleItem(LocaleObject locale, LocaleItem item, UniChar** info_item);

// Releases what the query operations returned; null is allowed.
int UniFreeMem(void* memory);

// The names of the loadable locales (UNI_SYSTEM_LOCALES: "univ" first, then
// the system's names in byte order as `locale -a` spells them), each
// terminated, the list closed by an empty name. When they do not all fit in
// `count` units, the buffer holds the names that fit and the closing empty
// name, and the result is ULS_BUFFERFULL.
int UniQueryLocaleList(int flags, UniChar* buffer, int count);

// Formats a broken-down time as POSIX strftime does on the locale, E and O
// modifiers included, into at most `maxsize` code units including the
// terminator. Answers the units written without the terminator. A text that
// does not fit is cut after maxsize - 1 units, so a clock shows what fits
// instead of nothing; an empty text, a text beyond 65536 units and a bad
// argument answer 0 with an empty buffer (when maxsize > 0). Unknown
// conversions are copied as written; a lone "%" at the end stays "%". Flags
// and widths on %c, %x and %X are ignored for "univ".
size_t UniStrftime(LocaleObject locale, UniChar* ucs, size_t maxsize, const UniChar* format,
                   const struct tm* time_ptr);
size_t UniStrftime(LocaleObject locale, UniChar* ucs, size_t maxsize, const char16_t* format,
                   const struct tm* time_ptr);

// Compares two terminated UCS-2 strings as the locale's collation (its
// LC_COLLATE) orders them: < 0, 0 or > 0, as wcscoll does. "univ" orders by
// character, as the C locale does; a handle that is no locale object, or a
// comparison that cannot be made, compares as UniStrcmp.
int UniStrcoll(LocaleObject locale, const UniChar* ucs1, const UniChar* ucs2);

// ---------------------------------------------------------------------------
// UCS-2 strings: terminated arrays of UniChar, with the meaning of the C
// library's str* functions (UniStrncpy pads with zeros and does not
// terminate a source of n units or more; UniStrncat always terminates).
// Null sources count as empty strings. The char16_t forms take u"" literals.
size_t UniStrlen(const UniChar* ucs);
size_t UniStrlen(const char16_t* ucs);
UniChar* UniStrcpy(UniChar* target, const UniChar* source);
UniChar* UniStrcpy(UniChar* target, const char16_t* source);
UniChar* UniStrncpy(UniChar* target, const UniChar* source, size_t n);
UniChar* UniStrncpy(UniChar* target, const char16_t* source, size_t n);
UniChar* UniStrcat(UniChar* target, const UniChar* source);
UniChar* UniStrcat(UniChar* target, const char16_t* source);
UniChar* UniStrncat(UniChar* target, const UniChar* source, size_t n);
UniChar* UniStrncat(UniChar* target, const char16_t* source, size_t n);
int UniStrcmp(const UniChar* ucs1, const UniChar* ucs2);
int UniStrcmp(const UniChar* ucs1, const char16_t* ucs2);
int UniStrncmp(const UniChar* ucs1, const UniChar* ucs2, size_t n);
int UniStrncmp(const UniChar* ucs1, const char16_t* ucs2, size_t n);
UniChar* UniStrchr(const UniChar* ucs, UniChar uc);
UniChar* UniStrrchr(const UniChar* ucs, UniChar uc);
UniChar* UniStrstr(const UniChar* ucs1, const UniChar* ucs2);
UniChar* UniStrstr(const UniChar* ucs1, const char16_t* ucs2);
