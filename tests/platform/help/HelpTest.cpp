// The help manager: where the library is found, which panel a request
// shows, F1 on an associated frame, and the help window's life.
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <string>
#include <vector>

#include "tests/platform/win/DialogFixture.h"
#include "platform/help/HelpLibrary.h"
#include "platform/help/pmhelp.h"

namespace {

using namespace dlgtest;

// A document with three panels far enough apart that showing the last one
// scrolls.
std::string helpDocument()
{
    std::string html = "<html><body>";
    for (int panel = 1; panel <= 3; ++panel) {
        html += "<h1 id=\"panel-" + std::to_string(panel) + "\">Panel " + std::to_string(panel) + "</h1>";
        for (int line = 0; line < 120; ++line) html += "<p>Text of panel " + std::to_string(panel) + ".</p>";
    }
    return html + "</body></html>";
}

void writeFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), qint64(text.size()));
}

// --- finding the library ---------------------------------------------------------------

TEST(HelpLibrary, FoundByNameOrWithHtmlForHlp)
{
    QTemporaryDir a, b, c;
    ASSERT_TRUE(a.isValid() && b.isValid() && c.isValid());
    writeFile(a.filePath("a.hlp"), "old");
    writeFile(b.filePath("b.html"), "new");
    writeFile(b.filePath("c.hlp"), "old");
    writeFile(b.filePath("c.html"), "new");
    ASSERT_TRUE(QDir(c.path()).mkdir("d.html"));
    const std::string A = a.path().toStdString(), B = b.path().toStdString(), C = c.path().toStdString();

    struct Row {
        const char* name;
        std::string library;
        std::vector<std::string> dirs;
        std::string found;
    };
    const Row rows[] = {
        {"the name as given", "a.hlp", {A, B}, A + "/a.hlp"},
        {"html in place of hlp", "b.hlp", {A, B}, B + "/b.html"},
        {"the name before its html form", "c.hlp", {B}, B + "/c.hlp"},
        {"the earlier directory wins", "c.hlp", {C, B, A}, B + "/c.hlp"},
        {"any case of the extension", "b.HLP", {A, B}, B + "/b.html"},
        {"a directory is no library", "d.hlp", {C}, ""},
        {"nowhere", "e.hlp", {A, B, C}, ""},
        {"a path is tried as it stands", A + "/a.hlp", {B, C}, A + "/a.hlp"},
        {"a path with html for hlp", B + "/b.hlp", {A}, B + "/b.html"},
        {"no name", "", {A, B}, ""},
        {"a directory with a trailing slash", "b.hlp", {B + "/"}, B + "/b.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::findHelpLibrary(row.library, row.dirs), row.found);
    }
}

TEST(HelpLibrary, ThePageOfTheUsersLanguageFirst)
{
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    writeFile(a.filePath("h.html"), "en");
    writeFile(a.filePath("h.de.html"), "de");
    writeFile(a.filePath("h.pt_BR.html"), "pt_BR");
    writeFile(b.filePath("h.fr.html"), "fr");
    const std::string A = a.path().toStdString(), B = b.path().toStdString();

    struct Row {
        const char* name;
        std::vector<std::string> dirs;
        std::vector<std::string> languages;
        std::string found;
    };
    const Row rows[] = {
        {"no language: the English page", {A}, {}, A + "/h.html"},
        {"the language's page", {A}, {"de_DE", "de"}, A + "/h.de.html"},
        {"a country's own page before the language's", {A}, {"pt_BR", "pt"}, A + "/h.pt_BR.html"},
        {"the first language that has one", {A}, {"ja", "de"}, A + "/h.de.html"},
        {"a language without a page: English", {A}, {"ja"}, A + "/h.html"},
        {"the earlier directory wins over the language", {A, B}, {"fr", "de"}, A + "/h.de.html"},
        {"the language's page of the first directory", {B, A}, {"fr", "de"}, B + "/h.fr.html"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::findHelpLibrary("h.hlp", row.dirs, row.languages), row.found);
    }
}

TEST(HelpLibrary, PanelsAreTheElementsWithPanelIds)
{
    struct Row {
        const char* name;
        std::string html;
        std::vector<std::string> anchors;
    };
    const Row rows[] = {
        {"ids in document order",
         "<h1 id=\"panel-2\">x</h1><h2 id='panel-10'>y</h2><p id=panel-1>",
         {"panel-2", "panel-10", "panel-1"}},
        {"named anchors", "<a name=\"panel-4\"></a>", {"panel-4"}},
        {"other ids ignored", "<h1 id=\"intro\">x</h1><h2 id=\"panels\">y</h2><h3 id=\"panel-x\">", {}},
        {"no panels", "<html></html>", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::panelAnchorsOf(row.html), row.anchors);
    }
    const std::vector<std::string> anchors{"panel-2", "panel-10"};
    EXPECT_EQ(pmwin::anchorForPanel(anchors, 10), "panel-10");
    EXPECT_EQ(pmwin::anchorForPanel(anchors, 1), "panel-2") << "a panel the document lacks shows its first";
    EXPECT_EQ(pmwin::anchorForPanel({}, 1), "") << "a document without panels shows its top";
}

// --- help instances --------------------------------------------------------------------

class HelpSession : public DialogSession {
protected:
    QTemporaryDir dir;
    QString previousDir;
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    HWND help = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        ASSERT_TRUE(dir.isValid());
        writeFile(dir.filePath("manual.html"), helpDocument());
        previousDir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        ASSERT_TRUE(WinRegisterClass(hab, "HelpClient", WinDefWindowProc, 0, 0));
    }

    void TearDown() override
    {
        if (help) WinDestroyHelpInstance(help);
        if (frame) WinDestroyWindow(frame);
        QDir::setCurrent(previousDir);
        DialogSession::TearDown();
    }

    static HELPINIT initFor(PCSZ pszLibrary, PHELPTABLE table)
    {
        HELPINIT init{};
        init.cb = sizeof init;
        init.ulReturnCode = 0xDEAD;
        init.phtHelpTable = table;
        init.hmodHelpTableModule = TEST_MODULE;
        init.pszHelpWindowTitle = const_cast<PSZ>("Horaveld");
        init.pszHelpLibraryName = const_cast<PSZ>(pszLibrary);
        return init;
    }

    static PHELPTABLE tableResource(USHORT id)
    {
        return reinterpret_cast<PHELPTABLE>(uintptr_t(MAKEULONG(id, 0xFFFF)));
    }

    HWND createHelp()
    {
        HELPINIT init = initFor("manual.hlp", tableResource(ID_HELPTABLE));
        help = WinCreateHelpInstance(hab, &init);
        EXPECT_EQ(init.ulReturnCode, 0u);
        return help;
    }

    HWND createFrame(ULONG id)
    {
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "HelpClient", "Frame", 0, NULLHANDLE, id, &client);
        WinSetWindowPos(frame, HWND_TOP, 30, 30, 300, 200, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        return frame;
    }

    QWidget* helpWidget() const { return pmwin::widgetOf(WinQueryHelpWindow(help)); }
    QTextBrowser* browser() const { return helpWidget() ? helpWidget()->findChild<QTextBrowser*>() : nullptr; }
    bool helpVisible() const { return helpWidget() && helpWidget()->isVisible(); }
};

TEST_F(HelpSession, LibraryInTheCurrentDirectoryGivesAnInstance)
{
    ASSERT_TRUE(createHelp());
    EXPECT_EQ(WinQueryHelpWindow(help), NULLHANDLE) << "no window before the first request";
    EXPECT_EQ(WinQueryHelpPanel(help), 0u);
}

TEST_F(HelpSession, WithoutLibraryOrTableThereIsNoInstance)
{
    struct Row {
        const char* name;
        PCSZ library;
        PHELPTABLE table;
        ULONG returnCode;
    };
    const Row rows[] = {
        {"library nowhere", "missing.hlp", tableResource(ID_HELPTABLE), HMERR_OPEN_LIB_FILE},
        {"no library name", nullptr, tableResource(ID_HELPTABLE), HMERR_OPEN_LIB_FILE},
        {"help table resource missing", "manual.hlp", tableResource(9), HMERR_HELPTABLE_UNDEFINE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HELPINIT init = initFor(row.library, row.table);
        EXPECT_EQ(WinCreateHelpInstance(hab, &init), NULLHANDLE);
        EXPECT_EQ(init.ulReturnCode, row.returnCode);
    }
}

TEST_F(HelpSession, DisplayHelpShowsThePanelScrolledIntoView)
{
    ASSERT_TRUE(createHelp());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(3), MPFROMSHORT(HM_RESOURCEID))), 0u);
    ASSERT_TRUE(helpVisible());
    pumpUntil([this] { return browser()->verticalScrollBar()->value() > 0; });
    EXPECT_EQ(WinQueryHelpPanel(help), 3u);
    EXPECT_EQ(helpWidget()->windowTitle(), QStringLiteral("Horaveld"));
    EXPECT_TRUE(helpWidget()->isWindow());
    EXPECT_EQ(browser()->source().fragment(), QStringLiteral("panel-3"));
    EXPECT_GT(browser()->verticalScrollBar()->value(), 0) << "panel 3 lies below the first screen";

    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(42), MPFROMSHORT(HM_RESOURCEID));
    pumpUntil([this] { return browser()->verticalScrollBar()->value() < 50; });
    EXPECT_EQ(browser()->source().fragment(), QStringLiteral("panel-1")) << "an unknown panel shows the first";
    EXPECT_LT(browser()->verticalScrollBar()->value(), 50) << "back at the top";
    EXPECT_EQ(WinQueryHelpPanel(help), 42u);
}

// The help names itself in its document's title; the instance's title
// stands in for a document without one (as above).
TEST_F(HelpSession, TheDocumentsTitleIsTheWindowsTitle)
{
    std::string html = helpDocument();
    html.insert(html.find("<body>"), "<head><title>Manual &amp; More</title></head>");
    writeFile(dir.filePath("manual.html"), html);
    ASSERT_TRUE(createHelp());
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_TRUE(helpVisible());
    EXPECT_EQ(helpWidget()->windowTitle(), QStringLiteral("Manual & More"));
    CHAR sz[64];
    WinQueryWindowText(WinQueryHelpWindow(help), sizeof sz, sz);
    EXPECT_STREQ(sz, "Manual & More");
}

TEST_F(HelpSession, ExtendedHelpIsTheEntryOfTheFrame)
{
    struct Row {
        const char* name;
        ULONG frameId;
        ULONG panel;
    };
    const Row rows[] = {{"a frame with its own entry", 5, 3}, {"a frame without an entry", 9, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(createHelp());
        ASSERT_TRUE(createFrame(row.frameId));
        ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
        EXPECT_EQ(pmwin::associatedHelp(frame), help);
        WinSendMsg(help, HM_EXT_HELP, MPVOID, MPVOID);
        EXPECT_EQ(WinQueryHelpPanel(help), row.panel);
        EXPECT_TRUE(helpVisible());
        WinDestroyHelpInstance(help);
        help = NULLHANDLE;
        WinDestroyWindow(frame);
        frame = NULLHANDLE;
    }
}

TEST_F(HelpSession, F1OnAnAssociatedFrameShowsItsHelp)
{
    ASSERT_TRUE(createHelp());
    ASSERT_TRUE(createFrame(5));
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    QWidget* w = pmwin::widgetOf(frame);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F1);
    pumpUntil([this] { return helpVisible(); });
    EXPECT_TRUE(helpVisible());
    EXPECT_EQ(WinQueryHelpPanel(help), 3u);
}

TEST_F(HelpSession, HelpMenuItemPostedToTheClientShowsTheFramesHelp)
{
    ASSERT_TRUE(createHelp());
    ASSERT_TRUE(createFrame(5));
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    // What a help item of a pop-up menu owned by the client sends.
    WinPostMsg(client, WM_HELP, MPFROMSHORT(91), MPFROM2SHORT(CMDSRC_MENU, TRUE));
    pumpUntil([this] { return helpVisible(); });
    EXPECT_TRUE(helpVisible());
    EXPECT_EQ(WinQueryHelpPanel(help), 3u);
}

TEST_F(HelpSession, EscAndDismissHideTheWindowWhichComesBack)
{
    ASSERT_TRUE(createHelp());
    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(2), MPFROMSHORT(HM_RESOURCEID));
    ASSERT_TRUE(helpVisible());
    const HWND window = WinQueryHelpWindow(help);
    helpWidget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(helpWidget()));
    QTest::keyClick(browser(), Qt::Key_Escape);
    EXPECT_FALSE(helpVisible()) << "Esc closes the help window";

    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
    EXPECT_TRUE(helpVisible());
    EXPECT_EQ(WinQueryHelpWindow(help), window) << "the same window again";
    helpWidget()->close();
    pumpUntil([this] { return !helpVisible(); });
    EXPECT_FALSE(helpVisible()) << "closing hides";
    EXPECT_TRUE(WinIsWindow(hab, window));

    WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(1), MPFROMSHORT(HM_RESOURCEID));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(help, HM_DISMISS_WINDOW, MPVOID, MPVOID)), 0u);
    EXPECT_FALSE(helpVisible());
}

TEST_F(HelpSession, DestroyingTheInstanceEndsItsWindowAndAssociations)
{
    ASSERT_TRUE(createHelp());
    ASSERT_TRUE(createFrame(5));
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    WinSendMsg(help, HM_EXT_HELP, MPVOID, MPVOID);
    const HWND window = WinQueryHelpWindow(help);
    ASSERT_TRUE(window);

    EXPECT_TRUE(WinDestroyHelpInstance(help));
    EXPECT_FALSE(WinIsWindow(hab, window));
    EXPECT_EQ(pmwin::associatedHelp(frame), NULLHANDLE);
    EXPECT_EQ(WinQueryHelpWindow(help), NULLHANDLE);
    EXPECT_FALSE(WinDestroyHelpInstance(help)) << "a destroyed instance is no instance";
    help = NULLHANDLE;
    for (QShortcut* shortcut : pmwin::widgetOf(frame)->findChildren<QShortcut*>())
        EXPECT_NE(shortcut->key(), QKeySequence(Qt::Key_F1)) << "F1 left with the instance";
}

TEST_F(HelpSession, HelpAskedInADialogReachesItsOwnersInstance)
{
    struct Row {
        const char* name;
        std::function<void(HWND)> ask;
    };
    const Row rows[] = {
        {"F1 in a control",
         [](HWND d) { QTest::keyClick(pmwin::widgetOf(WinWindowFromID(d, IDC_AUTOCHECK)), Qt::Key_F1); }},
        {"the help button",
         [](HWND d) { QTest::mouseClick(pmwin::widgetOf(WinWindowFromID(d, IDC_HELPBUTTON)), Qt::LeftButton); }},
    };
    ASSERT_TRUE(createHelp());
    ASSERT_TRUE(createFrame(5));
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSendMsg(help, HM_DISMISS_WINDOW, MPVOID, MPVOID);
        const HWND dlg = WinLoadDlg(HWND_DESKTOP, client, WinDefDlgProc, TEST_MODULE, IDD_SAMPLE, nullptr);
        ASSERT_TRUE(dlg);
        row.ask(dlg);
        pumpUntil([this] { return helpVisible(); });
        EXPECT_TRUE(helpVisible());
        EXPECT_EQ(WinQueryHelpPanel(help), 3u) << "the panel of the owner's frame";
        EXPECT_TRUE(pmwin::widgetOf(dlg)->isVisible()) << "asking for help does not end the dialog";
        WinDestroyWindow(dlg);
    }
}

TEST_F(HelpSession, TableGivenByAddressEndsAtItsZeroEntry)
{
    HELPTABLE table[] = {{9, nullptr, 1}, {5, nullptr, 2}, {0, nullptr, 0}, {1, nullptr, 3}};
    HELPINIT init = initFor("manual.hlp", table);
    help = WinCreateHelpInstance(hab, &init);
    ASSERT_TRUE(help);
    ASSERT_TRUE(createFrame(1));
    ASSERT_TRUE(WinAssociateHelpInstance(help, frame));
    WinSendMsg(help, HM_EXT_HELP, MPVOID, MPVOID);
    EXPECT_EQ(WinQueryHelpPanel(help), 1u) << "the entry for window 1 lies after the end: the first entry";
}

}  // namespace
