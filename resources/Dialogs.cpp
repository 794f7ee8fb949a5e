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

}  // namespace

extern const RESDIALOG ProgramDialogs[] = {
    {IDD_PRODUCTINFO, "Product Information", 1, 1, 196, 65, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, productInfoItems,
     sizeof productInfoItems / sizeof productInfoItems[0]},
    {IDD_NOTEBOOK, "Horaveld - Settings", 1, 1, 300, 205, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, notebookItems,
     sizeof notebookItems / sizeof notebookItems[0]},
};
extern const ULONG ProgramDialogCount = sizeof ProgramDialogs / sizeof ProgramDialogs[0];
