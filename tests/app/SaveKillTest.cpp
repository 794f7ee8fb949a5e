// A program killed in the middle of a save keeps the settings of the save
// before.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "app/ClockCollection.h"
#include "app/Horaveld.h"
#include "app/HoraveldWindow.h"
#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "platform/win/pmext.h"
#include "resources/Resources.h"
#include "tests/platform/prf/PrfFixture.h"

namespace {

using Contents = std::map<std::tuple<std::string, std::string>, std::string>;

std::vector<std::string> Names(const std::optional<std::string>& list)
{
    std::vector<std::string> names;
    if (!list) return names;
    for (const char* p = list->c_str(); *p; p += std::strlen(p) + 1) names.emplace_back(p);
    return names;
}

// Every application, key and value of the profile.
Contents ReadContents(const std::string& path)
{
    Contents contents;
    HINI hini = PrfOpenProfileReadOnly(NULLHANDLE, path.c_str());
    if (!hini) return contents;
    for (const std::string& app : Names(prftest::Get(hini, nullptr, nullptr)))
        for (const std::string& key : Names(prftest::Get(hini, app.c_str(), nullptr)))
            contents[{app, key}] = prftest::Get(hini, app.c_str(), key.c_str()).value_or("?");
    PrfCloseProfile(hini);
    return contents;
}

// The items in which two profiles differ, as "application/key".
std::vector<std::string> Differences(const Contents& a, const Contents& b)
{
    std::vector<std::string> keys;
    auto note = [&keys](const auto& item) { keys.push_back(std::get<0>(item.first) + "/" + std::get<1>(item.first)); };
    for (const auto& item : a)
        if (auto it = b.find(item.first); it == b.end() || it->second != item.second) note(item);
    for (const auto& item : b)
        if (!a.count(item.first)) note(item);
    return keys;
}

void WriteTwelveClocks(const std::string& path)
{
    HINI hini = PrfOpenProfile(NULLHANDLE, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    prftest::Put(hini, PRF_APP_CLOCKDATA, "Count", std::string("\x0C\x00", 2));
    for (USHORT i = 0; i < MAX_CLOCKS; ++i) {
        WTDPANELDATA d;
        const UniChar desc[] = {'C', 'l', 'o', 'c', 'k', 0};
        InitDefaultPanelData(&d, "UTC0", desc);
        BYTE ab[WTD_RECORD_SIZE];
        PackPanelData(&d, ab);
        CHAR szKey[16];
        ClockKey(PRF_KEY_PANEL, i, szKey, sizeof szKey);
        prftest::Put(hini, PRF_APP_CLOCKDATA, szKey, std::string(reinterpret_cast<char*>(ab), sizeof ab));
    }
    ASSERT_TRUE(PrfCloseProfile(hini));
}

std::function<void()> tellParent;

ULONG EXPENTRY AnswerOk(const MSGBOXINFO*)
{
    return MBID_OK;
}

PFNWP panelProc;

// A panel that, asked for its record, tells the parent and waits to be killed.
MRESULT EXPENTRY StallingPanel(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WTDM_QUERYRECORD) {
        tellParent();
        for (;;) ::pause();
    }
    return panelProc(hwnd, msg, mp1, mp2);
}

// The program in the child: starts from the profile, saves once, changes
// every clock and saves again, stalling in the middle of that save.
int RunProgramThatIsKilledWhileSaving(const std::string& path, const std::function<void()>& signal)
{
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    WinSetMessageBoxHook(AnswerOk);  // no one is there to answer
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID));
    WinRegisterClass(hab, WC_HORAVELD, HoraveldWindow, CS_SIZEREDRAW, sizeof(PVOID));
    static AppData app;
    InitAppData(&app, hab, hmq);
    HWND client = NULLHANDLE;
    HWND frame = CreateMainWindow(&client);
    if (!frame) return 10;
    WinSetWindowPtr(client, QWL_USER, &app);
    app.titleBar = WinWindowFromID(frame, FID_TITLEBAR);
    app.sysMenu = WinWindowFromID(frame, FID_SYSMENU);
    app.minMax = WinWindowFromID(frame, FID_MINMAX);
    SetSettingsProfileFile(path.c_str());
    OpenSettingsProfile(&app);
    if (!CreateClockPanels(frame, client) || app.count != MAX_CLOCKS) return 11;
    SaveSettings(client);
    // What the first save left, taken before the program goes on.
    std::filesystem::copy_file(path, path + ".first");
    signal();

    app.perColumn = 6;
    app.flags = PREF_TITLEBAR;
    for (USHORT i = 0; i < app.count; ++i) WinSendMsg(app.panels[i], WTDM_SETZONE, MPFROMP("CET-1CEST"), MPVOID);
    WinSetWindowPos(frame, HWND_TOP, 11, 22, 333, 222, SWP_MOVE | SWP_SIZE);
    tellParent = signal;
    panelProc = WinSubclassWindow(app.panels[7], StallingPanel);
    SaveSettings(client);
    return 12;
}

TEST(SaveKill, AKillInTheMiddleOfASaveLeavesThePreviousProfile)
{
    prftest::ScratchDir dir;
    const std::string path = dir.File("horaveld.ini");
    WriteTwelveClocks(path);
    prftest::ChildProcess child([&](auto signal) { return RunProgramThatIsKilledWhileSaving(path, signal); });
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(child.WaitForSignal()) << "the first save did not end";
    ASSERT_TRUE(child.WaitForSignal()) << "the second save did not reach the clocks";
    child.Kill();
    const Contents saved = ReadContents(path + ".first");
    ASSERT_EQ(saved.count({PRF_APP_POSITION, "Left"}), 1u) << "the first save wrote nothing";
    EXPECT_EQ(Differences(ReadContents(path), saved), std::vector<std::string>{});
}

}  // namespace
