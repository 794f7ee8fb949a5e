// Resource ids of the program's module and the table that binds them.
#pragma once

#include "platform/win/pmres.h"

// The frame's icon, accelerator table and help table share the frame's id.
#define ID_MAINWND 1
#define ID_HELPSUBTABLE 20000
#define IDP_ICON 1

// Pop-up menu
#define IDM_POPUP 10
#define IDM_PROGRAMSETTINGS 11
#define IDM_CLOCKPROPERTIES 12
#define IDM_ADDCLOCK 13
#define IDM_DELETECLOCK 14
#define IDM_EXIT 19
#define IDM_HELP 90
#define IDM_GENERALHELP 91
#define IDM_PRODUCTINFO 99

// Product information dialog
#define IDD_PRODUCTINFO 900
#define IDC_PRODUCTICON 210
#define IDC_VERSION 901
#define IDC_COPYRIGHT 902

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
#define IDS_CONFIRM_TITLE 10100
#define IDS_CONFIRM_DELETE 10101
#define IDS_ERROR_TITLE 10900
#define IDS_ERROR_CLOCKDATA 10901
#define IDS_ERROR_NOTEBOOK 10902
#define IDS_ERROR_ZONEDATABASE 10903
#define IDS_RESET_PROMPT 10904
#define IDS_ERROR_SAVE 10905
#define IDS_RESET_TITLE 10906

#define PROGRAM_VERSION "0.4"
#define PROGRAM_YEARS "2026"

extern const RESMODULE ProgramResources;
