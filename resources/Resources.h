// Resource ids of the program's module and the table that binds them.
#pragma once

#include "platform/win/pmres.h"

// Markers for the texts that are translated: they leave the text as it is,
// and the catalog's template is extracted from them. NC_ gives the text a
// context where the same English word needs different translations; the
// loaders strip it. NP_ gives a string the plural English form beside it
// (WinLoadPluralString chooses).
#define N_(text) text
#define NC_(context, text) context "\004" text
#define NP_(singular, plural) singular, plural

// The frame's icon, accelerator table and help table share the frame's id.
#define ID_MAINWND 1
#define ID_HELPSUBTABLE 20000
#define IDP_ICON 1
#define IDP_ARROWUP 5
#define IDP_ARROWDOWN 6

// Pop-up menu
#define IDM_POPUP 10
#define IDM_PROGRAMSETTINGS 11
#define IDM_CLOCKPROPERTIES 12
#define IDM_ADDCLOCK 13
#define IDM_DELETECLOCK 14
#define IDM_COPYTIMES 15
#define IDM_RETURNTONOW 16  // inserted while the clocks show another moment
#define IDM_ALWAYSONTOP 17
#define IDM_ALLDESKTOPS 18
#define IDM_EXIT 19
#define IDM_TRAYICON 21
#define IDM_HELP 90
#define IDM_GENERALHELP 91
#define IDM_PRODUCTINFO 99

// Product information dialog
#define IDD_PRODUCTINFO 900
#define IDC_PRODUCTICON 210
#define IDC_VERSION 901
#define IDC_COPYRIGHT 902

// Notebook frame shared by both notebooks
#define IDD_NOTEBOOK 100
#define IDC_NOTEBOOK 101
#define IDC_NOTEBOOK_HELP 3

// The "Common" page of the program settings
#define IDD_COMMONPAGE 200
#define IDC_SHOWTITLEBAR 201
#define IDC_SHOWDAYMARK 220
#define IDC_COMPACTTHRESHOLD 206
#define IDC_DESCWIDTH 207
#define IDC_CLOCKLIST 210
#define IDC_MOVEUP 211
#define IDC_MOVEDOWN 212
#define IDC_PERCOLUMN 215

// Clock setup page of the clock properties notebook
#define IDD_CLOCKSETUP 300
#define IDC_COORDTEXT 305
#define IDC_DESCRIPTION 306
#define IDC_CHOOSEZONE 307
#define IDC_ZONERULE 308
#define IDC_LOCALE 309
#define IDC_DATEFORMAT 310
#define IDC_TIMESTYLE 311
#define IDC_NOSECONDS 312
#define IDC_TIMEFORMAT 314
#define IDC_DATESTYLE 315
#define IDC_USECOORDS 321

// Appearance page of the clock properties notebook
#define IDD_APPEARANCE 400
#define IDC_FONTSAMPLE 401
#define IDC_BACKGROUNDWELL 402
#define IDC_FOREGROUNDWELL 403
#define IDC_BORDERWELL 404
#define IDC_SEPARATORWELL 405
#define IDC_NUMBERSTYLE 406
#define IDC_FONTPALETTE 407
#define IDC_CHOOSEFONT 408
#define IDC_CHOOSEBACKGROUND 409
#define IDC_CHOOSEFOREGROUND 410
#define IDC_CHOOSEBORDER 411
#define IDC_CHOOSESEPARATOR 412

// Colour dialog
#define IDD_COLOURDIALOG 500
#define IDC_COLOURWHEEL 501
#define IDC_COLOURRESET 502
#define IDC_RED 503
#define IDC_GREEN 504
#define IDC_BLUE 505
#define IDC_OLDCOLOUR 506
#define IDC_NEWCOLOUR 507
#define IDC_COLOUROK 106

// The font dialog's own template (the font dialog's standard control ids)
#define IDD_FONTDIALOG 600

// Time zone selection dialog
#define IDD_ZONEDIALOG 700
#define IDC_COUNTRYLIST 701
#define IDC_ZONELIST 702
#define IDC_LATDEGREES 703
#define IDC_LATMINUTES 704
#define IDC_LONGDEGREES 706
#define IDC_LONGMINUTES 707
#define IDC_ZONETZ 710
#define IDC_FINDPLACE 711

// Strings
#define IDS_PROGRAMTITLE 10000
#define IDS_LANGUAGE 10001
#define IDS_BUTTON_OK 10002
#define IDS_BUTTON_CANCEL 10003
#define IDS_BUTTON_HELP 10004
#define IDS_VERSION 10005
#define IDS_COPYRIGHT 10006
#define IDS_UTC_DESCRIPTION 10010
#define IDS_LOCAL_DESCRIPTION 10011
#define IDS_MOVE_UP 10020
#define IDS_MOVE_DOWN 10021

#define IDS_STYLE_SYSTEM 10030
#define IDS_STYLE_LOCALE 10031
#define IDS_STYLE_ALTERNATIVE 10032
#define IDS_STYLE_CUSTOM 10035
#define IDS_ZONE_NOW 10036
#define IDS_ZONE_NOT_UNDERSTOOD 10037
#define IDS_ZONE_KEEP_UNKNOWN 10038
#define IDS_COLOUR_BACKGROUND 10040
#define IDS_COLOUR_FOREGROUND 10041
#define IDS_COLOUR_BORDER 10042
#define IDS_COLOUR_SEPARATOR 10043
#define IDS_ACC_LATMINUTES 10050
#define IDS_ACC_LONGMINUTES 10051
#define IDS_ACC_TIMEFORMAT 10052
#define IDS_ACC_DATEFORMAT 10053
#define IDS_CONFIRM_TITLE 10100
#define IDS_CONFIRM_DELETE 10101
#define IDS_ERROR_TITLE 10900
#define IDS_ERROR_CLOCKDATA 10901
#define IDS_ERROR_NOTEBOOK 10902
#define IDS_ERROR_ZONEDATABASE 10903
#define IDS_RESET_PROMPT 10904
#define IDS_ERROR_SAVE 10905
#define IDS_RESET_TITLE 10906
#define IDS_PROFILE_UNUSABLE 10920
#define IDS_PROFILE_DEFAULTS 10921
#define IDS_PROFILE_READ_ONLY 10922
#define IDS_PROFILE_SHOWN_DEFAULTS 10923
#define IDS_ERROR_SAVE_BECAUSE 10924
#define IDS_CHANGES_KEPT 10925
#define IDS_REASON_NOT_PROFILE 10930
#define IDS_REASON_NO_FOLDER 10931
#define IDS_REASON_CANNOT_WRITE 10932
#define IDS_REASON_CANNOT_RECOVER 10933
#define IDS_REASON_BUSY 10934
#define IDS_REASON_NOT_READ_AT_START 10935
#define IDS_ERROR_CLIPBOARD 11020
#define IDS_TRAVEL_TITLE 11000
#define IDS_RETURNTONOW 11001
#define IDS_TRAVEL_SKIPPED 11002
#define IDS_TRAVEL_REPEATED 11003
#define IDS_TRAVEL_NOTE_TITLE 11004
#define IDS_TRAVEL_OUT_OF_RANGE 11005

// The day marker and the clock's tooltip
#define IDS_TIP_ZONENOW 11040
#define IDS_TIP_AHEAD 11041
#define IDS_TIP_BEHIND 11042
#define IDS_TIP_SAMETIME 11043
#define IDS_TIP_HOURS 11044  // a plural string
#define IDS_TIP_HOURSMINUTES 11045
#define IDS_TIP_MINUTES 11046  // a plural string
#define IDS_TIP_NEXTSHIFT 11047
#define IDS_TIP_NOSHIFT 11048
#define IDS_TIP_DAYLENGTH 11049

// What a screen reader hears of a clock
#define IDS_SPEAK_HOURS 11081    // a plural string
#define IDS_SPEAK_MINUTES 11083  // a plural string
#define IDS_SPEAK_HOURSMINUTES 11087
#define IDS_SPEAK_DATE 11084
#define IDS_SPEAK_SUN 11085
#define IDS_SPEAK_TRAVEL 11086

// What the clock setup page's status line says of a custom format
#define IDS_FORMAT_SHOWS 11120
#define IDS_FORMAT_EMPTY_TIME 11121
#define IDS_FORMAT_EMPTY_DATE 11122
#define IDS_FORMAT_UNKNOWN 11123
#define IDS_FORMAT_NOTHING 11124

// A place offered under a field as its name is typed: the place, the time
// there and its UTC offset.
#define IDS_PLACE_LINE 11060

// The notebooks' tabs and the clock properties' title
#define IDS_TAB_COMMON 11140
#define IDS_TAB_CLOCKSETUP 11141
#define IDS_TAB_APPEARANCE 11142
#define IDS_CLOCKPROPERTIES_TITLE 11143

// The command line: help, version and what is wrong with it
#define IDS_USAGE 11200
#define IDS_USAGE_DESKTOP 11201
#define IDS_USAGE_ENVIRONMENT 11202
#define IDS_USAGE_SETTINGS 11203
#define IDS_USAGE_NO_SETTINGS_FILE 11204
#define IDS_USAGE_SETTINGS_FILE 11205
#define IDS_USAGE_SETTINGS_FILE_FROM 11206
#define IDS_VERSION_NOTICE 11207
#define IDS_TRY_HELP 11208
#define IDS_CMD_PRINT_AND_SNAPSHOT 11210
#define IDS_CMD_FIND_PLACE_ALONE 11211
#define IDS_CMD_SNAPSHOT_FILE 11212
#define IDS_CMD_FIND_PLACE_TEXT 11213
#define IDS_CMD_SIZE_NEEDED 11214
#define IDS_CMD_SIZE_UNREADABLE 11215
#define IDS_CMD_AT_NEEDED 11216
#define IDS_CMD_AT_UNREADABLE 11217
#define IDS_CMD_PROFILE_FILE 11218
#define IDS_CMD_PROFILE_TOO_LONG 11219
#define IDS_CMD_NEEDS_VALUE 11220
#define IDS_CMD_UNKNOWN_OPTION 11221
#define IDS_CMD_UNEXPECTED_ARGUMENT 11222
#define IDS_CMD_AT_ALONE 11223
#define IDS_CMD_SIZE_ALONE 11224
#define IDS_SIMULATED_UNREADABLE 11225
#define IDS_SIMULATED_TIME 11226
#define IDS_SNAPSHOT_IS_PROFILE 11227
#define IDS_SNAPSHOT_UNWRITTEN_BECAUSE 11228
#define IDS_SNAPSHOT_UNWRITTEN 11229
#define IDS_NO_WINDOW_SYSTEM 11230
#define IDS_NO_CLOCK_WINDOW 11231
#define IDS_PROFILE_IN_USE 11232

#define PROGRAM_VERSION "0.4"
#define PROGRAM_YEARS "2026"
#define PROGRAM_LICENSE "GPL-3.0-or-later"  // as SPDX names it

extern const RESMODULE ProgramResources;
