#include "app/Snapshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/ClockCollection.h"
#include "app/MessageHelpers.h"
#include "app/CommandLine.h"
#include "app/OffscreenWindow.h"
#include "app/SettingsProfile.h"
#include "app/WindowPlacement.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"

namespace {

bool RenderFrame(const OffscreenWindow& w, ULONG ulTime, LONG cx, LONG cy, const char* pszFile)
{
    cx = std::clamp<LONG>(cx, 1, SNAPSHOT_MAX_SIDE);
    cy = std::clamp<LONG>(cy, 1, SNAPSHOT_MAX_SIDE);
    WinSetWindowPos(w.hwndFrame, HWND_TOP, 0, 0, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    TickClocks(w.pApp, ulTime);
    WinUpdateWindow(w.hwndFrame);
    return WinSaveWindowImage(w.hwndFrame, pszFile);
}

// The picture must never take the place of the settings it shows.
bool IsSettingsFile(const char* pszFile)
{
    CHAR szRead[CCH_PROFILEPATH], szWrite[CCH_PROFILEPATH];
    return (QuerySettingsProfileSource(FALSE, szRead, sizeof szRead) && WinIsSameFile(pszFile, szRead)) ||
           (QuerySettingsProfileFile(FALSE, szWrite, sizeof szWrite) && WinIsSameFile(pszFile, szWrite));
}

}  // namespace

int SnapshotClocks(const char* pszFile, std::optional<int64_t> at, int cx, int cy)
{
    if (IsSettingsFile(pszFile)) {
        std::fprintf(
            stderr, "horaveld: %s\n",
            LoadedText(IDS_SNAPSHOT_IS_PROFILE, "%s is the settings file; the picture goes to another file", pszFile)
                .c_str());
        return 1;
    }
    OffscreenWindow w;
    if (!OpenOffscreenWindow(&w)) return 1;
    // The size asked for, else the saved one, else the size of a first start.
    LONG cxFrame = DEFAULT_WINDOW_CX, cyFrame = DEFAULT_WINDOW_CY;
    if (w.swpSaved.cx > 0 && w.swpSaved.cy > 0) {
        cxFrame = w.swpSaved.cx;
        cyFrame = w.swpSaved.cy;
    }
    if (cx > 0 && cy > 0) {
        cxFrame = cx;
        cyFrame = cy;
    }
    int rc = 0;
    errno = 0;
    if (!RenderFrame(w, static_cast<ULONG>(at ? *at : WinQueryClockTime() / 1000), cxFrame, cyFrame, pszFile)) {
        int error = errno;
        if (error)
            std::fprintf(stderr, "horaveld: %s\n",
                         LoadedText(IDS_SNAPSHOT_UNWRITTEN_BECAUSE, "cannot write the picture to %1$s: %2$s", pszFile,
                                    std::strerror(error))
                             .c_str());
        else
            std::fprintf(stderr, "horaveld: %s\n",
                         LoadedText(IDS_SNAPSHOT_UNWRITTEN, "cannot write the picture to %s", pszFile).c_str());
        rc = 1;
    }
    CloseOffscreenWindow(&w);
    return rc;
}
