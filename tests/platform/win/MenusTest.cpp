// Menus from templates: contents, pop-up without blocking, commands, help
// items and the end of the menu.
#include "CoreFixture.h"

#include <QAction>
#include <QMenu>

#include "platform/win/WinMenu.h"

namespace {

constexpr ULONG ID_MENU = 10;

const RESMENUITEM helpItems[] = {
    {91, "~General help\tF1", MIS_TEXT | MIS_HELP, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {99, "Product information", MIS_TEXT, 0, nullptr, 0},
};
const RESMENUITEM menuItems[] = {
    {11, "~Settings...", MIS_TEXT, 0, nullptr, 0},
    {0, nullptr, MIS_SEPARATOR, 0, nullptr, 0},
    {12, "Fish & ~Chips", MIS_TEXT, MIA_DISABLED, nullptr, 0},
    {90, "~Help", MIS_TEXT | MIS_SUBMENU, 0, helpItems, 3},
    {19, "E~xit\tF3", MIS_TEXT, 0, nullptr, 0},
};
const RESMENU menus[] = {{ID_MENU, menuItems, 5}};

struct Opened {
    HWND menu, owner;
    LONG x, y;
};
std::vector<Opened> opened;
BOOL suppress = TRUE;

BOOL RecordOpening(HWND menu, HWND owner, LONG x, LONG y)
{
    opened.push_back({menu, owner, x, y});
    return suppress;
}

class Menus : public CoreTest {
protected:
    RESMODULE module = {};
    HWND owner = NULLHANDLE, menu = NULLHANDLE;

    void SetUp() override
    {
        CoreTest::SetUp();
        module.menus = menus;
        module.cMenus = 1;
        WinBindModuleResources(NULLHANDLE, &module);
        opened.clear();
        suppress = TRUE;
        WinSetPopupMenuHook(RecordOpening);
        owner = MakeWindow(HWND_DESKTOP, 100, 100, 200, 100);
        menu = WinLoadMenu(HWND_DESKTOP, NULLHANDLE, ID_MENU);
        ASSERT_TRUE(menu);
        received.clear();
    }

    void TearDown() override
    {
        WinSetPopupMenuHook(nullptr);
        WinBindModuleResources(NULLHANDLE, nullptr);
        CoreTest::TearDown();
    }

    QAction* ActionOf(HWND hwndMenu, int position) { return pmwin::menuOf(hwndMenu)->actions().at(position); }
};

TEST_F(Menus, LoadWithTheirItemsInOrder)
{
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 5);
    struct Row {
        SHORT position, id;
        const char* text;    // as the template has it
        const char* qtText;  // as the desktop shows it
    } rows[] = {
        {0, 11, "~Settings...", "&Settings..."},
        {2, 12, "Fish & ~Chips", "Fish && &Chips"},
        {3, 90, "~Help", "&Help"},
        {4, 19, "E~xit\tF3", "E&xit\tF3"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(r.position), MPVOID)), r.id);
        CHAR text[64] = "";
        WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(r.id, sizeof text), MPFROMP(text));
        EXPECT_STREQ(text, r.text);
        EXPECT_EQ(ActionOf(menu, r.position)->text(), QString::fromUtf8(r.qtText));
    }
    EXPECT_TRUE(ActionOf(menu, 1)->isSeparator());
    EXPECT_FALSE(ActionOf(menu, 2)->isEnabled()) << "MIA_DISABLED";
    EXPECT_EQ(SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), MPVOID))), MIT_ERROR);

    CHAR shortText[4];
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(11, sizeof shortText), MPFROMP(shortText))),
              3);
    EXPECT_STREQ(shortText, "~Se");

    MENUITEM mi{};
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(90, FALSE), MPFROMP(&mi))));
    EXPECT_EQ(mi.iPosition, 3);
    EXPECT_TRUE(mi.afStyle & MIS_SUBMENU);
    ASSERT_TRUE(mi.hwndSubMenu);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 3);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(2), MPVOID)), 99);
    EXPECT_EQ(ActionOf(menu, 3)->menu(), pmwin::menuOf(mi.hwndSubMenu)) << "a cascading menu";
    EXPECT_FALSE(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(99, FALSE), MPFROMP(&mi))));
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(99, TRUE), MPFROMP(&mi))))
        << "found in the submenu when asked to look there";
    EXPECT_EQ(mi.iPosition, 2);
    EXPECT_EQ(WinLoadMenu(HWND_DESKTOP, NULLHANDLE, 11), NULLHANDLE);
}

TEST_F(Menus, ItemAttributesCheckAndDisableAlsoInSubmenus)
{
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(90, FALSE), MPFROMP(&mi));
    struct Row {
        const char* name;
        USHORT id;
        QAction* action;
    } rows[] = {
        {"an item of the menu", 11, ActionOf(menu, 0)},
        {"an item of the submenu", 99, ActionOf(mi.hwndSubMenu, 2)},
    };
    for (const Row& r : rows) {
        EXPECT_FALSE(WinIsMenuItemChecked(menu, r.id)) << r.name;
        ASSERT_TRUE(WinCheckMenuItem(menu, r.id, TRUE)) << r.name;
        EXPECT_TRUE(WinIsMenuItemChecked(menu, r.id)) << r.name;
        EXPECT_TRUE(r.action->isCheckable() && r.action->isChecked()) << r.name;
        ASSERT_TRUE(WinEnableMenuItem(menu, r.id, FALSE)) << r.name;
        EXPECT_FALSE(WinIsMenuItemEnabled(menu, r.id)) << r.name;
        EXPECT_FALSE(r.action->isEnabled()) << r.name;
        EXPECT_TRUE(WinIsMenuItemChecked(menu, r.id)) << r.name << ": one attribute leaves the other";
        WinCheckMenuItem(menu, r.id, FALSE);
        WinEnableMenuItem(menu, r.id, TRUE);
        EXPECT_FALSE(r.action->isChecked()) << r.name;
        EXPECT_TRUE(r.action->isEnabled()) << r.name;
    }
    EXPECT_FALSE(WinIsMenuItemEnabled(menu, 12)) << "MIA_DISABLED of the template";
    EXPECT_FALSE(WinCheckMenuItem(menu, 77, TRUE)) << "no such item";
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(99, FALSE),
                                       MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))))
        << "not in the menu itself";
}

TEST_F(Menus, ChoosingACheckedItemLeavesItsMarkToTheOwner)
{
    WinCheckMenuItem(menu, 11, TRUE);
    WinPopupMenu(HWND_DESKTOP, owner, menu, 5, 5, 0, PU_KEYBOARD);
    ActionOf(menu, 0)->trigger();
    Drain();
    ASSERT_EQ(Of(owner, WM_COMMAND).size(), 1u);
    EXPECT_TRUE(ActionOf(menu, 0)->isChecked()) << "the mark turns only with MM_SETITEMATTR";
    EXPECT_TRUE(WinIsMenuItemChecked(menu, 11));
}

TEST_F(Menus, PopupTellsTheHookWhereInDesktopCoordinates)
{
    ASSERT_TRUE(WinPopupMenu(owner, owner, menu, 10, 20, 0, PU_HCONSTRAIN | PU_VCONSTRAIN | PU_KEYBOARD));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, menu);
    EXPECT_EQ(opened[0].owner, owner);
    EXPECT_EQ(opened[0].x, 110);
    EXPECT_EQ(opened[0].y, 120);
    EXPECT_FALSE(pmwin::menuOf(menu)->isVisible()) << "the hook suppressed it";
}

TEST_F(Menus, ChoosingAnItemEndsTheMenuThenPostsTheCommand)
{
    WinPopupMenu(HWND_DESKTOP, owner, menu, 5, 5, 0, PU_KEYBOARD);
    ActionOf(menu, 4)->trigger();
    ASSERT_EQ(Of(owner, WM_MENUEND).size(), 1u) << "sent at once";
    EXPECT_TRUE(Of(owner, WM_COMMAND).empty()) << "the command is posted";
    Received end = Of(owner, WM_MENUEND)[0];
    EXPECT_EQ(SHORT1FROMMP(end.mp1), ID_MENU);
    EXPECT_EQ(HWNDFROMMP(end.mp2), menu);
    Drain();
    auto commands = Of(owner, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 19);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);
    EXPECT_EQ(SHORT2FROMMP(commands[0].mp2), TRUE);
}

TEST_F(Menus, HelpItemsPostHelpFromTheSubmenu)
{
    WinPopupMenu(HWND_DESKTOP, owner, menu, 5, 5, 0, PU_KEYBOARD);
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(90, FALSE), MPFROMP(&mi));
    ActionOf(mi.hwndSubMenu, 0)->trigger();
    Drain();
    EXPECT_EQ(Of(owner, WM_MENUEND).size(), 1u);
    EXPECT_TRUE(Of(owner, WM_COMMAND).empty());
    auto help = Of(owner, WM_HELP);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(help[0].mp1), 91);
    EXPECT_EQ(SHORT1FROMMP(help[0].mp2), CMDSRC_MENU);
}

TEST_F(Menus, ARealPopupDoesNotBlockAndEndsWhenDismissed)
{
    suppress = FALSE;
    ASSERT_TRUE(WinPopupMenu(HWND_DESKTOP, owner, menu, 50, 300, 0, PU_HCONSTRAIN | PU_VCONSTRAIN));
    QMenu* qm = pmwin::menuOf(menu);
    EXPECT_TRUE(qm->isVisible()) << "WinPopupMenu returned while the menu is open";
    EXPECT_EQ(qm->pos().x(), 50);
    EXPECT_TRUE(Of(owner, WM_MENUEND).empty());
    qm->hide();
    ASSERT_EQ(Of(owner, WM_MENUEND).size(), 1u);
    Drain();
    EXPECT_TRUE(Of(owner, WM_COMMAND).empty()) << "dismissed, nothing chosen";
    qm->hide();
    EXPECT_EQ(Of(owner, WM_MENUEND).size(), 1u) << "one end per opening";
}

TEST_F(Menus, AnInsertedItemStandsAtItsPlaceAndPostsItsCommandTillDeleted)
{
    MENUITEM mi{1, MIS_TEXT, 0, 16, NULLHANDLE, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~Return"))), 1);
    mi = {MIT_END, MIS_SEPARATOR, 0, 0, NULLHANDLE, 0};
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPVOID)), 6);
    ASSERT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 7);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), MPVOID)), 16);
    EXPECT_EQ(ActionOf(menu, 1)->text(), "&Return");
    EXPECT_TRUE(ActionOf(menu, 6)->isSeparator());

    WinPopupMenu(HWND_DESKTOP, owner, menu, 5, 5, 0, PU_KEYBOARD);
    ActionOf(menu, 1)->trigger();
    Drain();
    auto commands = Of(owner, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 16);

    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(16, TRUE), MPVOID)), 6);
    EXPECT_EQ(pmwin::menuOf(menu)->actions().size(), 6);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), MPVOID)), 0) << "the separator";
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(16, TRUE), MPVOID)), 6) << "gone already";
}

TEST_F(Menus, DestroyingTheMenuTakesItsSubmenus)
{
    MENUITEM mi{};
    WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(90, FALSE), MPFROMP(&mi));
    ASSERT_TRUE(WinDestroyWindow(menu));
    EXPECT_FALSE(WinIsWindow(hab, mi.hwndSubMenu));
    EXPECT_EQ(pmwin::menuOf(menu), nullptr);
    EXPECT_FALSE(WinPopupMenu(HWND_DESKTOP, owner, menu, 0, 0, 0, 0));
}

}  // namespace
