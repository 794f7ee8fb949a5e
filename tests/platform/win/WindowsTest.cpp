// Window handles, creation and destruction, relations, window words, text.
#include "CoreFixture.h"

#include <cstring>

namespace {

using Windows = CoreTest;

TEST_F(Windows, HandlesOfDestroyedWindowsFailCleanly)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 50, 50);
    ASSERT_TRUE(hwnd);
    EXPECT_GE(hwnd, 0x10000u) << "1..4 are the reserved handles";
    ASSERT_TRUE(WinDestroyWindow(hwnd));

    received.clear();
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
    EXPECT_EQ(WinSendMsg(hwnd, WM_USER, MPVOID, MPVOID), nullptr);
    EXPECT_TRUE(received.empty()) << "a stale handle reaches no procedure";
    EXPECT_FALSE(WinPostMsg(hwnd, WM_USER, MPVOID, MPVOID));
    EXPECT_FALSE(WinSetWindowText(hwnd, "x"));
    EXPECT_FALSE(WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 10, 10, SWP_SIZE));
    EXPECT_FALSE(WinSetWindowPtr(hwnd, QWL_USER, &hwnd));
    EXPECT_FALSE(WinDestroyWindow(hwnd));
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
    EXPECT_EQ(pmwin::widgetOf(hwnd), nullptr);

    // The freed slot is used again, but never under the old handle.
    HWND next = MakeWindow(HWND_DESKTOP, 0, 0, 50, 50);
    ASSERT_TRUE(next);
    EXPECT_NE(next, hwnd);
    EXPECT_FALSE(WinIsWindow(hab, hwnd));
    EXPECT_TRUE(WinIsWindow(hab, next));
}

TEST_F(Windows, DestroyingItselfInsideItsProcedureIsSafe)
{
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND self = MakeWindow(parent, 0, 0, 50, 50);
    HWND child = MakeWindow(self, 0, 0, 10, 10);
    bool staleInside = false;
    answer = [&](HWND hwnd, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
        if (hwnd != self || msg != WM_USER) return false;
        WinDestroyWindow(hwnd);
        // Still inside the procedure of a window that no longer exists.
        staleInside = !WinIsWindow(hab, hwnd) && WinQueryWindowPtr(hwnd, QWL_USER) == nullptr;
        WinSetWindowText(hwnd, "ignored");
        r = MRFROMLONG(7);
        return true;
    };
    EXPECT_EQ(LONGFROMMR(WinSendMsg(self, WM_USER, MPVOID, MPVOID)), 7u);
    EXPECT_TRUE(staleInside);
    EXPECT_FALSE(WinIsWindow(hab, child)) << "children go with their parent";
    EXPECT_EQ(Of(self, WM_DESTROY).size(), 1u);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE);
    Drain();  // the widget deferred while the procedure ran is freed here
    EXPECT_TRUE(WinIsWindow(hab, parent));
}

TEST_F(Windows, DestroySendsWmDestroyToTheParentBeforeTheChildren)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND a = MakeWindow(top, 0, 0, 10, 10);
    HWND a1 = MakeWindow(a, 0, 0, 5, 5);
    HWND b = MakeWindow(top, 20, 0, 10, 10);
    received.clear();
    ASSERT_TRUE(WinDestroyWindow(top));
    std::vector<HWND> order;
    for (const Received& r : received)
        if (r.msg == WM_DESTROY) order.push_back(r.hwnd);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], top);
    auto pos = [&](HWND h) { return std::find(order.begin(), order.end(), h) - order.begin(); };
    EXPECT_LT(pos(a), pos(a1));
    EXPECT_NE(pos(b), 4);
    for (HWND h : {top, a, a1, b}) EXPECT_FALSE(WinIsWindow(hab, h));
}

TEST_F(Windows, CreateHandsOverCreationDataAndFailsWhenWmCreateSaysSo)
{
    struct Seen {
        PVOID ctl = nullptr;
        CREATESTRUCT cs{};
    } seen;
    int data = 42;
    bool refuse = false;
    answer = [&](HWND, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& r) {
        if (msg != WM_CREATE) return false;
        seen.ctl = PVOIDFROMMP(mp1);
        seen.cs = *static_cast<PCREATESTRUCT>(PVOIDFROMMP(mp2));
        r = MRFROMSHORT(refuse);
        return true;
    };
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 200, 200);
    HWND hwnd = WinCreateWindow(parent, recorderClass, "text", WS_VISIBLE, 1, 2, 30, 40, parent, HWND_TOP, 77, &data,
                                nullptr);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(seen.ctl, &data);
    EXPECT_EQ(seen.cs.pCtlData, &data);
    EXPECT_EQ(seen.cs.id, 77u);
    EXPECT_EQ(seen.cs.x, 1);
    EXPECT_EQ(seen.cs.y, 2);
    EXPECT_EQ(seen.cs.cx, 30);
    EXPECT_EQ(seen.cs.cy, 40);
    EXPECT_STREQ(seen.cs.pszText, "text");
    EXPECT_EQ(seen.cs.hwndParent, parent);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 77);

    refuse = true;
    received.clear();
    HWND refused = MakeWindow(parent, 0, 0, 10, 10);
    EXPECT_EQ(refused, NULLHANDLE);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].msg, ULONG(WM_CREATE));
    EXPECT_EQ(received[1].msg, ULONG(WM_DESTROY));
    EXPECT_FALSE(WinIsWindow(hab, received[1].hwnd));
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), hwnd) << "the refused window left no trace among the children";
}

TEST_F(Windows, UnknownClassesAndParentsAreRefused)
{
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", nullptr, 0, 0, 0, 1, 1, NULLHANDLE, HWND_TOP, 0, nullptr,
                              nullptr),
              NULLHANDLE);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_CLASS_NOT_REGISTERED);
    EXPECT_EQ(MakeWindow(0x00050005, 0, 0, 1, 1), NULLHANDLE);
    EXPECT_EQ(ERRORIDERROR(WinGetLastError(hab)), PMERR_INVALID_HWND);
}

TEST_F(Windows, WindowWordsHoldFullPointersAndCheckTheirRange)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);  // 8 bytes of window words
    int a = 1, b = 2;
    ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &a));
    ASSERT_TRUE(WinSetWindowPtr(hwnd, 4, &b));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &a) << "a 64-bit pointer survives in a 4-byte word";
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 4), &b) << "the next word is separate";

    ASSERT_TRUE(WinSetWindowULong(hwnd, 4, 0xCAFEF00D));
    EXPECT_EQ(WinQueryWindowULong(hwnd, 4), 0xCAFEF00Du);
    ASSERT_TRUE(WinSetWindowUShort(hwnd, 6, 0x1234));
    EXPECT_EQ(WinQueryWindowUShort(hwnd, 6), 0x1234);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, 4), 0xF00D) << "the other half of the word is kept";

    struct Row {
        const char* name;
        LONG index;
    } outside[] = {{"past the end", 8}, {"straddling the end", 6}, {"negative user index", -7}};
    for (const Row& r : outside) {
        EXPECT_FALSE(WinSetWindowPtr(hwnd, r.index, &a)) << r.name;
        EXPECT_EQ(WinQueryWindowPtr(hwnd, r.index), nullptr) << r.name;
    }
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &a);
}

TEST_F(Windows, RelationsFollowCreationOrderAndParentChanges)
{
    HWND owner = MakeWindow(HWND_DESKTOP, 300, 0, 10, 10);
    HWND parent = MakeWindow(HWND_DESKTOP, 0, 0, 200, 200);
    HWND first = WinCreateWindow(parent, recorderClass, nullptr, WS_VISIBLE, 0, 0, 10, 10, owner, HWND_TOP, 11, nullptr,
                                 nullptr);
    HWND second = MakeWindow(parent, 20, 0, 10, 10, WS_VISIBLE, 12);
    HWND bottom = WinCreateWindow(parent, recorderClass, nullptr, WS_VISIBLE, 40, 0, 10, 10, parent, HWND_BOTTOM, 13,
                                  nullptr, nullptr);

    EXPECT_EQ(WinQueryWindow(first, QW_PARENT), parent);
    EXPECT_EQ(WinQueryWindow(first, QW_OWNER), owner);
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), second);
    EXPECT_EQ(WinQueryWindow(parent, QW_BOTTOM), bottom);
    EXPECT_EQ(WinQueryWindow(second, QW_NEXT), first);
    EXPECT_EQ(WinQueryWindow(first, QW_PREV), second);
    EXPECT_EQ(WinWindowFromID(parent, 12), second);
    EXPECT_EQ(WinWindowFromID(parent, 99), NULLHANDLE);

    QWidget* w = pmwin::widgetOf(first);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pmwin::windowOf(w), first);
    EXPECT_EQ(w->parentWidget(), pmwin::widgetOf(parent));

    ASSERT_TRUE(WinSetParent(first, HWND_OBJECT, FALSE));
    EXPECT_EQ(WinQueryWindow(first, QW_PARENT), HWND_OBJECT);
    EXPECT_EQ(WinWindowFromID(parent, 11), NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(HWND_OBJECT, 11), first);
    EXPECT_FALSE(WinIsWindowVisible(first));
    EXPECT_FALSE(w->isVisible());
    EXPECT_NE(w->parentWidget(), pmwin::widgetOf(parent));

    ASSERT_TRUE(WinSetParent(first, parent, FALSE));
    EXPECT_EQ(WinWindowFromID(parent, 11), first);
    EXPECT_EQ(w->parentWidget(), pmwin::widgetOf(parent));
    EXPECT_FALSE(WinSetParent(parent, first, FALSE)) << "a window cannot go inside its own child";

    ASSERT_TRUE(WinSetOwner(first, second));
    EXPECT_EQ(WinQueryWindow(first, QW_OWNER), second);
    WinDestroyWindow(second);
    EXPECT_EQ(WinQueryWindow(first, QW_OWNER), NULLHANDLE) << "a destroyed owner is no owner";
}

TEST_F(Windows, ObjectWindowsHaveNoWidget)
{
    HWND obj = MakeWindow(HWND_OBJECT, 0, 0, 10, 10);
    ASSERT_TRUE(obj);
    EXPECT_EQ(pmwin::widgetOf(obj), nullptr);
    EXPECT_EQ(WinSendMsg(obj, WM_USER, MPVOID, MPVOID), nullptr);
    EXPECT_EQ(Of(obj, WM_USER).size(), 1u);
}

TEST_F(Windows, TextGoesThroughTheWindowParameterMessages)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    ASSERT_TRUE(WinSetWindowText(hwnd, "Horaveld"));
    EXPECT_EQ(Of(hwnd, WM_SETWINDOWPARAMS).size(), 1u);
    EXPECT_EQ(WinQueryWindowTextLength(hwnd), 8);

    struct Row {
        const char* name;
        LONG cch;
        const char* text;
        LONG length;
    } rows[] = {
        {"room to spare", 64, "Horaveld", 8},
        {"exactly enough", 9, "Horaveld", 8},
        {"one short", 8, "Horavel", 7},
        {"only the terminator", 1, "", 0},
    };
    for (const Row& r : rows) {
        CHAR buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(WinQueryWindowText(hwnd, r.cch, buf), r.length) << r.name;
        EXPECT_STREQ(buf, r.text) << r.name;
    }

    HWND item = MakeWindow(hwnd, 0, 0, 5, 5, WS_VISIBLE, 300);
    ASSERT_TRUE(WinSetDlgItemText(hwnd, 300, "item"));
    EXPECT_EQ(Of(item, WM_SETWINDOWPARAMS).size(), 1u);
    CHAR buf[16];
    EXPECT_EQ(WinQueryDlgItemText(hwnd, 300, sizeof buf, buf), 4u);
    EXPECT_STREQ(buf, "item");
    EXPECT_FALSE(WinSetDlgItemText(hwnd, 301, "none"));
}

// Windows of the program's classes and the built-in controls answer the
// window parameter messages alike: a text ends at its NUL or at cchText,
// and a query tells in cchText how many bytes it copied.
TEST_F(Windows, WindowParametersCarryTheTextAlikeForEveryClass)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    struct Kind {
        const char* name;
        HWND hwnd;
    } kinds[] = {
        {"window of the program's class", MakeWindow(top, 0, 0, 10, 10)},
        {"built-in control", WinCreateWindow(top, WC_STATIC, "", SS_TEXT | WS_VISIBLE, 0, 0, 50, 10, top, HWND_TOP, 1,
                                             nullptr, nullptr)},
    };
    struct SetRow {
        const char* name;
        const char* text;
        ULONG cchText;
        const char* stored;
    } sets[] = {
        {"as long as the text", "Horaveld", 8, "Horaveld"},
        {"cut by cchText", "Horaveld", 4, "Hora"},
        {"ended by its NUL before cchText", "Hora\0veld", 9, "Hora"},
        {"empty", "", 0, ""},
    };
    struct QueryRow {
        const char* name;
        ULONG fsStatus;
        ULONG cchBuffer;
        const char* copied;
        ULONG cchAfter;
    } queries[] = {
        {"room to spare", WPM_TEXT, 64, "Horaveld", 8},
        {"one short", WPM_TEXT, 8, "Horavel", 7},
        {"only the terminator", WPM_TEXT, 1, "", 0},
        {"length only", WPM_CCHTEXT, 0, nullptr, 8},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(k.hwnd);
        for (const SetRow& r : sets) {
            SCOPED_TRACE(r.name);
            WNDPARAMS wp{};
            wp.fsStatus = WPM_TEXT;
            wp.pszText = const_cast<PSZ>(r.text);
            wp.cchText = r.cchText;
            EXPECT_TRUE(LONGFROMMR(WinSendMsg(k.hwnd, WM_SETWINDOWPARAMS, MPFROMP(&wp), MPVOID)));
            EXPECT_EQ(WinQueryWindowTextLength(k.hwnd), LONG(std::strlen(r.stored)));
            CHAR buf[32];
            WinQueryWindowText(k.hwnd, sizeof buf, buf);
            EXPECT_STREQ(buf, r.stored);
        }
        ASSERT_TRUE(WinSetWindowText(k.hwnd, "Horaveld"));
        for (const QueryRow& r : queries) {
            SCOPED_TRACE(r.name);
            CHAR buf[64];
            std::memset(buf, 'x', sizeof buf);
            WNDPARAMS wp{};
            wp.fsStatus = r.fsStatus;
            wp.pszText = r.copied ? buf : nullptr;
            wp.cchText = r.cchBuffer;
            EXPECT_TRUE(LONGFROMMR(WinSendMsg(k.hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&wp), MPVOID)));
            EXPECT_EQ(wp.cchText, r.cchAfter);
            if (r.copied) {
                EXPECT_STREQ(buf, r.copied);
            }
        }
    }
}

// The widgets stack as the windows do, whichever call placed them.
TEST_F(Windows, WidgetsStackInTheWindowsZOrder)
{
    HWND top = MakeWindow(HWND_DESKTOP, 0, 0, 100, 100);
    HWND a = MakeWindow(top, 0, 0, 10, 10), b = MakeWindow(top, 0, 0, 10, 10), c = MakeWindow(top, 0, 0, 10, 10);
    HWND under = WinCreateWindow(top, recorderClass, nullptr, WS_VISIBLE, 0, 0, 10, 10, top, HWND_BOTTOM, 0, nullptr,
                                 nullptr);
    auto pmOrder = [&] {
        std::vector<HWND> order;
        for (HWND h = WinQueryWindow(top, QW_BOTTOM); h; h = WinQueryWindow(h, QW_PREV)) order.push_back(h);
        return order;
    };
    auto qtOrder = [&] {
        std::vector<HWND> order;
        for (QObject* o : pmwin::widgetOf(top)->children())
            if (auto* w = qobject_cast<QWidget*>(o)) order.push_back(pmwin::windowOf(w));
        return order;
    };
    EXPECT_EQ(pmOrder(), (std::vector<HWND>{under, a, b, c}));
    EXPECT_EQ(qtOrder(), pmOrder()) << "created";
    ASSERT_TRUE(WinSetWindowPos(c, a, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(pmOrder(), (std::vector<HWND>{under, c, a, b}));
    EXPECT_EQ(qtOrder(), pmOrder()) << "behind a sibling";
    ASSERT_TRUE(WinSetWindowPos(under, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER));
    ASSERT_TRUE(WinSetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_ZORDER));
    EXPECT_EQ(pmOrder(), (std::vector<HWND>{b, c, a, under}));
    EXPECT_EQ(qtOrder(), pmOrder()) << "to the top and the bottom";
}

MRESULT EXPENTRY Replacement(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_USER) return MRFROMLONG(5);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(Windows, SubclassingReplacesTheProcedureAndReturnsTheOldOne)
{
    HWND hwnd = MakeWindow(HWND_DESKTOP, 0, 0, 10, 10);
    PFNWP old = WinSubclassWindow(hwnd, Replacement);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwnd, WM_USER, MPVOID, MPVOID)), 5u);
    EXPECT_TRUE(Of(hwnd, WM_USER).empty());
    EXPECT_EQ(WinSubclassWindow(hwnd, old), Replacement);
    WinSendMsg(hwnd, WM_USER, MPVOID, MPVOID);
    EXPECT_EQ(Of(hwnd, WM_USER).size(), 1u);
}

}  // namespace
