// The product information box (dialog 900).
#pragma once

#include "platform/os2.h"

MRESULT EXPENTRY ProductInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
