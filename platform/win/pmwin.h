// The Presentation Manager window interface: windows, messages, timers,
// presentation parameters, painting, frames, menus, dialogs, message boxes
// and resources. The program's own code reaches the desktop only
// through these operations; the implementation lies on Qt.
#pragma once

#include "platform/os2def.h"
#include "platform/gpi/pmgpi.h"

typedef MRESULT(EXPENTRY* PFNWP)(HWND, ULONG, MPARAM, MPARAM);

// ---------------------------------------------------------------------------
// Well-known window handles and ids
#define HWND_DESKTOP ((HWND)1)
#define HWND_OBJECT ((HWND)2)
#define HWND_TOP ((HWND)3)
#define HWND_BOTTOM ((HWND)4)

#define FID_SYSMENU 0x8002
#define FID_TITLEBAR 0x8003
#define FID_MINMAX 0x8004
#define FID_MENU 0x8005
#define FID_VERTSCROLL 0x8006
#define FID_HORZSCROLL 0x8007
#define FID_CLIENT 0x8008

#define DID_OK 1
#define DID_CANCEL 2
#define DID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// Errors (WinGetLastError): severity in the high word, code in the low word
#define ERRORIDERROR(id) ((USHORT)(id))
#define PMERR_INVALID_HWND 0x1001
#define PMERR_INVALID_HMQ 0x1002
#define PMERR_PARAMETER_OUT_OF_RANGE 0x1003
#define PMERR_INVALID_FLAG 0x1019
#define PMERR_NO_MSG_QUEUE 0x1015
#define PMERR_MSG_QUEUE_ALREADY_EXISTS 0x1016
#define PMERR_NOT_IN_A_PM_SESSION 0x1011
#define PMERR_RESOURCE_NOT_FOUND 0x100A
#define PMERR_INVALID_PARAMETERS 0x1208
#define PMERR_CLASS_NOT_REGISTERED 0x1101
#define PMERR_CLASS_ALREADY_EXISTS 0x1102
#define PMERR_INVALID_INI_FILE_HANDLE 0x1301

// ---------------------------------------------------------------------------
// Window messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ENABLE 0x0004
#define WM_SHOW 0x0005
#define WM_MOVE 0x0006
#define WM_SIZE 0x0007
#define WM_SETWINDOWPARAMS 0x000A
#define WM_QUERYWINDOWPARAMS 0x000B
#define WM_ACTIVATE 0x000D
#define WM_SETFOCUS 0x000F
#define WM_COMMAND 0x0020
#define WM_SYSCOMMAND 0x0021
#define WM_HELP 0x0022
#define WM_PAINT 0x0023
#define WM_TIMER 0x0024
#define WM_CLOSE 0x0029
#define WM_QUIT 0x002A
#define WM_SYSCOLORCHANGE 0x002B
#define WM_PRESPARAMCHANGED 0x002F
#define WM_CONTROL 0x0030
// The mouse wheel sends WM_VSCROLL to the window under the pointer: mp2
// holds SB_LINEUP (turned away from the user) or SB_LINEDOWN in its high
// word, one message per notch; the high word of mp1 carries the KC_SHIFT,
// KC_CTRL and KC_ALT keys held, which PM leaves to WinGetKeyState. A
// window that answers 0 passes the notch on to its parent.
#define WM_VSCROLL 0x0031
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define WM_INITMENU 0x0033
#define WM_MENUSELECT 0x0034
#define WM_MENUEND 0x0035
#define WM_INITDLG 0x003B
#define WM_SAVEAPPLICATION 0x003E
#define WM_UPDATEFRAME 0x0042
#define WM_TRACKFRAME 0x0045
#define WM_SETICON 0x0047
#define WM_QUERYICON 0x0048
#define WM_MOUSEMOVE 0x0070
#define WM_BUTTON1DOWN 0x0071
#define WM_BUTTON1UP 0x0072
#define WM_BUTTON1DBLCLK 0x0073
#define WM_BUTTON2DOWN 0x0074
#define WM_BUTTON2UP 0x0075
#define WM_BUTTON2DBLCLK 0x0076
#define WM_BUTTON3DOWN 0x0077
#define WM_BUTTON3UP 0x0078
#define WM_BUTTON3DBLCLK 0x0079
#define WM_CHAR 0x007A
#define WM_BUTTON1CLICK 0x0413
#define WM_BUTTON2CLICK 0x0416
#define WM_BUTTON3CLICK 0x0419
#define WM_BEGINDRAG 0x0420
#define WM_ENDDRAG 0x0421
#define WM_CONTEXTMENU 0x0424
#define WM_USER 0x1000

// WM_COMMAND sources (low word of mp2)
#define CMDSRC_PUSHBUTTON 1
#define CMDSRC_MENU 2
#define CMDSRC_ACCELERATOR 3
#define CMDSRC_OTHER 0

// WM_CHAR flags (low word of mp1); character in the low, virtual key in the
// high word of mp2
#define KC_CHAR 0x0001
#define KC_VIRTUALKEY 0x0002
#define KC_SCANCODE 0x0004
#define KC_SHIFT 0x0008
#define KC_CTRL 0x0010
#define KC_ALT 0x0020
#define KC_KEYUP 0x0040
#define KC_PREVDOWN 0x0080

#define VK_BUTTON1 0x01
#define VK_BUTTON2 0x02
#define VK_BUTTON3 0x03
#define VK_BREAK 0x04
#define VK_BACKSPACE 0x05
#define VK_TAB 0x06
#define VK_BACKTAB 0x07
#define VK_NEWLINE 0x08
#define VK_SHIFT 0x09
#define VK_CTRL 0x0A
#define VK_ALT 0x0B
#define VK_ESC 0x0F
#define VK_SPACE 0x10
#define VK_PAGEUP 0x11
#define VK_PAGEDOWN 0x12
#define VK_END 0x13
#define VK_HOME 0x14
#define VK_LEFT 0x15
#define VK_UP 0x16
#define VK_RIGHT 0x17
#define VK_DOWN 0x18
#define VK_INSERT 0x1A
#define VK_DELETE 0x1B
#define VK_ENTER 0x1E
#define VK_F1 0x20
#define VK_F2 0x21
#define VK_F3 0x22
#define VK_F4 0x23
#define VK_F5 0x24
#define VK_F6 0x25
#define VK_F7 0x26
#define VK_F8 0x27
#define VK_F9 0x28
#define VK_F10 0x29
#define VK_F11 0x2A
#define VK_F12 0x2B
#define VK_MENU VK_F10

// ---------------------------------------------------------------------------
// Class, window and frame styles
#define CS_MOVENOTIFY 0x00000001
#define CS_SIZEREDRAW 0x00000004
#define CS_HITTEST 0x00000008
#define CS_PUBLIC 0x00000010
#define CS_FRAME 0x00000020
#define CS_CLIPCHILDREN 0x20000000
#define CS_CLIPSIBLINGS 0x10000000
#define CS_SAVEBITS 0x04000000

#define WS_VISIBLE 0x80000000
#define WS_DISABLED 0x40000000
#define WS_CLIPCHILDREN 0x20000000
#define WS_CLIPSIBLINGS 0x10000000
#define WS_PARENTCLIP 0x08000000
#define WS_SAVEBITS 0x04000000
#define WS_SYNCPAINT 0x02000000
#define WS_MINIMIZED 0x01000000
#define WS_MAXIMIZED 0x00800000
#define WS_GROUP 0x00010000
#define WS_TABSTOP 0x00020000

#define FCF_TITLEBAR 0x00000001
#define FCF_SYSMENU 0x00000002
#define FCF_MENU 0x00000004
#define FCF_SIZEBORDER 0x00000008
#define FCF_MINBUTTON 0x00000010
#define FCF_MAXBUTTON 0x00000020
#define FCF_MINMAX 0x00000030
#define FCF_VERTSCROLL 0x00000040
#define FCF_HORZSCROLL 0x00000080
#define FCF_DLGBORDER 0x00000100
#define FCF_BORDER 0x00000200
#define FCF_SHELLPOSITION 0x00000400
#define FCF_TASKLIST 0x00000800
#define FCF_NOBYTEALIGN 0x00001000
#define FCF_NOMOVEWITHOWNER 0x00002000
#define FCF_ICON 0x00004000
#define FCF_ACCELTABLE 0x00008000
#define FCF_SYSMODAL 0x00010000
#define FCF_HIDEBUTTON 0x01000000
#define FCF_CLOSEBUTTON 0x04000000
#define FCF_AUTOICON 0x40000000

#define FS_ICON 0x00000001
#define FS_ACCELTABLE 0x00000002
#define FS_SHELLPOSITION 0x00000004
#define FS_TASKLIST 0x00000008
#define FS_NOBYTEALIGN 0x00000010
#define FS_NOMOVEWITHOWNER 0x00000020
#define FS_SYSMODAL 0x00000040
#define FS_DLGBORDER 0x00000080
#define FS_BORDER 0x00000100
#define FS_SCREENALIGN 0x00000200
#define FS_MOUSEALIGN 0x00000400
#define FS_SIZEBORDER 0x00000800
#define FS_AUTOICON 0x00001000

// WM_TRACKFRAME
#define TF_LEFT 0x0001
#define TF_TOP 0x0002
#define TF_RIGHT 0x0004
#define TF_BOTTOM 0x0008
#define TF_MOVE 0x000F

// ---------------------------------------------------------------------------
// Built-in window classes
#define WC_FRAME ((PCSZ) "#1")
#define WC_COMBOBOX ((PCSZ) "#2")
#define WC_BUTTON ((PCSZ) "#3")
#define WC_MENU ((PCSZ) "#4")
#define WC_STATIC ((PCSZ) "#5")
#define WC_ENTRYFIELD ((PCSZ) "#6")
#define WC_LISTBOX ((PCSZ) "#7")
#define WC_SCROLLBAR ((PCSZ) "#8")
#define WC_TITLEBAR ((PCSZ) "#9")
#define WC_SPINBUTTON ((PCSZ) "#32")
#define WC_NOTEBOOK ((PCSZ) "#40")

// ---------------------------------------------------------------------------
// Controls, one group per class: styles, then messages, then notifications

// Static (WC_STATIC)
#define SS_TEXT 0x0001
#define SS_GROUPBOX 0x0002
#define SS_ICON 0x0003
#define SS_BITMAP 0x0004
#define SS_FGNDRECT 0x0005
#define SS_HALFTONERECT 0x0006
#define SS_BKGNDRECT 0x0007
#define SS_FGNDFRAME 0x0008
#define SS_HALFTONEFRAME 0x0009
#define SS_BKGNDFRAME 0x000A
#define SS_AUTOSIZE 0x0040
// text placement of SS_TEXT
#define DT_LEFT 0x0000
#define DT_CENTER 0x0100
#define DT_RIGHT 0x0200
#define DT_TOP 0x0000
#define DT_VCENTER 0x0400
#define DT_BOTTOM 0x0800
#define DT_MNEMONIC 0x2000
#define DT_WORDBREAK 0x4000
#define SM_SETHANDLE 0x0100
#define SM_QUERYHANDLE 0x0101

// Button (WC_BUTTON)
#define BS_PUSHBUTTON 0x0000
#define BS_CHECKBOX 0x0001
#define BS_AUTOCHECKBOX 0x0002
#define BS_RADIOBUTTON 0x0003
#define BS_AUTORADIOBUTTON 0x0004
#define BS_PRIMARYSTYLES 0x000F
#define BS_TEXT 0x0010
#define BS_MINIICON 0x0020
#define BS_BITMAP 0x0040
#define BS_ICON 0x0080
#define BS_HELP 0x0100
#define BS_SYSCOMMAND 0x0200
#define BS_DEFAULT 0x0400
#define BS_NOPOINTERFOCUS 0x0800
#define BS_NOBORDER 0x1000
#define BS_AUTOSIZE 0x4000
#define BM_CLICK 0x0120
#define BM_QUERYHILITE 0x0121
#define BM_SETHILITE 0x0122
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126
#define BN_CLICKED 1

// Title bar (WC_TITLEBAR)
#define TBM_SETHILITE 0x01E3
#define TBM_QUERYHILITE 0x01E4

// Entry field (WC_ENTRYFIELD): styles, messages and notifications
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_AUTOSCROLL 0x0004
#define ES_MARGIN 0x0008
#define ES_READONLY 0x0020
#define ES_UNREADABLE 0x0080
#define EM_QUERYCHANGED 0x0140
#define EM_SETSEL 0x0142  // mp1: first and end character of the selection
#define EM_SETTEXTLIMIT 0x0143
#define EM_QUERYREADONLY 0x014A
#define EM_SETREADONLY 0x014B
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
// Control data of an entry field: its text limit in bytes (default 32).
struct ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};
typedef ENTRYFDATA* PENTRYFDATA;

// Spin button (WC_SPINBUTTON): styles, messages, query flags and notifications
#define SPBS_ALLCHARACTERS 0x0000
#define SPBS_NUMERICONLY 0x0001
#define SPBS_READONLY 0x0002
#define SPBS_JUSTLEFT 0x0008
#define SPBS_JUSTRIGHT 0x0004
#define SPBS_JUSTCENTER 0x000C
#define SPBS_MASTER 0x0010
#define SPBS_SERVANT 0x0000
#define SPBS_NOBORDER 0x0020
#define SPBS_FASTSPIN 0x0100
#define SPBM_SPINUP 0x0203
#define SPBM_SPINDOWN 0x0204
#define SPBM_QUERYVALUE 0x0205
#define SPBM_SETLIMITS 0x0207
#define SPBM_SETCURRENTVALUE 0x0208
#define SPBQ_UPDATEIFVALID 0
#define SPBQ_ALWAYSUPDATE 1
#define SPBQ_DONOTUPDATE 3
#define SPBN_UPARROW 0x020A
#define SPBN_DOWNARROW 0x020B
#define SPBN_ENDSPIN 0x020C
#define SPBN_CHANGE 0x020D
#define SPBN_SETFOCUS 0x020E
#define SPBN_KILLFOCUS 0x020F

// List box (WC_LISTBOX): styles, messages, item indices and notifications.
// Indices and results travel as signed 16-bit values.
#define LS_MULTIPLESEL 0x0001
#define LS_NOADJUSTPOS 0x0004
#define LS_HORZSCROLL 0x0008
#define LS_EXTENDEDSEL 0x0010
#define LM_QUERYITEMCOUNT 0x0160
#define LM_INSERTITEM 0x0161
#define LM_DELETEITEM 0x0163
#define LM_SELECTITEM 0x0164
#define LM_QUERYSELECTION 0x0165
#define LM_SETITEMTEXT 0x0166
#define LM_QUERYITEMTEXTLENGTH 0x0167
#define LM_QUERYITEMTEXT 0x0168
#define LM_SETITEMHANDLE 0x0169
#define LM_QUERYITEMHANDLE 0x016A
#define LM_SEARCHSTRING 0x016B
#define LM_DELETEALL 0x016E
#define LIT_CURSOR (-4)
#define LIT_ERROR (-3)
#define LIT_MEMERROR (-2)
#define LIT_NONE (-1)
#define LIT_FIRST (-1)
#define LIT_END (-1)
#define LIT_SORTASCENDING (-2)
#define LIT_SORTDESCENDING (-3)
#define LSS_SUBSTRING 0x0001
#define LSS_PREFIX 0x0002
#define LSS_CASESENSITIVE 0x0004
#define LN_SELECT 1
#define LN_ENTER 5

// Combo box (WC_COMBOBOX): styles, messages and notifications. The LM_
// messages above act on its list.
#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0004
#define CBM_SHOWLIST 0x0170
#define CBM_ISLISTSHOWING 0x0172
#define CBN_EFCHANGE 1
#define CBN_LBSELECT 4

// Notebook (WC_NOTEBOOK): styles, messages, page attributes and notifications
#define BKS_BACKPAGESBR 0x00000001
#define BKS_MAJORTABRIGHT 0x00000010
#define BKS_MAJORTABLEFT 0x00000020
#define BKS_MAJORTABTOP 0x00000040
#define BKS_MAJORTABBOTTOM 0x00000080
#define BKS_SQUARETABS 0x00000000
#define BKS_ROUNDEDTABS 0x00000100
#define BKS_POLYGONTABS 0x00000200
#define BKS_TABBEDDIALOG 0x00000800
#define BKM_DELETEPAGE 0x0354
#define BKM_INSERTPAGE 0x0355
#define BKM_TURNTOPAGE 0x0357
#define BKM_QUERYPAGECOUNT 0x0358
#define BKM_QUERYPAGEID 0x0359
#define BKM_QUERYPAGEWINDOWHWND 0x035B
#define BKM_QUERYTABTEXT 0x035D
#define BKM_SETDIMENSIONS 0x035E
#define BKM_SETPAGEWINDOWHWND 0x0360
#define BKM_SETSTATUSLINETEXT 0x0361
#define BKM_SETTABTEXT 0x0363
#define BKM_QUERYSTATUSLINETEXT 0x0366
#define BKM_SETNOTEBOOKBUTTONS 0x0375
// BKM_INSERTPAGE order and BKM_QUERYPAGEID direction
#define BKA_FIRST 0x0001
#define BKA_LAST 0x0002
#define BKA_NEXT 0x0004
#define BKA_PREV 0x0008
#define BKA_TOP 0x0010
// BKM_INSERTPAGE page style
#define BKA_STATUSTEXTON 0x0001
#define BKA_MAJOR 0x0040
#define BKA_MINOR 0x0080
#define BKA_AUTOPAGESIZE 0x0100
// BKM_DELETEPAGE
#define BKA_ALL 0x0001
#define BKA_SINGLE 0x0002
// BKM_SETDIMENSIONS
#define BKA_MAJORTAB 0x0001
#define BKA_MINORTAB 0x0002
#define BKA_PAGEBUTTON 0x0100
// BKM_QUERYPAGEWINDOWHWND and BKM_QUERYPAGEID for a page id that names no page
#define BOOKERR_INVALID_PARAMETERS (-1L)
#define BKN_PAGESELECTED 130
struct NOTEBOOKBUTTON {
    PCSZ pszText;
    ULONG idButton;
    LHANDLE hImage;
    LONG flStyle;
};
typedef NOTEBOOKBUTTON* PNOTEBOOKBUTTON;
struct PAGESELECTNOTIFY {
    HWND hwndBook;
    ULONG ulPageIdCur;
    ULONG ulPageIdNew;
};
typedef PAGESELECTNOTIFY* PPAGESELECTNOTIFY;
// BKM_QUERYTABTEXT and BKM_QUERYSTATUSLINETEXT (mp2)
struct BOOKTEXT {
    PSZ pString;
    ULONG textLen;
};
typedef BOOKTEXT* PBOOKTEXT;

// Colour wheel (WC_COLORSELECT, registered by loading WPCONFIG.DLL): mp1 of
// both messages is a colour 0x00RRGGBB
#define WC_COLORSELECT ((PCSZ) "ColorSelectClass")
#define WM_COLORWHEELCHANGED 0x0601  // to the owner: the user chose this colour
#define WM_COLORWHEELSETVAL 0x0602   // to the wheel: show this colour, tell no one

// ---------------------------------------------------------------------------
// Window words and relations
#define QWL_USER 0
#define QWS_ID (-1)
#define QWL_STYLE (-2)
#define QWP_PFNWP (-3)
#define QWL_HMQ (-4)

// Frame window words: the normal position of a minimised or maximised frame
#define QWS_XRESTORE 0x0008
#define QWS_YRESTORE 0x000A
#define QWS_CXRESTORE 0x000C
#define QWS_CYRESTORE 0x000E

// WM_SETWINDOWPARAMS / WM_QUERYWINDOWPARAMS (mp1: PWNDPARAMS)
#define WPM_TEXT 0x0001
#define WPM_CCHTEXT 0x0008
struct WNDPARAMS {
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};
typedef WNDPARAMS* PWNDPARAMS;

// Hit-test result in the low word of mp2 of mouse messages
#define HT_NORMAL 0

#define QW_NEXT 0
#define QW_PREV 1
#define QW_TOP 2
#define QW_BOTTOM 3
#define QW_OWNER 4
#define QW_PARENT 5
#define QW_FRAMEOWNER 8

// ---------------------------------------------------------------------------
// Positions
#define SWP_SIZE 0x0001
#define SWP_MOVE 0x0002
#define SWP_ZORDER 0x0004
#define SWP_SHOW 0x0008
#define SWP_HIDE 0x0010
#define SWP_NOREDRAW 0x0020
#define SWP_NOADJUST 0x0040
#define SWP_ACTIVATE 0x0080
#define SWP_DEACTIVATE 0x0100
#define SWP_MINIMIZE 0x0400
#define SWP_MAXIMIZE 0x0800
#define SWP_RESTORE 0x1000

struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
    ULONG ulReserved1;
    ULONG ulReserved2;
};
typedef SWP* PSWP;

// ---------------------------------------------------------------------------
// System values and colours
#define SV_CXDBLCLK 2
#define SV_CYDBLCLK 3
#define SV_CXSCREEN 20
#define SV_CYSCREEN 21
#define SV_CXICON 38
#define SV_CYICON 39
#define SV_CXPOINTER 40
#define SV_CYPOINTER 41
#define SV_CXMOTIONSTART 84
#define SV_CYMOTIONSTART 85

#define SYSCLR_SHADOW (-36L)
#define SYSCLR_DIALOGBACKGROUND (-34L)
#define SYSCLR_HILITEFOREGROUND (-33L)
#define SYSCLR_HILITEBACKGROUND (-32L)
#define SYSCLR_WINDOWSTATICTEXT (-26L)
#define SYSCLR_BACKGROUND (-24L)
#define SYSCLR_MENU (-21L)
#define SYSCLR_WINDOW (-20L)
#define SYSCLR_WINDOWFRAME (-19L)
#define SYSCLR_MENUTEXT (-18L)
#define SYSCLR_WINDOWTEXT (-17L)
#define SYSCLR_CSYSCOLORS 41

#define CLR_ERROR (-255L)
#define CLR_DEFAULT (-3L)
#define CLR_WHITE (-2L)
#define CLR_BLACK (-1L)
#define CLR_BACKGROUND 0L
#define CLR_BLUE 1L
#define CLR_RED 2L
#define CLR_PINK 3L
#define CLR_GREEN 4L
#define CLR_CYAN 5L
#define CLR_YELLOW 6L
#define CLR_NEUTRAL 7L
#define CLR_DARKGRAY 8L
#define CLR_DARKBLUE 9L
#define CLR_DARKRED 10L
#define CLR_DARKPINK 11L
#define CLR_DARKGREEN 12L
#define CLR_DARKCYAN 13L
#define CLR_BROWN 14L
#define CLR_PALEGRAY 15L

// ---------------------------------------------------------------------------
// Presentation parameters
#define PP_FOREGROUNDCOLOR 1L
#define PP_FOREGROUNDCOLORINDEX 2L
#define PP_BACKGROUNDCOLOR 3L
#define PP_BACKGROUNDCOLORINDEX 4L
#define PP_HILITEFOREGROUNDCOLOR 5L
#define PP_HILITEFOREGROUNDCOLORINDEX 6L
#define PP_HILITEBACKGROUNDCOLOR 7L
#define PP_HILITEBACKGROUNDCOLORINDEX 8L
#define PP_DISABLEDFOREGROUNDCOLOR 9L
#define PP_DISABLEDFOREGROUNDCOLORINDEX 10L
#define PP_DISABLEDBACKGROUNDCOLOR 11L
#define PP_DISABLEDBACKGROUNDCOLORINDEX 12L
#define PP_BORDERCOLOR 13L
#define PP_BORDERCOLORINDEX 14L
#define PP_FONTNAMESIZE 15L
#define PP_USER 0x8000L

#define QPF_NOINHERIT 0x0001
#define QPF_ID1COLORINDEX 0x0002
#define QPF_ID2COLORINDEX 0x0004
#define QPF_PURERGBCOLOR 0x0008

// Presentation parameters given at creation: a byte count, then entries of
// id, byte count and bytes.
struct PARAM {
    ULONG id;
    ULONG cb;
    BYTE ab[1];
};
struct PRESPARAMS {
    ULONG cb;
    PARAM aparam[1];
};

// ---------------------------------------------------------------------------
// Message queue
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
    ULONG reserved;
};
typedef QMSG* PQMSG;

#define PM_REMOVE 0x0001
#define PM_NOREMOVE 0x0000

struct CREATESTRUCT {
    PVOID pPresParams;
    PVOID pCtlData;
    ULONG id;
    HWND hwndInsertBehind;
    HWND hwndOwner;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    ULONG flStyle;
    PCSZ pszText;
    PCSZ pszClass;
    HWND hwndParent;
};
typedef CREATESTRUCT* PCREATESTRUCT;

// Control data of a frame created with WinCreateWindow(WC_FRAME)
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
};

// ---------------------------------------------------------------------------
// Menus
#define MIT_END (-1)
#define MIT_NONE (-1)
#define MIT_ERROR (-1)
#define MIS_TEXT 0x0001
#define MIS_BITMAP 0x0002
#define MIS_SEPARATOR 0x0004
#define MIS_SUBMENU 0x0010
#define MIS_SYSCOMMAND 0x0040
#define MIS_HELP 0x0080
#define MIS_STATIC 0x0100
#define MIA_CHECKED 0x2000
#define MIA_DISABLED 0x4000

// mp1: MENUITEM* (iPosition MIT_END appends), mp2: the text; returns the
// position, or MIT_ERROR
#define MM_INSERTITEM 0x0180
// mp1: id and TRUE to search submenus; returns how many items remain
#define MM_DELETEITEM 0x0181
#define MM_QUERYITEMCOUNT 0x0184
#define MM_QUERYITEMTEXT 0x018B
#define MM_ITEMIDFROMPOSITION 0x0190
#define MM_QUERYITEM 0x0182
#define MM_QUERYITEMATTR 0x0191  // mp1: id and TRUE to search submenus; mp2: mask; returns the attributes masked
#define MM_SETITEMATTR 0x0192    // mp1: id and TRUE to search submenus; mp2: mask and attributes

// What MM_QUERYITEM fills (mp1: id and TRUE to search submenus).
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
    ULONG hItem;
};

#define PU_POSITIONONITEM 0x0001
#define PU_HCONSTRAIN 0x0002
#define PU_VCONSTRAIN 0x0004
#define PU_MOUSEBUTTON1DOWN 0x0008
#define PU_MOUSEBUTTON2DOWN 0x0010
#define PU_SELECTITEM 0x0020
#define PU_MOUSEBUTTON1 0x0040
#define PU_MOUSEBUTTON2 0x0080
#define PU_KEYBOARD 0x0200

// ---------------------------------------------------------------------------
// Accelerators
#define AF_CHAR 0x0001
#define AF_VIRTUALKEY 0x0002
#define AF_SCANCODE 0x0004
#define AF_SHIFT 0x0008
#define AF_CONTROL 0x0010
#define AF_ALT 0x0020
#define AF_LONEKEY 0x0040
#define AF_SYSCOMMAND 0x0100
#define AF_HELP 0x0200

struct ACCEL {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};

// ---------------------------------------------------------------------------
// Message boxes
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_RETRYCANCEL 0x0002
#define MB_ABORTRETRYIGNORE 0x0003
#define MB_YESNO 0x0004
#define MB_YESNOCANCEL 0x0005
#define MB_CANCEL 0x0006
#define MB_ENTER 0x0007
#define MB_ENTERCANCEL 0x0008
#define MB_NOICON 0x0000
#define MB_ICONQUESTION 0x0010
#define MB_ICONEXCLAMATION 0x0020
#define MB_ICONASTERISK 0x0030
#define MB_ICONHAND 0x0040
#define MB_QUERY MB_ICONQUESTION
#define MB_WARNING MB_ICONEXCLAMATION
#define MB_INFORMATION MB_ICONASTERISK
#define MB_CRITICAL MB_ICONHAND
#define MB_ERROR MB_ICONHAND
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_HELP 0x2000
#define MB_MOVEABLE 0x4000

#define MBID_OK 1
#define MBID_CANCEL 2
#define MBID_ABORT 3
#define MBID_RETRY 4
#define MBID_IGNORE 5
#define MBID_YES 6
#define MBID_NO 7
#define MBID_HELP 8
#define MBID_ENTER 9
#define MBID_ERROR 0xFFFF

// ---------------------------------------------------------------------------
// Help manager messages, which the window layer sends to a help instance
// (the rest of the help manager is in pmhelp.h)
#define HM_MSG_BASE 0x0220
#define HM_DISMISS_WINDOW 0x0221
#define HM_DISPLAY_HELP 0x0222
#define HM_EXT_HELP 0x0223
#define HM_RESOURCEID 0
#define HM_PANELNAME 1

// ---------------------------------------------------------------------------
// Anchor block and message queue
HAB WinInitialize(ULONG flOptions);
BOOL WinTerminate(HAB hab);
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);
ERRORID WinGetLastError(HAB hab);
HAB WinQueryAnchorBlock(HWND hwnd);

// Classes and windows
BOOL WinRegisterClass(HAB hab, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData);
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID pCtlData, PVOID pPresParams);
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass, PCSZ pszTitle,
                        ULONG styleClient, HMODULE hmod, ULONG idResources, PHWND phwndClient);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp);
HWND WinQueryWindow(HWND hwnd, LONG cmd);
HWND WinWindowFromID(HWND hwndParent, ULONG id);
BOOL WinSetParent(HWND hwnd, HWND hwndNewParent, BOOL fRedraw);
BOOL WinSetOwner(HWND hwnd, HWND hwndNewOwner);
MRESULT EXPENTRY WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Window words
BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG ul);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
BOOL WinSetWindowUShort(HWND hwnd, LONG index, USHORT us);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);

// Text
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText);
LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PSZ pchBuffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);

// Position, visibility, focus
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, PSWP pswp);
BOOL WinQueryWindowRect(HWND hwnd, PRECTL prclDest);
BOOL WinShowWindow(HWND hwnd, BOOL fShow);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinEnableWindow(HWND hwnd, BOOL fEnable);
BOOL WinIsWindowEnabled(HWND hwnd);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, PPOINTL prgptl, LONG cwpt);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwndNewFocus);
HWND WinQueryFocus(HWND hwndDesktop);
LONG WinQuerySysValue(HWND hwndDesktop, LONG iSysValue);
LONG WinQuerySysColor(HWND hwndDesktop, LONG clr, LONG lReserved);
// The pointer's position at this moment, asked from the display.
BOOL WinQueryPointerPos(HWND hwndDesktop, PPOINTL pptl);

// Messages
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast);
BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);

// Timers
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer);

// Clipboard. Between WinOpenClipbrd and WinCloseClipbrd the program owns
// it; what it set reaches the desktop's clipboard at the close. Data are
// passed as pointers (CFI_POINTER): a text is copied when it is set, and a
// queried text stays valid until the clipboard is closed.
#define CF_TEXT 1        // NUL-terminated text in the process code page
#define CFI_POINTER 0x0400
BOOL WinOpenClipbrd(HAB hab);
BOOL WinEmptyClipbrd(HAB hab);
BOOL WinSetClipbrdData(HAB hab, PVOID pData, ULONG fmt, ULONG rgfFmtInfo);
PVOID WinQueryClipbrdData(HAB hab, ULONG fmt);
BOOL WinCloseClipbrd(HAB hab);

// Presentation parameters
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam);
ULONG WinQueryPresParam(HWND hwnd, ULONG id1, ULONG id2, PULONG pulId, ULONG cbBuf, PVOID pbBuf, ULONG fs);
BOOL WinRemovePresParam(HWND hwnd, ULONG id);

// Painting
HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL fIncludeChildren);
BOOL WinUpdateWindow(HWND hwnd);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG lColor);
BOOL WinDrawPointer(HPS hps, LONG x, LONG y, HPOINTER hptr, ULONG fs);
#define DP_NORMAL 0x0000
#define DP_HALFTONED 0x0001
#define DP_INVERTED 0x0002
#define DP_MINI 0x0004

// Rectangles
BOOL WinSetRect(HAB hab, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop);
BOOL WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);
BOOL WinIsRectEmpty(HAB hab, const RECTL* prcl);
BOOL WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* prclSrc1, const RECTL* prclSrc2);
BOOL WinInflateRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinOffsetRect(HAB hab, PRECTL prcl, LONG cx, LONG cy);
BOOL WinEqualRect(HAB hab, const RECTL* prcl1, const RECTL* prcl2);

// Resources
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer);
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);
BOOL WinDestroyPointer(HPOINTER hptr);
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs);
// PM's forms of MM_SETITEMATTR and MM_QUERYITEMATTR, submenus included.
BOOL WinCheckMenuItem(HWND hwndMenu, USHORT id, BOOL fCheck);
BOOL WinEnableMenuItem(HWND hwndMenu, USHORT id, BOOL fEnable);
BOOL WinIsMenuItemChecked(HWND hwndMenu, USHORT id);
BOOL WinIsMenuItemEnabled(HWND hwndMenu, USHORT id);
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
BOOL WinDestroyAccelTable(HACCEL haccel);
HLIB WinLoadLibrary(HAB hab, PCSZ pszLibName);
BOOL WinDeleteLibrary(HAB hab, HLIB libhandle);

// Dialogs and message boxes
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg, PVOID pCreateParams);
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
MRESULT EXPENTRY WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle);

// ---------------------------------------------------------------------------
// The standard font dialog. It lists the faces GpiQueryFonts knows, the
// styles of the chosen face and a sample; the face chosen comes back in
// fAttrs.szFacename, with the style as PP_FONTNAMESIZE writes it
// ("DejaVu Sans Bold"). With FNTS_CUSTOM the template usDlgId of hMod is
// the dialog, using the control ids DID_NAME … DID_STRIKEOUT, DID_OK and
// DID_CANCEL; its hidden controls stay hidden.
#define FNTS_CENTER 0x00000001L
#define FNTS_CUSTOM 0x00000002L
#define FNTS_OWNERDRAWPREVIEW 0x00000004L
#define FNTS_HELPBUTTON 0x00000008L
#define FNTS_APPLYBUTTON 0x00000010L
#define FNTS_RESETBUTTON 0x00000020L
#define FNTS_MODELESS 0x00000040L
#define FNTS_INITFROMFATTRS 0x00000080L
#define FNTS_BITMAPONLY 0x00000100L
#define FNTS_VECTORONLY 0x00000200L
#define FNTS_FIXEDWIDTHONLY 0x00000400L
#define FNTS_PROPORTIONALONLY 0x00000800L
#define FNTS_NOSYNTHESIZEDFONTS 0x00001000L

// FONTDLG.lSRC
#define FNTS_SUCCESSFUL 0L
#define FNTS_ERR_INVALID_DIALOG 3L
#define FNTS_ERR_INVALID_PARM 5L
#define FNTS_ERR_DIALOG_LOAD_ERROR 12L

// FONTDLG.flType and flTypeMask
#define FTYPE_ITALIC 0x0001
#define FTYPE_ITALIC_DONT_CARE 0x0002
#define FTYPE_OBLIQUE 0x0004
#define FTYPE_OBLIQUE_DONT_CARE 0x0008
#define FTYPE_ROUNDED 0x0010
#define FTYPE_ROUNDED_DONT_CARE 0x0020

// FONTDLG.usWeight, as FONTMETRICS.usWeightClass
#define FWEIGHT_DONT_CARE 0
#define FWEIGHT_ULTRA_LIGHT 1
#define FWEIGHT_EXTRA_LIGHT 2
#define FWEIGHT_LIGHT 3
#define FWEIGHT_SEMI_LIGHT 4
#define FWEIGHT_NORMAL 5
#define FWEIGHT_SEMI_BOLD 6
#define FWEIGHT_BOLD 7
#define FWEIGHT_EXTRA_BOLD 8
#define FWEIGHT_ULTRA_BOLD 9

// Control ids of the font dialog
#define DID_NAME 301
#define DID_STYLE 302
#define DID_DISPLAY_FILTER 303
#define DID_PRINTER_FILTER 304
#define DID_SIZE 305
#define DID_SAMPLE 306
#define DID_OUTLINE 307
#define DID_UNDERSCORE 308
#define DID_STRIKEOUT 309

struct FONTDLG {
    ULONG cbSize;          // sizeof(FONTDLG)
    HPS hpsScreen;         // whose fonts are listed; NULLHANDLE: the dialog's own
    HPS hpsPrinter;        // not used: no printer fonts
    PSZ pszTitle;          // the dialog's title, or nullptr for the template's
    PSZ pszPreview;        // the sample's text, or nullptr for the template's
    PSZ pszPtSizeList;     // not used
    PFNWP pfnDlgProc;      // must be nullptr: no subclassing
    PSZ pszFamilyname;     // in: the face to start from; out: the family chosen
    FIXED fxPointSize;     // the sample's size; 0 shows it at 10 points
    ULONG fl;              // FNTS_CENTER, FNTS_CUSTOM, FNTS_INITFROMFATTRS
    ULONG flFlags;
    ULONG flType;          // in and out: FTYPE_ITALIC
    ULONG flTypeMask;
    ULONG flStyle;
    ULONG flStyleMask;
    LONG clrFore;
    LONG clrBack;
    ULONG ulUser;
    LONG lReturn;          // out: DID_OK or DID_CANCEL
    LONG lSRC;             // out: FNTS_SUCCESSFUL or FNTS_ERR_*
    LONG lEmHeight;        // out: of the chosen font, in pixels
    LONG lXHeight;
    LONG lExternalLeading;
    HMODULE hMod;          // of the custom template
    FATTRS fAttrs;         // out: the chosen font (in with FNTS_INITFROMFATTRS)
    SHORT sNominalPointSize;  // out: tenths of a point
    USHORT usWeight;       // in and out: FWEIGHT_*
    USHORT usWidth;
    SHORT x;               // where the dialog opens without FNTS_CENTER
    SHORT y;
    USHORT usDlgId;        // the custom template
    USHORT usFamilyBufLen; // room of pszFamilyname in bytes
    USHORT usReserved;
};
typedef FONTDLG* PFONTDLG;

// Runs the font dialog modally (FNTS_MODELESS is refused). Returns the
// dialog's window, destroyed by then, or NULLHANDLE when it could not be
// shown (lSRC tells why).
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntd);
