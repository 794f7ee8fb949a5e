// What the frame class hangs on each frame window, shared by the frame and
// its accelerators. Private to platform/win.
#pragma once

#include <QPointer>
#include <QShortcut>

#include <vector>

#include "platform/win/WinCore.h"

namespace pmwin {

struct FrameData : WindowExtension {
    ULONG flCreateFlags = 0;
    HPOINTER icon = NULLHANDLE;
    HPOINTER ownIcon = NULLHANDLE;  // loaded for FCF_ICON: the frame's to free, as PM's frame does
    HACCEL accel = NULLHANDLE;
    ULONG flHints = 0;              // FHF_*, from WinSetFrameHints
    QPointer<QObject> hintKeeper;  // gives the desktop the hints again at each show
    std::vector<QPointer<QShortcut>> shortcuts;  // the accelerators, made by installShortcuts
    QPointer<QObject> redecorating;  // while set, the desktop frames the window anew
    LONG xPlaced = 0, yPlaced = 0;   // where the program last put the frame
    ~FrameData() override
    {
        for (auto& s : shortcuts) delete s.data();
        if (ownIcon) WinDestroyPointer(ownIcon);
    }
};

// The frame data of a frame window, or nullptr for other windows.
FrameData* frameData(Window* w);

// The Qt window flags that carry the frame's hints (FHF_ONTOP).
Qt::WindowFlags hintWindowFlags(const FrameData* fd);

}  // namespace pmwin
