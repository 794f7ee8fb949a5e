// Resource formats: what a module's string table, menus, accelerator
// tables, dialog templates, pointers and help tables look like as data.
// The program's resources/ folder fills these tables and binds them to its
// module with WinBindModuleResources before WinInitialize.
#pragma once

#include "platform/win/pmwin.h"

struct RESSTRING {
    ULONG id;
    PCSZ text;              // 8-bit text in the module's code page (UTF-8 here)
    PCSZ plural = nullptr;  // the plural form of a count-dependent text
};

struct RESMENUITEM {
    SHORT id;
    PCSZ text;  // "~" marks the mnemonic, "\t" starts the accelerator text
    USHORT afStyle;      // MIS_*
    USHORT afAttribute;  // MIA_*
    const RESMENUITEM* submenu;  // for MIS_SUBMENU
    ULONG cSubmenu;
};

struct RESMENU {
    ULONG id;
    const RESMENUITEM* items;
    ULONG cItems;
};

struct RESACCELTABLE {
    ULONG id;
    USHORT codepage;
    const ACCEL* keys;
    ULONG cKeys;
};

// A colour presentation parameter of a template item: PP_*COLOR, RGB.
struct RESPRESCOLOR {
    ULONG id;
    LONG rgb;
};

// One control of a dialog template, in dialog units from the bottom left.
struct RESDLGITEM {
    PCSZ pszClass;  // WC_* or a registered class name
    PCSZ pszText;   // for SS_ICON: "#n", the pointer id
    ULONG id;
    SHORT x, y, cx, cy;
    ULONG flStyle;
    PCSZ pszFont;  // PP_FONTNAMESIZE, "9.WarpSans Bold", or nullptr
    const void* pCtlData = nullptr;  // the class's control data (ENTRYFDATA, …)
    const RESPRESCOLOR* pColors = nullptr;  // its own colours, ended by an id of 0
};

struct RESDIALOG {
    ULONG id;
    PCSZ pszTitle;
    SHORT x, y, cx, cy;
    ULONG flStyle;         // WS_* | FS_*
    ULONG flCreateFlags;   // FCF_*
    PCSZ pszFont;          // PP_FONTNAMESIZE of the dialog
    USHORT codepage;
    const RESDLGITEM* items;
    ULONG cItems;
};

// A pointer (icon) is one picture in several sizes, each a PNG file.
struct RESIMAGE {
    const unsigned char* png;
    size_t cb;
};
struct RESPOINTER {
    ULONG id;
    const RESIMAGE* images;
    ULONG cImages;
};

struct RESHELPITEM {
    USHORT idAppWindow;
    USHORT idSubTable;  // resource id of the help subtable (may be empty)
    USHORT idExtPanel;
};
struct RESHELPTABLE {
    ULONG id;
    const RESHELPITEM* items;
    ULONG cItems;
};

struct RESMODULE {
    const RESSTRING* strings;
    ULONG cStrings;
    const RESMENU* menus;
    ULONG cMenus;
    const RESACCELTABLE* accelTables;
    ULONG cAccelTables;
    const RESDIALOG* dialogs;
    ULONG cDialogs;
    const RESPOINTER* pointers;
    ULONG cPointers;
    const RESHELPTABLE* helpTables;
    ULONG cHelpTables;
};

// Binds a module's resources; NULLHANDLE is the program's own module.
BOOL WinBindModuleResources(HMODULE hmod, const RESMODULE* pres);
