// The run's PM session, its profile of items and the clock panels the
// targets make.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Never destroyed, as the session may end after the statics are gone.
std::vector<HWND>& KeptWindows()
{
    static auto* windows = new std::vector<HWND>;
    return *windows;
}

FuzzSession theSession{};

// libFuzzer ends a run with exit(), which would destroy the window layer's
// statics while windows stand; a run that did not end its session leaves
// without them. Only a finished run gets here: findings end with _Exit.
void LeaveWithoutTeardown()
{
    if (!theSession.hab) return;
    std::fflush(nullptr);
    std::_Exit(0);
}

MRESULT EXPENTRY FuzzOwnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

HWND TheFuzzOwner()
{
    static const HWND owner = [] {
        const HAB hab = TheFuzzSession().hab;
        WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
        WinRegisterClass(hab, "FuzzOwner", FuzzOwnerProc, 0, 0);
        HWND h = WinCreateWindow(HWND_DESKTOP, "FuzzOwner", "", 0, 0, 0, 400, 300, NULLHANDLE, HWND_TOP, 1, nullptr,
                                 nullptr);
        FUZZ_CHECK(h);
        KeepFuzzWindow(h);
        return h;
    }();
    return owner;
}

// The first second the clocks can show, today's kind of instant, the turn
// of a year, and the last second.
const ULONG kTicks[] = {1, 1719835200, 1735689599, 1735689600, 2147483647, 4294967295UL};

size_t UniLength(const UniChar* puni, size_t cMax)
{
    size_t n = 0;
    while (n < cMax && puni[n]) ++n;
    return n;
}

void CheckTexts(HWND hwndPanel)
{
    PANELTEXTS t;
    FUZZ_CHECK(QueryPanelTexts(hwndPanel, &t));
    for (PCSZ psz : {t.pszDesc, t.pszTime, t.pszDate, t.pszSunrise, t.pszSunset}) FUZZ_CHECK(psz);
    FUZZ_CHECK(std::strlen(t.pszDesc) < 128 && std::strlen(t.pszTime) < 64 && std::strlen(t.pszDate) < 128);
    FUZZ_CHECK(std::strlen(t.pszSunrise) < 64 && std::strlen(t.pszSunset) < 64);
    FUZZ_CHECK(UniLength(t.puniDesc, 128) < 128 && UniLength(t.puniTime, 64) < 64);
    FUZZ_CHECK(UniLength(t.puniDate, 128) < 128);
    FUZZ_CHECK(UniLength(t.puniSunrise, 64) < 64 && UniLength(t.puniSunset, 64) < 64);
}

}  // namespace

const FuzzSession& TheFuzzSession()
{
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        theSession.hab = WinInitialize(0);
        if (!theSession.hab) {
            std::fprintf(stderr, "horaveld fuzz: no PM session\n");
            std::abort();
        }
        theSession.hmq = WinCreateMsgQueue(theSession.hab, 0);
        std::atexit(LeaveWithoutTeardown);
        return true;
    }();
    (void)started;
    return theSession;
}

void KeepFuzzWindow(HWND hwnd)
{
    KeptWindows().push_back(hwnd);
}

extern "C" void HoraveldFuzzEnd()
{
    for (HWND hwnd : KeptWindows()) WinDestroyWindow(hwnd);
    KeptWindows().clear();
    if (theSession.hmq) WinDestroyMsgQueue(theSession.hmq);
    if (theSession.hab) WinTerminate(theSession.hab);
    theSession = FuzzSession{};
}

void DrainFuzzQueue()
{
    QMSG q;
    while (WinPeekMsg(TheFuzzSession().hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
        if (q.msg != WM_QUIT) WinDispatchMsg(TheFuzzSession().hab, &q);
}

HINI TheFuzzItemProfile()
{
    static const HINI hini = [] {
        const std::string path = FuzzScratchFile("items.ini");
        FuzzRemoveProfile(path);
        HINI h = PrfOpenProfile(TheFuzzSession().hab, path.c_str());
        FUZZ_CHECK(h);
        return h;
    }();
    return hini;
}

HINI WriteFuzzClockItem(PCSZ pszPrefix, const uint8_t* data, size_t size)
{
    TheFuzzSession();
    const HINI hini = TheFuzzItemProfile();
    CHAR szKey[16];
    ClockKey(pszPrefix, 0, szKey, sizeof szKey);
    FUZZ_CHECK(PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, szKey, data, static_cast<ULONG>(size)));
    return hini;
}

HWND CreateFuzzPanel(const WTDPANELDATA* pData)
{
    HWND owner = TheFuzzOwner();
    return WinCreateWindow(owner, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 10, 20, 200, 100, owner, HWND_TOP, 5000,
                           const_cast<WTDPANELDATA*>(pData), nullptr);
}

void ExerciseFuzzPanel(HWND hwndPanel)
{
    for (ULONG t : kTicks) {
        WinSendMsg(hwndPanel, WTDM_TICK, MPFROMLONG(t), MPVOID);
        CheckTexts(hwndPanel);
        WinSendMsg(hwndPanel, WTDM_QUERYNEXTCHANGE, MPFROMLONG(t), MPVOID);
    }
    WTDPANELDATA data;
    std::memset(&data, 0, sizeof data);
    data.cb = WTD_RECORD_SIZE;
    if (LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&data), MPVOID))) {
        BYTE ab[WTD_RECORD_SIZE];
        PackPanelData(&data, ab);
    }
    static const std::string image = FuzzScratchFile("panel.png");
    WinSaveWindowImage(hwndPanel, image.c_str());
    DrainFuzzQueue();
}
