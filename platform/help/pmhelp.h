// The help manager interface: help instances that show the panels of a help
// library for the windows associated with them.
#pragma once

#include "platform/win/pmwin.h"

struct HELPTABLE;
typedef HELPTABLE* PHELPTABLE;
struct HELPINIT {
    ULONG cb;
    ULONG ulReturnCode;
    PSZ pszTutorialName;
    PHELPTABLE phtHelpTable;  // or a resource id: low word the id, high word 0xFFFF
    HMODULE hmodHelpTableModule;
    HMODULE hmodAccelActionBarModule;
    ULONG idAccelTable;
    ULONG idActionBar;
    PSZ pszHelpWindowTitle;
    ULONG fShowPanelId;
    PSZ pszHelpLibraryName;
};
typedef HELPINIT* PHELPINIT;
#define CMIC_HIDE_PANEL_ID 0x0000
#define CMIC_SHOW_PANEL_ID 0x0001

// A help table given by address: entries up to one whose idAppWindow is 0.
typedef USHORT* PHELPSUBTABLE;
struct HELPTABLE {
    USHORT idAppWindow;
    PHELPSUBTABLE phstHelpSubTable;
    USHORT idExtPanel;
};

// HELPINIT.ulReturnCode and the results of the HM_* messages
#define HMERR_INVALID_ASSOC_APP_WND 0x00001002
#define HMERR_INVALID_HELP_INSTANCE_HDL 0x00001006
#define HMERR_HELPTABLE_UNDEFINE 0x00001009
#define HMERR_HELPITEM_NOT_FOUND 0x0000100B
#define HMERR_OPEN_LIB_FILE 0x00002003

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinitHMInitStructure);
BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp);
BOOL WinDestroyHelpInstance(HWND hwndHelpInstance);
