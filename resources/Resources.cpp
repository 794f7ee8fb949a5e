// The pop-up menu, the accelerator and help tables, the icon, and the table
// that binds every resource of the program to its module.
#include "resources/Resources.h"

extern const RESSTRING ProgramStrings[];
extern const ULONG ProgramStringCount;
extern const RESDIALOG ProgramDialogs[];
extern const ULONG ProgramDialogCount;

#define ICON_SIZE(n)                              \
    extern const unsigned char horaveldIcon##n[]; \
    extern const size_t horaveldIcon##n##_size;
ICON_SIZE(16)
ICON_SIZE(24)
ICON_SIZE(32)
ICON_SIZE(48)
ICON_SIZE(64)
ICON_SIZE(128)
ICON_SIZE(256)
#undef ICON_SIZE

#define ARROW_SIZE(dir, n)                      \
    extern const unsigned char arrow_##dir##n[]; \
    extern const size_t arrow_##dir##n##_size;
ARROW_SIZE(up, 12)
ARROW_SIZE(up, 16)
ARROW_SIZE(up, 24)
ARROW_SIZE(up, 32)
ARROW_SIZE(down, 12)
ARROW_SIZE(down, 16)
ARROW_SIZE(down, 24)
ARROW_SIZE(down, 32)
#undef ARROW_SIZE

namespace {

const RESMENUITEM helpMenu[] = {
    // TRANSLATORS: "~" marks the item's mnemonic letter; the key after "\t" is shown as typed
    {IDM_GENERALHELP, N_("~General help\tF1"), MIS_TEXT | MIS_HELP, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_PRODUCTINFO, N_("~Product information"), MIS_TEXT, 0, nullptr, 0},
};

const RESMENUITEM popupMenu[] = {
    // TRANSLATORS: "~" marks the item's mnemonic letter, to be unique within the menu
    {IDM_PROGRAMSETTINGS, N_("~Program settings..."), MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_CLOCKPROPERTIES, N_("~Clock properties..."), MIS_TEXT, 0, nullptr, 0},
    {IDM_ADDCLOCK, N_("~Add clock..."), MIS_TEXT, 0, nullptr, 0},
    {IDM_DELETECLOCK, N_("~Delete clock"), MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_COPYTIMES, N_("Copy ~times\tCtrl+C"), MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_ALWAYSONTOP, N_("Always on t~op"), MIS_TEXT, 0, nullptr, 0},
    {IDM_ALLDESKTOPS, N_("On all des~ktops"), MIS_TEXT, 0, nullptr, 0},
    {IDM_TRAYICON, N_("Show in tra~y"), MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_HELP, N_("~Help"), MIS_TEXT | MIS_SUBMENU, 0, helpMenu, sizeof helpMenu / sizeof helpMenu[0]},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {IDM_EXIT, N_("E~xit\tF3"), MIS_TEXT, 0, nullptr, 0},
};

const RESMENU menus[] = {
    {IDM_POPUP, popupMenu, sizeof popupMenu / sizeof popupMenu[0]},
};

const ACCEL mainAccelerators[] = {
    {AF_VIRTUALKEY, VK_F3, IDM_EXIT},
    {AF_CHAR | AF_CONTROL, 'c', IDM_COPYTIMES},
};

const RESACCELTABLE accelTables[] = {
    {ID_MAINWND, 850, mainAccelerators, sizeof mainAccelerators / sizeof mainAccelerators[0]},
};

const RESHELPITEM mainHelpItems[] = {
    {ID_MAINWND, ID_HELPSUBTABLE, 1},
};

const RESHELPTABLE helpTables[] = {
    {ID_MAINWND, mainHelpItems, sizeof mainHelpItems / sizeof mainHelpItems[0]},
};

const RESIMAGE iconImages[] = {
    {horaveldIcon16, horaveldIcon16_size},   {horaveldIcon24, horaveldIcon24_size},
    {horaveldIcon32, horaveldIcon32_size},   {horaveldIcon48, horaveldIcon48_size},
    {horaveldIcon64, horaveldIcon64_size},   {horaveldIcon128, horaveldIcon128_size},
    {horaveldIcon256, horaveldIcon256_size},
};

const RESIMAGE arrowUpImages[] = {
    {arrow_up12, arrow_up12_size}, {arrow_up16, arrow_up16_size},
    {arrow_up24, arrow_up24_size}, {arrow_up32, arrow_up32_size},
};

const RESIMAGE arrowDownImages[] = {
    {arrow_down12, arrow_down12_size}, {arrow_down16, arrow_down16_size},
    {arrow_down24, arrow_down24_size}, {arrow_down32, arrow_down32_size},
};

const RESPOINTER pointers[] = {
    {IDP_ICON, iconImages, sizeof iconImages / sizeof iconImages[0]},
    {IDP_ARROWUP, arrowUpImages, sizeof arrowUpImages / sizeof arrowUpImages[0]},
    {IDP_ARROWDOWN, arrowDownImages, sizeof arrowDownImages / sizeof arrowDownImages[0]},
};

}  // namespace

extern const RESMODULE ProgramResources = {
    ProgramStrings, ProgramStringCount, menus, sizeof menus / sizeof menus[0],
    accelTables, sizeof accelTables / sizeof accelTables[0], ProgramDialogs, ProgramDialogCount,
    pointers, sizeof pointers / sizeof pointers[0], helpTables, sizeof helpTables / sizeof helpTables[0],
};
