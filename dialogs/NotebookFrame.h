// The notebook frame both notebooks share: dialog template 100 holding
// notebook 101, its button row OK, Cancel and Help, the tab size, page
// insertion, and what the frame and the pages do with OK and Cancel.
#pragma once

#include "platform/os2.h"

// The notebook of a frame loaded from template 100.
HWND QueryNotebook(HWND hwndFrame);

// Gives the frame's notebook its button row (OK default, Cancel, Help) with
// the labels of the string table and its major tabs their size; FALSE when
// the notebook refuses.
BOOL SetUpNotebookFrame(HWND hwndFrame);

// Loads page template idPage (procedure pfnPage, creation data pCreate) into
// the frame's notebook, inserted with usOrder (BKA_NEXT, BKA_LAST) after no
// reference page, with the tab text of string idTab (pszTab when it cannot be
// loaded). The page id, or 0 when a step fails.
ULONG InsertNotebookPage(HWND hwndFrame, ULONG idPage, PFNWP pfnPage, PVOID pCreate, USHORT usOrder, ULONG idTab,
                         PCSZ pszTab);

// The window of a page of the frame's notebook; NULLHANDLE when it has none.
HWND QueryNotebookPageWindow(HWND hwndFrame, ULONG ulPageId);

// The end of WM_INITDLG of a notebook frame whose pages were set up
// (fPopulated) or not: centres the frame, or shows "Error populating
// notebook." and keeps it open. The frame's icon is set here too.
MRESULT FinishNotebookFrameInit(HWND hwndFrame, BOOL fPopulated);

// WM_DESTROY of a notebook frame: frees the icon that FinishNotebookFrameInit
// loaded, then default dialog processing.
MRESULT DestroyNotebookFrame(HWND hwndFrame, MPARAM mp1, MPARAM mp2);

// WM_COMMAND of a page: Enter and Escape inside the page give DID_OK and
// DID_CANCEL, which go on to the notebook's frame as its OK and Cancel; the
// page itself is never dismissed.
MRESULT NotebookPageCommand(HWND hwndPage, MPARAM mp1, MPARAM mp2);
