// Dialog templates, in dialog units from the bottom left.
#include "resources/Resources.h"

namespace {

// Four units higher than 196 x 65 with every item four units up, so that
// the OK button has a margin below as the texts have above.
const RESDLGITEM productInfoItems[] = {
    {WC_STATIC, "#1", IDC_PRODUCTICON, 7, 38, 20, 16, SS_ICON | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("OK"), DID_OK, 38, 6, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("Horaveld"), (ULONG)-1, 38, 55, 164, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE,
     "9.WarpSans Bold"},
    {WC_STATIC, "", IDC_VERSION, 38, 46, 164, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", (ULONG)-1, 38, 43, 164, 4, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, "", IDC_COPYRIGHT, 38, 31, 164, 8, SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("Licence: GNU GPL 3 or later"), (ULONG)-1, 38, 22, 164, 8,
     SS_TEXT | DT_LEFT | DT_TOP | WS_GROUP | WS_VISIBLE, nullptr},
};

// The frame both notebooks share: the notebook fills it, the button row
// lies inside the notebook.
const RESDLGITEM notebookItems[] = {
    {WC_NOTEBOOK, "", IDC_NOTEBOOK, 0, 0, 300, 204,
     BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_TABBEDDIALOG | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
};

constexpr ULONG LABEL = SS_TEXT | DT_LEFT | DT_VCENTER | WS_VISIBLE;
constexpr ULONG GROUPBOX = SS_GROUPBOX | WS_VISIBLE;
constexpr ULONG SPIN = SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT | WS_TABSTOP | WS_VISIBLE;
// The arrows leave the focus in the list, so the moved clock stays in view
// and Alt+Up and Alt+Down go on working; the keyboard has those instead.
constexpr ULONG MOVEBUTTON = BS_PUSHBUTTON | BS_MINIICON | BS_NOPOINTERFOCUS | WS_VISIBLE;

// The "Common" page of the program settings.
const RESDLGITEM commonPageItems[] = {
    {WC_STATIC, N_("Appearance"), 65535, 4, 101, 200, 55, GROUPBOX, nullptr},
    {WC_BUTTON, N_("Show title bar"), IDC_SHOWTITLEBAR, 8, 137, 168, 10,
     BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("Show +1/\xE2\x88\x92" "1 beside another day"), IDC_SHOWDAYMARK, 8, 126, 168, 10,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, nullptr},
    // The labels, spin buttons and units are wider than WarpSans needs: the
    // desktop's faces run wider, and the fields hold three digits.
    {WC_STATIC, N_("Use compact view below:"), 65535, 8, 116, 110, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_COMPACTTHRESHOLD, 120, 116, 33, 12, SPIN, nullptr},
    {WC_STATIC, N_("pixels"), 65535, 155, 116, 37, 8, LABEL, nullptr},
    {WC_STATIC, N_("Compact description width:"), 65535, 8, 106, 110, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_DESCWIDTH, 120, 106, 33, 12, SPIN, nullptr},
    {WC_STATIC, "%", 65535, 155, 106, 28, 8, LABEL, nullptr},
    // Wider than 176 units, so that the label of 215 fits in the desktop's
    // sans face, which runs wider than WarpSans.
    {WC_STATIC, N_("Clock panel arrangement"), 65535, 4, 3, 200, 95, GROUPBOX, nullptr},
    // Two units below the template's 80, clear of the group's title.
    {WC_SPINBUTTON, "", IDC_PERCOLUMN, 9, 78, 30, 10, SPIN, nullptr},
    {WC_STATIC, N_("per column (0 = single column only)"), 65535, 41, 80, 158, 8, LABEL, nullptr},
    {WC_LISTBOX, "", IDC_CLOCKLIST, 9, 7, 149, 69, LS_HORZSCROLL | LS_NOADJUSTPOS | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, "#5", IDC_MOVEUP, 162, 65, 13, 11, MOVEBUTTON, nullptr},
    {WC_BUTTON, "#6", IDC_MOVEDOWN, 162, 52, 13, 11, MOVEBUTTON, nullptr},
};

// Entry fields of the clock setup page: 306 and 308 with the template's limits;
// 314 and 310 have none of their own (the page sets every limit).
const ENTRYFDATA descriptionLimit = {sizeof(ENTRYFDATA), 128, 0, 0};
const ENTRYFDATA zoneRuleLimit = {sizeof(ENTRYFDATA), 64, 0, 0};

constexpr ULONG TOPLABEL = SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE;
constexpr ULONG FIELD = ES_MARGIN | ES_AUTOSCROLL | WS_GROUP | WS_TABSTOP;
constexpr ULONG DROPDOWN = CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG CHECK = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP | WS_VISIBLE;

const RESDLGITEM clockSetupItems[] = {
    // Labels wide enough for "Localizzazione:" and "Часовой пояс:".
    {WC_STATIC, N_("Description:"), 65535, 4, 133, 60, 8, LABEL, nullptr},
    {WC_ENTRYFIELD, "", IDC_DESCRIPTION, 66, 134, 195, 8, FIELD | WS_VISIBLE, nullptr, &descriptionLimit},
    {WC_STATIC, N_("Timezone:"), 65535, 4, 117, 60, 8, LABEL, nullptr},
    {WC_ENTRYFIELD, "", IDC_ZONERULE, 66, 118, 177, 8, FIELD | WS_VISIBLE, nullptr, &zoneRuleLimit},
    {WC_BUTTON, "...", IDC_CHOOSEZONE, 247, 117, 16, 10, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("Locale:"), 65535, 4, 103, 60, 8, LABEL, nullptr},
    // Wide enough for a name with its code set ("en_US.UTF-8") in the
    // desktop's faces; a longer one has its tooltip.
    {WC_COMBOBOX, "", IDC_LOCALE, 65, 3, 68, 109, DROPDOWN, nullptr},
    {WC_BUTTON, N_("C~oordinates:"), IDC_USECOORDS, 135, 103, 71, 8, CHECK, nullptr},
    {WC_STATIC, "", IDC_COORDTEXT, 206, 103, 59, 8, LABEL | WS_DISABLED, nullptr},
    {WC_STATIC, N_("Time format"), 65535, 4, 52, 259, 43, GROUPBOX, nullptr},
    {WC_STATIC, N_("Style:"), 65535, 8, 74, 50, 8, TOPLABEL, nullptr},
    // The style lists reach down far enough to drop all eight items at once.
    {WC_COMBOBOX, "", IDC_TIMESTYLE, 62, 4, 86, 80, DROPDOWN, nullptr},
    // After the time style it belongs to, where Tab reaches it.
    {WC_BUTTON, N_("No seconds display"), IDC_NOSECONDS, 157, 75, 96, 8, CHECK, nullptr},
    {WC_ENTRYFIELD, "", IDC_TIMEFORMAT, 152, 75, 105, 8, FIELD, nullptr},
    {WC_STATIC, N_("Date format"), 65535, 4, 3, 260, 43, GROUPBOX, nullptr},
    {WC_STATIC, N_("Style:"), 65535, 8, 26, 50, 8, TOPLABEL, nullptr},
    {WC_COMBOBOX, "", IDC_DATESTYLE, 62, -45, 86, 80, DROPDOWN, nullptr},
    {WC_ENTRYFIELD, "", IDC_DATEFORMAT, 152, 26, 105, 8, FIELD, nullptr},
};

// The "~Appearance" page. The wells show their colour as their background;
// the number style group and the palette drop text are kept hidden.
constexpr ULONG BUTTON = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr ULONG WELL = SS_TEXT | DT_LEFT | DT_TOP | WS_VISIBLE;

const RESDLGITEM appearancePageItems[] = {
    {WC_STATIC, "", 65535, 4, 112, 219, 18, SS_FGNDFRAME | WS_VISIBLE, nullptr},
    // TRANSLATORS: a sample of the clock's font; letters of your script show it best
    {WC_STATIC, N_("AaBbCc123"), IDC_FONTSAMPLE, 5, 113, 166, 16, SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("Font..."), IDC_CHOOSEFONT, 172, 115, 48, 12, BUTTON | WS_GROUP, nullptr},
    {WC_STATIC, N_("Colours"), 65535, 4, 56, 219, 51, GROUPBOX, nullptr},
    {WC_STATIC, "", IDC_BACKGROUNDWELL, 8, 82, 28, 14, WELL, nullptr},
    {WC_STATIC, "", IDC_FOREGROUNDWELL, 119, 82, 28, 14, WELL, nullptr},
    {WC_STATIC, "", IDC_BORDERWELL, 8, 61, 28, 14, WELL, nullptr},
    {WC_STATIC, "", IDC_SEPARATORWELL, 119, 61, 28, 14, WELL, nullptr},
    {WC_BUTTON, N_("Background..."), IDC_CHOOSEBACKGROUND, 38, 83, 70, 12, BUTTON | WS_GROUP, nullptr},
    {WC_BUTTON, N_("Foreground..."), IDC_CHOOSEFOREGROUND, 150, 83, 70, 12, BUTTON, nullptr},
    {WC_BUTTON, N_("Borders..."), IDC_CHOOSEBORDER, 38, 62, 70, 12, BUTTON, nullptr},
    {WC_BUTTON, N_("Separator line..."), IDC_CHOOSESEPARATOR, 150, 62, 70, 12, BUTTON, nullptr},
    {WC_STATIC, N_("Time display (large mode only)"), 65535, 4, 3, 219, 49, SS_GROUPBOX, nullptr},
    {WC_STATIC, N_("Number style:"), 65535, 8, 33, 65, 8, SS_TEXT | DT_LEFT | DT_VCENTER, nullptr},
    {WC_COMBOBOX, "", IDC_NUMBERSTYLE, 74, 10, 144, 32, CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP, nullptr},
    {WC_STATIC, "", 65535, 8, 8, 210, 18, SS_FGNDFRAME, nullptr},
    {WC_STATIC, N_("Font (drag from palette)"), IDC_FONTPALETTE, 9, 9, 208, 16, SS_TEXT | DT_CENTER | DT_VCENTER, nullptr},
};

// The time zone selection dialog. The degree signs are UTF-8 here, as every
// text of the module, and a unit wider than a WarpSans degree needs.
const ENTRYFDATA zoneTzLimit = {sizeof(ENTRYFDATA), 64, 0, 0};
constexpr ULONG BOTTOMLABEL = SS_TEXT | DT_LEFT | DT_BOTTOM | WS_VISIBLE;

const RESDLGITEM zoneDialogItems[] = {
    {WC_STATIC, N_("Find a place:"), 65535, 3, 105, 82, 8, LABEL, nullptr},
    {WC_ENTRYFIELD, "", IDC_FINDPLACE, 89, 106, 96, 8, FIELD | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("Select by country:"), 65535, 3, 91, 82, 8, LABEL, nullptr},
    {WC_COMBOBOX, "", IDC_COUNTRYLIST, 87, 30, 100, 70, DROPDOWN, nullptr},
    {WC_STATIC, N_("Zone:"), 65535, 3, 77, 82, 8, LABEL, nullptr},
    {WC_COMBOBOX, "", IDC_ZONELIST, 87, 17, 100, 70, DROPDOWN, nullptr},
    {WC_STATIC, N_("Coordinates:"), 65535, 3, 63, 82, 8, LABEL, nullptr},
    {WC_STATIC, N_("Latitude:"), 65535, 13, 53, 62, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_LATDEGREES, 87, 53, 42, 12, SPIN | WS_GROUP, nullptr},
    {WC_STATIC, " \u00B0", 65535, 130, 53, 7, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_LATMINUTES, 139, 53, 42, 12, SPIN | WS_GROUP, nullptr},
    {WC_STATIC, " '", 65535, 182, 53, 6, 8, LABEL, nullptr},
    {WC_STATIC, N_("Longitude:"), 65535, 13, 43, 62, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_LONGDEGREES, 87, 43, 42, 12, SPIN | WS_GROUP, nullptr},
    {WC_STATIC, " \u00B0", 65535, 130, 43, 7, 8, LABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_LONGMINUTES, 139, 43, 42, 12, SPIN | WS_GROUP, nullptr},
    {WC_STATIC, " '", 65535, 182, 43, 6, 8, LABEL, nullptr},
    {WC_STATIC, N_("TZ value:"), 65535, 3, 31, 67, 8, BOTTOMLABEL, nullptr},
    {WC_ENTRYFIELD, "", IDC_ZONETZ, 5, 20, 180, 8, FIELD | WS_VISIBLE, nullptr, &zoneTzLimit},
    {WC_BUTTON, N_("OK"), DID_OK, 3, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    // Six units wider than 40, for "Abbrechen" and "キャンセル".
    {WC_BUTTON, N_("Cancel"), DID_CANCEL, 45, 2, 46, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
};

// The font dialog's own template: a face and a style. The point size and
// the emphasis check boxes are there but hidden, as the font dialog
// expects its controls; the sample keeps a grey ground of its own.
const RESPRESCOLOR fontSampleColours[] = {
    {PP_BACKGROUNDCOLOR, 0xCCCCCC},
    {PP_HILITEBACKGROUNDCOLOR, 0xCCCCCC},
    {PP_DISABLEDBACKGROUNDCOLOR, 0xCC00CC},
    {0, 0},
};
constexpr ULONG FONTLABEL = SS_TEXT | DT_LEFT | WS_GROUP | WS_VISIBLE;
constexpr ULONG FONTCHECK = BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP;

const RESDLGITEM fontDialogItems[] = {
    {WC_STATIC, NC_("font", "Name:"), 65535, 3, 85, 100, 8, FONTLABEL, nullptr},
    {WC_COMBOBOX, "", DID_NAME, 3, 2, 147, 82, DROPDOWN, nullptr},
    {WC_STATIC, NC_("font", "Style:"), 65535, 3, 64, 100, 8, FONTLABEL, nullptr},
    {WC_COMBOBOX, "", DID_STYLE, 3, 17, 147, 46, DROPDOWN, nullptr},
    {WC_BUTTON, N_("~OK"), DID_OK, 3, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    // Six units wider than 40, for "Abbrechen" and "キャンセル".
    {WC_BUTTON, N_("Cancel"), DID_CANCEL, 45, 2, 46, 12, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    // One unit lower and the sample two lower than the template's 33 and 21:
    // the desktop's style list is taller than PM's, and the sample stays
    // clear of the group's title.
    {WC_STATIC, NC_("font", "Sample"), 65535, 3, 18, 147, 32, SS_GROUPBOX | WS_GROUP | WS_VISIBLE, nullptr},
    // TRANSLATORS: a sample of the chosen font; letters of your script show it best
    {WC_STATIC, N_("abcdABCD"), DID_SAMPLE, 7, 22, 138, 19, SS_TEXT | DT_CENTER | WS_GROUP | WS_VISIBLE, nullptr, nullptr,
     fontSampleColours},
    {WC_COMBOBOX, "", DID_SIZE, 191, 0, 29, 16, CBS_DROPDOWN | WS_GROUP | WS_TABSTOP, nullptr},
    {WC_BUTTON, N_("~Display"), DID_DISPLAY_FILTER, 158, 59, 52, 10, FONTCHECK, nullptr},
    {WC_BUTTON, N_("~Printer"), DID_PRINTER_FILTER, 158, 49, 51, 10, FONTCHECK, nullptr},
    {WC_BUTTON, N_("Out~line"), DID_OUTLINE, 158, 39, 42, 10, FONTCHECK, nullptr},
    {WC_BUTTON, N_("~Underline"), DID_UNDERSCORE, 158, 29, 46, 10, FONTCHECK, nullptr},
    {WC_BUTTON, N_("~Strikeout"), DID_STRIKEOUT, 158, 19, 47, 10, FONTCHECK, nullptr},
};

// The colour dialog: the wheel above a spin button for each of red, green
// and blue, each label before its spin button so that it names it, and the
// opening colour beside the one chosen so far. Blue is as wide as the
// others, where 255 fits in every face.
constexpr ULONG COLOURSPIN = SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTRIGHT | SPBS_FASTSPIN | WS_TABSTOP | WS_VISIBLE;

const RESDLGITEM colourDialogItems[] = {
    {WC_COLORSELECT, "", IDC_COLOURWHEEL, 0, 47, 210, 130, WS_GROUP | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_STATIC, N_("Red:"), 65535, 3, 38, 41, 8, BOTTOMLABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_RED, 3, 25, 34, 12, COLOURSPIN, nullptr},
    {WC_STATIC, N_("Green:"), 65535, 45, 38, 41, 8, BOTTOMLABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_GREEN, 45, 25, 34, 12, COLOURSPIN, nullptr},
    {WC_STATIC, N_("Blue:"), 65535, 87, 38, 41, 8, BOTTOMLABEL, nullptr},
    {WC_SPINBUTTON, "", IDC_BLUE, 87, 25, 34, 12, COLOURSPIN, nullptr},
    {WC_STATIC, NC_("colour", "Old"), 65535, 130, 38, 36, 8, BOTTOMLABEL, nullptr},
    {WC_STATIC, "", IDC_OLDCOLOUR, 130, 25, 36, 12, WELL, nullptr},
    {WC_STATIC, NC_("colour", "New"), 65535, 170, 38, 36, 8, BOTTOMLABEL, nullptr},
    {WC_STATIC, "", IDC_NEWCOLOUR, 170, 25, 36, 12, WELL, nullptr},
    {WC_BUTTON, N_("OK"), IDC_COLOUROK, 3, 3, 40, 13, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
    // Wider than 40 units, for "Zurücksetzen", "Abbrechen" and "キャンセル"; Cancel moves along.
    {WC_BUTTON, N_("~Reset"), IDC_COLOURRESET, 45, 3, 56, 13, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
    {WC_BUTTON, N_("Cancel"), DID_CANCEL, 103, 3, 46, 13, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, nullptr},
};

}  // namespace

extern const RESDIALOG ProgramDialogs[] = {
    {IDD_PRODUCTINFO, N_("Product Information"), 1, 1, 210, 69, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, productInfoItems,
     sizeof productInfoItems / sizeof productInfoItems[0]},
    {IDD_NOTEBOOK, N_("Horaveld - Settings"), 1, 1, 300, 205, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, notebookItems,
     sizeof notebookItems / sizeof notebookItems[0]},
    {IDD_COMMONPAGE, "", 0, 0, 245, 161, 0, 0, nullptr, 850, commonPageItems,
     sizeof commonPageItems / sizeof commonPageItems[0]},
    {IDD_CLOCKSETUP, "", 0, 0, 278, 153, 0, 0, nullptr, 850, clockSetupItems,
     sizeof clockSetupItems / sizeof clockSetupItems[0]},
    // TRANSLATORS: the appearance page's own title, which its tab hides
    {IDD_APPEARANCE, N_("Dialog Title"), 0, 0, 239, 147, 0, 0, nullptr, 850, appearancePageItems,
     sizeof appearancePageItems / sizeof appearancePageItems[0]},
    {IDD_ZONEDIALOG, N_("Select Timezone"), 1, 1, 191, 120, WS_VISIBLE | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, zoneDialogItems,
     sizeof zoneDialogItems / sizeof zoneDialogItems[0]},
    {IDD_FONTDIALOG, N_("Font"), 0, 0, 153, 95, FS_DLGBORDER | FS_MOUSEALIGN, FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON,
     "9.WarpSans", 850, fontDialogItems, sizeof fontDialogItems / sizeof fontDialogItems[0]},
    {IDD_COLOURDIALOG, "", 40, 26, 210, 178, WS_VISIBLE | WS_CLIPSIBLINGS | FS_DLGBORDER,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_CLOSEBUTTON, "9.WarpSans", 850, colourDialogItems,
     sizeof colourDialogItems / sizeof colourDialogItems[0]},
};
extern const ULONG ProgramDialogCount = sizeof ProgramDialogs / sizeof ProgramDialogs[0];
