// Keeping the clocks at hand: the three pop-up items, their preferences
// across a restart, the frame's hints and the tray icon.
#include "ProfileFixture.h"

#include <QWidget>

#include "app/AtHand.h"
#include "app/TickTimer.h"
#include "platform/win/WinInternal.h"

namespace {

ULONG offered = 0;
ULONG Offered(ULONG) { return offered; }

long long tickMs = 0;
long long TickAt() { return tickMs; }

constexpr ULONG kEverything = FHF_ONTOP | FHF_ALLDESKTOPS | DTF_TRAY;
constexpr ULONG kNoon = 1766577600;  // 2025-12-24 12:00:00 UTC

class AtHandTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        offered = kEverything;
        WinSetDesktopFeaturesHook(Offered);
    }

    void TearDown() override
    {
        if (app.trayIcon) WinDestroyWindow(app.trayIcon);
        app.trayIcon = NULLHANDLE;
        WinSetDesktopFeaturesHook(nullptr);
        SetTickClock(nullptr);
        ProfileFixture::TearDown();
    }

    void Command(USHORT id) { WinSendMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)); }
    void RightClick(LONG x, LONG y) { WinSendMsg(client, WM_CONTEXTMENU, MPFROM2SHORT(x, y), MPFROM2SHORT(TRUE, 0)); }
    void TrayNotice(USHORT notice, SHORT x = 0, SHORT y = 0)
    {
        WinSendMsg(client, WM_CONTROL, MPFROM2SHORT(ID_TRAYICON, notice), MPFROM2SHORT(x, y));
    }

    // Two clocks with their own formats, so the times do not hang on the
    // machine's national settings.
    void StartTwoClocks()
    {
        Put({{"Count", Number(2, 2)},
             {Key(PRF_KEY_PANEL, 0), Bytes(Record(0, "UTC0", u"London"))},
             {Key(PRF_KEY_PANEL, 1), Bytes(Record(1, "JST-9", u"Tokyo"))}});
        ASSERT_TRUE(StartClocks());
        app.columns = 1;
    }

    std::string TrayText() const
    {
        CHAR sz[512] = "";
        WinQueryWindowText(app.trayIcon, sizeof sz, sz);
        return sz;
    }

    void Save() { SaveSettings(client); }
};

TEST_F(AtHandTest, PreferencesSurviveARestart)
{
    struct Row {
        const char* name;
        USHORT atHand;
    } rows[] = {
        {"none", 0},
        {"on top", ATHAND_ONTOP},
        {"all desktops", ATHAND_ALLDESKTOPS},
        {"tray", ATHAND_TRAY},
        {"all three", ATHAND_ONTOP | ATHAND_ALLDESKTOPS | ATHAND_TRAY},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(StartClocks());
        app.columns = 1;
        app.atHand = r.atHand;
        Save();
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_ALWAYSONTOP), Number(r.atHand & ATHAND_ONTOP ? 1 : 0, 1)) << r.name;
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_TRAYICON), Number(r.atHand & ATHAND_TRAY ? 1 : 0, 1)) << r.name;
        Restart();
        EXPECT_EQ(app.atHand, r.atHand) << r.name;
        ForgetClocks();
    }
}

TEST_F(AtHandTest, TheOldItemsKeepTheirSizesAndValues)
{
    ASSERT_TRUE(StartClocks());
    app.columns = 1;
    app.flags = PREF_TITLEBAR;
    app.descWidth = 40;
    app.compactThreshold = 60;
    app.perColumn = 3;
    app.atHand = ATHAND_ONTOP | ATHAND_ALLDESKTOPS | ATHAND_TRAY;
    Save();
    // What the reading of the last version takes, item by item.
    struct Row {
        const char* key;
        int cb;
        ULONG value;
    } rows[] = {{"Flags", 2, PREF_TITLEBAR}, {"DescWidth", 1, 40}, {"CompactThreshold", 2, 60}, {"PerColumn", 2, 3}};
    for (const Row& r : rows) EXPECT_EQ(Get(PRF_APP_PREFERENCES, r.key), Number(r.value, r.cb)) << r.key;
    EXPECT_EQ(Get(PRF_APP_CLOCKDATA, "Count"), Number(2, 2));
    Restart();
    EXPECT_EQ(app.flags, PREF_TITLEBAR);
    EXPECT_EQ(app.descWidth, 40);
    EXPECT_EQ(app.compactThreshold, 60);
    EXPECT_EQ(app.perColumn, 3);
    EXPECT_EQ(app.count, 2);
}

TEST_F(AtHandTest, AProfileOfTheLastVersionOrADamagedItemLeavesThemOff)
{
    struct Row {
        const char* name;
        std::string value;  // "" writes nothing
    } rows[] = {
        {"written by the last version", ""},
        {"two bytes", Number(1, 2)},
        {"neither 0 nor 1", Number(2, 1)},
    };
    for (const Row& r : rows) {
        ForgetClocks();
        if (!r.value.empty())
            Put({{PRF_KEY_ALWAYSONTOP, r.value}, {PRF_KEY_ALLDESKTOPS, r.value}, {PRF_KEY_TRAYICON, r.value}},
                PRF_APP_PREFERENCES);
        Put({{"Count", Number(0, 2)}});
        ASSERT_TRUE(StartClocks()) << r.name;
        EXPECT_EQ(app.atHand, 0) << r.name;
    }
}

TEST_F(AtHandTest, TheItemsAreCheckedAndDisabledAsTheDesktopAnswers)
{
    AddPanels(1);
    struct Row {
        const char* name;
        ULONG offered;
        USHORT atHand;
    } rows[] = {
        {"everything offered, nothing on", kEverything, 0},
        {"everything offered and on", kEverything, ATHAND_ONTOP | ATHAND_ALLDESKTOPS | ATHAND_TRAY},
        {"a desktop without a window manager or tray", 0, ATHAND_ONTOP},
        {"on top only, as some compositors", FHF_ONTOP, ATHAND_ALLDESKTOPS},
        {"a tray only", DTF_TRAY, ATHAND_TRAY},
    };
    struct Item {
        USHORT id, bit;
        ULONG feature;
    } items[] = {{IDM_ALWAYSONTOP, ATHAND_ONTOP, FHF_ONTOP},
                 {IDM_ALLDESKTOPS, ATHAND_ALLDESKTOPS, FHF_ALLDESKTOPS},
                 {IDM_TRAYICON, ATHAND_TRAY, DTF_TRAY}};
    for (const Row& r : rows) {
        offered = r.offered;
        app.atHand = r.atHand;
        RightClick(10, 10);  // asks the desktop as the menu opens
        for (const Item& it : items) {
            EXPECT_EQ(WinIsMenuItemChecked(app.popupMenu, it.id), (r.atHand & it.bit) != 0) << r.name << " " << it.id;
            EXPECT_EQ(WinIsMenuItemEnabled(app.popupMenu, it.id), (r.offered & it.feature) != 0)
                << r.name << " " << it.id;
        }
    }
}

TEST_F(AtHandTest, TheCommandsTurnTheHintsAndAreSaved)
{
    StartTwoClocks();
    struct Row {
        const char* name;
        USHORT id;
        USHORT atHand;
        ULONG hints;
    } rows[] = {
        {"on top", IDM_ALWAYSONTOP, ATHAND_ONTOP, FHF_ONTOP},
        {"all desktops too", IDM_ALLDESKTOPS, ATHAND_ONTOP | ATHAND_ALLDESKTOPS, FHF_ONTOP | FHF_ALLDESKTOPS},
        {"on top off", IDM_ALWAYSONTOP, ATHAND_ALLDESKTOPS, FHF_ALLDESKTOPS},
        {"all desktops off", IDM_ALLDESKTOPS, 0, 0},
    };
    for (const Row& r : rows) {
        Command(r.id);
        EXPECT_EQ(app.atHand, r.atHand) << r.name;
        EXPECT_EQ(WinQueryFrameHints(frame), r.hints) << r.name;
        EXPECT_EQ(WinIsMenuItemChecked(app.popupMenu, r.id), (r.atHand & (r.id == IDM_ALWAYSONTOP ? ATHAND_ONTOP
                                                                                                   : ATHAND_ALLDESKTOPS)) != 0)
            << r.name;
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_ALWAYSONTOP), Number(r.atHand & ATHAND_ONTOP ? 1 : 0, 1))
            << r.name << ": saved at once";
        EXPECT_EQ(Get(PRF_APP_PREFERENCES, PRF_KEY_ALLDESKTOPS), Number(r.atHand & ATHAND_ALLDESKTOPS ? 1 : 0, 1))
            << r.name;
    }
}

TEST_F(AtHandTest, TheStartAppliesThemAndTheTitleBarKeepsThem)
{
    Put({{PRF_KEY_ALWAYSONTOP, Number(1, 1)}, {PRF_KEY_ALLDESKTOPS, Number(1, 1)}}, PRF_APP_PREFERENCES);
    Put({{"Count", Number(0, 2)}});
    OpenSettingsProfile(&app);
    ASSERT_EQ(CreateClockPanels(frame, client), 1u);
    EXPECT_EQ(WinQueryFrameHints(frame), ULONG(FHF_ONTOP | FHF_ALLDESKTOPS));
    EXPECT_TRUE(WinIsMenuItemChecked(app.popupMenu, IDM_ALWAYSONTOP));
    EXPECT_EQ(app.trayIcon, NULLHANDLE) << "the tray icon is off by default";
    for (BOOL fShow : {TRUE, FALSE}) {
        SetTitleBarVisible(&app, frame, fShow);
        EXPECT_EQ(WinQueryFrameHints(frame), ULONG(FHF_ONTOP | FHF_ALLDESKTOPS)) << "title bar " << fShow;
        EXPECT_TRUE(pmwin::widgetOf(frame)->windowFlags() & Qt::WindowStaysOnTopHint) << "title bar " << fShow;
    }
    WinStopTimer(hab, client, TIMER_TICK);
}

TEST_F(AtHandTest, TheTrayTooltipTellsTheTimesThePanelsShow)
{
    StartTwoClocks();
    tickMs = 1000LL * kNoon;
    SetTickClock(TickAt);
    Command(IDM_TRAYICON);
    ASSERT_TRUE(app.trayIcon);
    TimerTick(client);
    EXPECT_EQ(TrayText(), "London  12.00.00\nTokyo  21.00.00");
    tickMs += 61 * 1000;
    TimerTick(client);
    EXPECT_EQ(TrayText(), "London  12.01.01\nTokyo  21.01.01") << "kept current with the clocks";
}

TEST_F(AtHandTest, ATrayClickHidesAndShowsTheWindow)
{
    StartTwoClocks();
    Command(IDM_TRAYICON);
    ASSERT_TRUE(app.trayIcon);
    ASSERT_TRUE(WinIsWindowVisible(frame));
    TrayNotice(TN_CLICKED);
    EXPECT_FALSE(WinIsWindowVisible(frame));
    TrayNotice(TN_CLICKED);
    EXPECT_TRUE(WinIsWindowVisible(frame));
    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    TrayNotice(TN_CLICKED);
    SWP swp;
    WinQueryWindowPos(frame, &swp);
    EXPECT_TRUE(WinIsWindowVisible(frame));
    EXPECT_FALSE(swp.fl & SWP_MINIMIZE) << "a minimised window comes back";
}

TEST_F(AtHandTest, TurningTheTrayOffShowsAWindowItHid)
{
    StartTwoClocks();
    Command(IDM_TRAYICON);
    TrayNotice(TN_CLICKED);
    ASSERT_FALSE(WinIsWindowVisible(frame));
    Command(IDM_TRAYICON);
    EXPECT_EQ(app.trayIcon, NULLHANDLE);
    EXPECT_TRUE(WinIsWindowVisible(frame)) << "nothing else could bring it back";
}

TEST_F(AtHandTest, TurningTheTrayOnAndOffKeepsNoPointer)
{
    StartTwoClocks();
    WINLAYERCOUNTS before;
    WinQueryLayerCounts(&before);
    for (int i = 0; i < 5; ++i) {
        Command(IDM_TRAYICON);
        ASSERT_NE(app.trayIcon, NULLHANDLE);
        Command(IDM_TRAYICON);
    }
    WINLAYERCOUNTS after;
    WinQueryLayerCounts(&after);
    EXPECT_EQ(after.cPointers, before.cPointers);
    EXPECT_EQ(after.cWindows, before.cWindows);
}

TEST_F(AtHandTest, TheTrayMenuIsThePopupMenuOverNoClock)
{
    StartTwoClocks();
    Command(IDM_TRAYICON);
    LayoutPanels(client);
    RightClick(10, 10);
    ASSERT_EQ(app.selected, 0);
    menus.clear();
    TrayNotice(TN_CONTEXTMENU, 640, 790);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].menu, app.popupMenu);
    EXPECT_EQ(menus[0].owner, client);
    EXPECT_EQ(menus[0].x, 640);
    EXPECT_EQ(menus[0].y, 790);
    EXPECT_EQ(app.selected, NO_CLOCK) << "Delete clock must not take the clock last right-clicked";
    Command(IDM_DELETECLOCK);
    EXPECT_EQ(app.count, 2);
    EXPECT_TRUE(boxes.empty());
}

// While a dialog or a box waits for its user, the tray's menu, which the
// window's being disabled does not reach, offers nothing that opens
// another, and such commands do nothing; afterwards all is offered again.
TEST_F(AtHandTest, WhileADialogIsOpenTheTrayMenuOpensNoOther)
{
    StartTwoClocks();
    Command(IDM_TRAYICON);
    static HWND hwndClient, hwndMenu;
    static int dialogsOpened;
    static std::vector<std::string> greyed;
    hwndClient = client;
    hwndMenu = app.popupMenu;
    // What the tray's menu offers now, and whether the commands did anything.
    static auto lookAtTheTrayMenu = [] {
        menus.clear();
        WinSendMsg(hwndClient, WM_CONTROL, MPFROM2SHORT(ID_TRAYICON, TN_CONTEXTMENU), MPFROM2SHORT(640, 790));
        greyed.clear();
        for (USHORT id : {IDM_PROGRAMSETTINGS, IDM_CLOCKPROPERTIES, IDM_ADDCLOCK, IDM_DELETECLOCK, IDM_PRODUCTINFO,
                          IDM_COPYTIMES, IDM_EXIT})
            if (!WinIsMenuItemEnabled(hwndMenu, id)) greyed.push_back(std::to_string(id));
        const int before = dialogsOpened;
        for (USHORT id : {IDM_PROGRAMSETTINGS, IDM_ADDCLOCK, IDM_PRODUCTINFO})
            WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
        EXPECT_EQ(dialogsOpened, before) << "no dialog inside the dialog";
    };
    WinSetModalDialogHook(
        [](HWND dlg, PVOID) {
            ++dialogsOpened;
            if (dialogsOpened == 1) lookAtTheTrayMenu();
            WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
        },
        nullptr);
    const std::vector<std::string> dialogItems = {std::to_string(IDM_PROGRAMSETTINGS),
                                                  std::to_string(IDM_CLOCKPROPERTIES), std::to_string(IDM_ADDCLOCK),
                                                  std::to_string(IDM_DELETECLOCK), std::to_string(IDM_PRODUCTINFO)};
    for (USHORT id : {IDM_PROGRAMSETTINGS, IDM_ADDCLOCK, IDM_PRODUCTINFO}) {
        dialogsOpened = 0;
        Command(id);
        EXPECT_EQ(dialogsOpened, 1) << id;
        EXPECT_EQ(menus.size(), 1u) << id << ": the menu still opens, for what it can do";
        EXPECT_EQ(greyed, dialogItems) << id;
        EXPECT_EQ(app.count, 2) << id;
    }

    // The question before a clock is deleted is such a box; the clock it
    // asks about is the one deleted, whatever the tray's menu selected.
    LayoutPanels(client);
    RightClick(10, 10);
    ASSERT_EQ(app.selected, 0);
    const HWND second = app.panels[1];
    dialogsOpened = 0;
    const PFNMSGBOXHOOK answer = WinSetMessageBoxHook([](const MSGBOXINFO*) -> ULONG {
        lookAtTheTrayMenu();
        return MBID_YES;
    });
    Command(IDM_DELETECLOCK);
    WinSetMessageBoxHook(answer);
    WinSetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(greyed, dialogItems) << "delete confirmation";
    ASSERT_EQ(app.count, 1);
    EXPECT_EQ(app.panels[0], second);

    TrayNotice(TN_CONTEXTMENU, 640, 790);
    for (USHORT id : {IDM_PROGRAMSETTINGS, IDM_ADDCLOCK, IDM_DELETECLOCK, IDM_PRODUCTINFO})
        EXPECT_TRUE(WinIsMenuItemEnabled(app.popupMenu, id)) << id << " once the dialogs are closed";
}

}  // namespace
