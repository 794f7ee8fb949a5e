// The clock panel window class WTDisplayPanel and its private messages: the
// only way other windows read or change a clock.
#pragma once

#include <ctime>

#include "platform/os2.h"
#include "record/PanelFit.h"

#define WC_WTDISPLAYPANEL "WTDisplayPanel"

#define WTDM_SETZONE (WM_USER + 101)       // mp1: zone rule or null; mp2: UCS-2 description or null
#define WTDM_TICK (WM_USER + 102)          // mp1: seconds since 1970 UTC; TRUE when the date changed
#define WTDM_SETLOCALE (WM_USER + 103)     // mp1: locale name
#define WTDM_SETCOORDS (WM_USER + 104)     // mp1: latitude, mp2: longitude, packed; WTD_NOCOORDS clears
#define WTDM_SETFLAGS (WM_USER + 105)      // mp1: clock flags
#define WTDM_SETFORMATS (WM_USER + 106)    // mp1: UCS-2 time format or null; mp2: date format or null
#define WTDM_SETDESCWIDTH (WM_USER + 109)  // mp1: percentage in the low byte
#define WTDM_QUERYRECORD (WM_USER + 110)   // mp1: WTDPANELDATA*, cleared, cb set
#define WTDM_QUERYFLAGS (WM_USER + 111)    // returns the clock flags
#define WTDM_SETPOINTERS (WM_USER + 112)   // mp1: day pointer, mp2: night pointer
// mp1: the time of the last tick; returns the earliest later time value at
// which the panel may show something new
#define WTDM_QUERYNEXTCHANGE (WM_USER + 120)
// mp1: the program's own zone rule, or null for none; mp2: TRUE to mark a
// date that is not the local date ("+1", "−1")
#define WTDM_SETHOME (WM_USER + 140)

// mp1: WTDFIT* that the panel fills with what its own fitting gives its
// texts at its present size and the shapes of its texts; returns TRUE when
// filled
#define WTDM_QUERYFIT (WM_USER + 141)
// mp1: const WTDPEERSIZES*, the largest sizes the panels it reads beside
// allow it, or null for none
#define WTDM_SETPEERSIZES (WM_USER + 142)

// mp1: how far the shown instant is from now, in seconds (non-zero while
// the clocks show another instant, so that the time stands in another
// colour and is told so); mp2: UCS-2 text shown at the end of the
// description (how far from now), or null for none
#define WTDM_SETTRAVEL (WM_USER + 121)
// Posted by the panel to itself: the entry for a typed time lost the focus
#define WTDM_ENDENTRY (WM_USER + 122)
// Sent by the owner that gave the panel the focus from the keyboard: the
// focus frame stands out until the panel loses the focus
#define WTDM_SHOWFOCUS (WM_USER + 123)

// WM_CONTROL code to the owner (mp1: id and code, mp2: the panel), posted
// when a set message may have changed when the panel shows something new,
// and what its texts take (WTDM_QUERYFIT)
#define WTDN_CHANGED 1
// WM_CONTROL code to the owner, sent when the user typed a time of day
// for the clock and pressed Enter; mp2: the WTDTRAVELTO. The owner answers
// TRUE when the clocks show that instant; FALSE keeps the entry open, with
// szRefused as its tooltip
#define WTDN_TRAVELTO 2

// WM_CONTROL code to the owner, posted when the shapes of the panel's texts
// or what its own fitting gives them may have changed: the owner asks the
// panels again what they fit (WTDM_QUERYFIT)
#define WTDN_SHAPES 3

// How the typed time of day became an instant
#define WTDT_EXACT 0
#define WTDT_SKIPPED 1   // the clocks skip it that day: the first instant after
#define WTDT_REPEATED 2  // the clocks show it twice that day: the earlier
struct WTDTRAVELTO {
    HWND hwndPanel;
    long long llInstant;  // seconds since 1970 UTC, also beyond what a time value holds
    ULONG ulMatch;    // WTDT_*
    CHAR szTyped[33]; // as the user typed it
    CHAR szRefused[256];  // set by an owner that cannot show the instant: why
};

#define WTD_NOCOORDS 0xFFFFFFFFUL  // the latitude of WTDM_SETCOORDS that clears the coordinates

// The panel's separator colour (RGB)
#define PP_SEPARATORCOLOR (PP_USER + 1)

MRESULT EXPENTRY WTDisplayPanel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What a panel shows, for printing the clocks as text: each text in UCS-2 and
// in the display code page (cut to the panel's fields). They stay valid until
// the panel's next message.
struct PANELTEXTS {
    PCSZ pszDesc;
    PCSZ pszTime;
    PCSZ pszDate;
    PCSZ pszSunrise;
    PCSZ pszSunset;
    PCSZ pszDayMark;
    const UniChar* puniDesc;
    const UniChar* puniTime;
    const UniChar* puniDate;
    const UniChar* puniSunrise;
    const UniChar* puniSunset;
    const UniChar* puniDayMark;  // empty on the local date
    BOOL fCoords;  // the clock has coordinates, so fDay means something
    BOOL fDay;
};
BOOL QueryPanelTexts(HWND hwnd, PANELTEXTS* pTexts);

// The instant a panel shows (its last tick) and the clock's local time then,
// tm_gmtoff and tm_zone filled, for copying the clocks as text. tm_zone and
// puniDesc stay valid until the panel's next message. FALSE before the
// first tick or when the instant cannot be broken down.
struct PANELMOMENT {
    double dTime;  // seconds since 1970 UTC
    struct tm local;
    const UniChar* puniDesc;
};
BOOL QueryPanelMoment(HWND hwnd, PANELMOMENT* pMoment);
