// Dialog templates, in dialog units from the bottom left.
#include "resources/Resources.h"

namespace {

const RESDLGITEM productInfoItems[] = {
    {WC_STATIC, "#1", IDC_PRODUCTICON, 7, 34, 20, 16, SS_ICON | WS_VISIBLE, nullptr},
    {WC_BUTTON, "OK", DID_OK, 38, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Horaveld", (ULONG)-1, 38, 51, 150, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE,
     "9.WarpSans Bold"},
    {WC_STATIC, "", IDC_VERSION, 38, 42, 150, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", (ULONG)-1, 38, 39, 150, 4, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", IDC_COPYRIGHT, 38, 27, 150, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "A world clock for your desktop.", (ULONG)-1, 38, 18, 150, 8,
     SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
};

// The frame both notebooks share: the notebook fills it, the button row
// lies inside the notebook.
const RESDLGITEM notebookItems[] = {
    {WC_NOTEBOOK, "", IDC_NOTEBOOK, 0, 0, 300, 204,
     BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_TABBEDDIALOG | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
};

// Entry fields of the clock setup page: 306 and 308 with the template's limits;
// 314 and 310 have none of their own (the page sets every limit).
const ENTRYFDATA descriptionLimit = {sizeof(ENTRYFDATA), 128, 0, 0};
const ENTRYFDATA zoneRuleLimit = {sizeof(ENTRYFDATA), 64, 0, 0};

constexpr ULONG kLabel = SS_TEXT | DT_LEFT | DT_VCENTER | WS_GROUP | WS_VISIBLE;
constexpr ULONG kTopLabel = SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE;
constexpr ULONG kField = ES_MARGIN | ES_AUTOSCROLL | WS_GROUP | WS_TABSTOP;
constexpr ULONG kDropDown = CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG kCheck = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE;

const RESDLGITEM clockSetupItems[] = {
    {WC_STATIC, "Description:", (ULONG)-1, 4, 133, 55, 8, kLabel, nullptr},
    {WC_ENTRYFIELD, "", IDC_DESCRIPTION, 63, 134, 198, 8, kField | WS_VISIBLE, nullptr, &descriptionLimit},
    {WC_STATIC, "Timezone:", (ULONG)-1, 4, 117, 55, 8, kLabel, nullptr},
    {WC_ENTRYFIELD, "", IDC_ZONERULE, 63, 118, 180, 8, kField | WS_VISIBLE, nullptr, &zoneRuleLimit},
    {WC_BUTTON, "...", IDC_CHOOSEZONE, 247, 117, 16, 10, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Locale:", (ULONG)-1, 4, 103, 55, 8, kLabel, nullptr},
    {WC_COMBOBOX, "", IDC_LOCALE, 62, 3, 49, 109, kDropDown, nullptr},
    {WC_BUTTON, "~Coordinates:", IDC_USECOORDS, 139, 103, 67, 8, kCheck, nullptr},
    {WC_STATIC, "", IDC_COORDTEXT, 205, 103, 58, 8, kLabel | WS_DISABLED, nullptr},
    {WC_STATIC, "Time format", (ULONG)-1, 4, 52, 259, 43, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Style:", (ULONG)-1, 8, 74, 50, 8, kTopLabel, nullptr},
    {WC_BUTTON, "No seconds display", IDC_NOSECONDS, 157, 75, 96, 8, kCheck, nullptr},
    {WC_COMBOBOX, "", IDC_TIMESTYLE, 62, 45, 86, 39, kDropDown, nullptr},
    {WC_ENTRYFIELD, "", IDC_TIMEFORMAT, 152, 75, 105, 8, kField, nullptr},
    {WC_STATIC, "Date format", (ULONG)-1, 4, 3, 260, 43, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "Style:", (ULONG)-1, 8, 26, 50, 8, kTopLabel, nullptr},
    {WC_COMBOBOX, "", IDC_DATESTYLE, 62, -4, 86, 39, kDropDown, nullptr},
    {WC_ENTRYFIELD, "", IDC_DATEFORMAT, 152, 26, 105, 8, kField, nullptr},
};

}  // namespace

extern const RESDIALOG ProgramDialogs[] = {
    {IDD_PRODUCTINFO, "Product Information", 1, 1, 196, 65, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, productInfoItems,
     sizeof productInfoItems / sizeof productInfoItems[0]},
    {IDD_NOTEBOOK, "Horaveld - Settings", 1, 1, 300, 205, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, notebookItems,
     sizeof notebookItems / sizeof notebookItems[0]},
    {IDD_CLOCKSETUP, "", 0, 0, 278, 153, 0, 0, nullptr, 850, clockSetupItems,
     sizeof clockSetupItems / sizeof clockSetupItems[0]},
};
extern const ULONG ProgramDialogCount = sizeof ProgramDialogs / sizeof ProgramDialogs[0];
