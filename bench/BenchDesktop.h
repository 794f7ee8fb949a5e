// A PM session off screen with one visible frame for a benchmark's windows.
#pragma once

#include <cstdlib>

#include "platform/win/pmwin.h"

struct BenchDesktop {
    HAB hab;
    HMQ hmq;
    HWND parent;
    BenchDesktop(LONG cx, LONG cy)
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        parent = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, cx, cy, NULLHANDLE, HWND_TOP, 1, nullptr,
                                 nullptr);
    }
    ~BenchDesktop()
    {
        WinDestroyWindow(parent);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }
    BenchDesktop(const BenchDesktop&) = delete;
    BenchDesktop& operator=(const BenchDesktop&) = delete;
};
