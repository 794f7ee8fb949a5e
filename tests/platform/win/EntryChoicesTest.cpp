// The drop-down of choices under an entry field: the lines the owner gives,
// the keys and the pointer that choose and take one, and what closes it
// while the field keeps the focus and the typing.
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ControlNoticesFixture.h"

namespace {

using namespace ctltest;

constexpr ULONG IDC_SEARCH = 10;
constexpr ULONG IDC_OTHER = 11;

constexpr ULONG fieldStyle = ES_MARGIN | ES_AUTOSCROLL | WS_TABSTOP | WS_VISIBLE;
const ENTRYFDATA limit64 = {sizeof(ENTRYFDATA), 64, 0, 0};

const std::vector<std::string> places = {
    "Seattle, Washington, United States \xE2\x80\x94 07:15, UTC\xE2\x88\x92"
    "08:00",
    "Seaford, England, United Kingdom \xE2\x80\x94 15:15, UTC+00:00",
    "Seaside, California, United States \xE2\x80\x94 07:15, UTC\xE2\x88\x92"
    "08:00",
};

class EntryChoices : public ControlDialog {
protected:
    void SetUp() override
    {
        ControlDialog::SetUp();
        load({
            {WC_ENTRYFIELD, "", IDC_SEARCH, 4, 80, 100, 8, fieldStyle, nullptr, &limit64},
            {WC_ENTRYFIELD, "", IDC_OTHER, 4, 60, 100, 8, fieldStyle, nullptr, &limit64},
            {WC_BUTTON, "OK", DID_OK, 4, 4, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE, nullptr},
        });
    }

    // Types into the focused field and offers the places, as an owner does
    // on the field's change.
    void typeAndOffer(const QString& text, const std::vector<std::string>& lines = places)
    {
        typeText(edit(), text);
        offer(lines);
    }

    BOOL offer(const std::vector<std::string>& lines)
    {
        std::vector<PCSZ> p;
        for (const std::string& l : lines) p.push_back(l.c_str());
        return LONGFROMMR(
            WinSendDlgItemMsg(dlg, IDC_SEARCH, EM_SETCHOICES, MPFROMSHORT(USHORT(p.size())), MPFROMP(p.data())));
    }

    ULONG shownLines() const
    {
        return LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_SEARCH, EM_QUERYCHOICECOUNT, MPVOID, MPVOID));
    }

    std::string shownLine(SHORT line, SHORT cchMax = 256) const
    {
        std::vector<CHAR> buffer(size_t(cchMax) + 1, '\x7F');
        const ULONG cb = LONGFROMMR(
            WinSendDlgItemMsg(dlg, IDC_SEARCH, EM_QUERYCHOICETEXT, MPFROM2SHORT(line, cchMax), MPFROMP(buffer.data())));
        EXPECT_EQ(std::strlen(buffer.data()), cb);
        return buffer.data();
    }

    std::string text() const
    {
        CHAR buffer[256] = "";
        WinQueryDlgItemText(dlg, IDC_SEARCH, sizeof buffer, buffer);
        return buffer;
    }

    QLineEdit* edit() const { return qobject_cast<QLineEdit*>(widget(IDC_SEARCH)); }
    // The list on the screen; nullptr when none is.
    QListWidget* list() const
    {
        for (QListWidget* l : edit()->findChildren<QListWidget*>())
            if (l->window()->isVisible()) return l;
        return nullptr;
    }

    // The lines taken (EN_CHOICE: mp2 the line) and the dialog's commands.
    std::vector<LONG> taken() const
    {
        std::vector<LONG> lines;
        for (const Notice& n : seen)
            if (n.msg == WM_CONTROL && n.id == IDC_SEARCH && n.code == EN_CHOICE) lines.push_back(LONG(n.hwnd));
        return lines;
    }

    std::vector<USHORT> commands() const
    {
        std::vector<USHORT> ids;
        for (const Notice& n : seen)
            if (n.msg == WM_COMMAND) ids.push_back(n.id);
        return ids;
    }

    void settle()
    {
        pumpUntil([] { return false; }, 3);
    }

    QPoint centreOfLine(int line) const { return list()->visualItemRect(list()->item(line)).center(); }
};

TEST_F(EntryChoices, TheLinesShowUnderTheFieldWhichKeepsTheFocus)
{
    focus(IDC_SEARCH);
    typeAndOffer("Sea");
    ASSERT_EQ(shownLines(), places.size());
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(shownLine(SHORT(i)), places[i]) << i;
    ASSERT_TRUE(list());
    QWidget* popup = list()->window();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_NE(popup, edit()->window()) << "a window of its own, so it may pass the dialog's edge";
    const QPoint fieldBottomLeft = edit()->mapToGlobal(QPoint(0, edit()->height()));
    EXPECT_EQ(popup->geometry().topLeft(), fieldBottomLeft);
    EXPECT_GE(popup->width(), edit()->width());
    EXPECT_EQ(list()->currentRow(), -1) << "nothing chosen before the user chooses";
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_SEARCH));
    EXPECT_EQ(QApplication::focusWidget(), edit());
    typeText(edit(), "t");
    EXPECT_EQ(text(), "Seat") << "typing goes on in the field";
    EXPECT_EQ(shownLines(), places.size());
}

TEST_F(EntryChoices, WhatTheOwnerSetsOpensOrClosesTheList)
{
    struct Row {
        const char* name;
        std::function<BOOL()> set;
        BOOL open;
        ULONG lines;
    };
    const Row rows[] = {
        {"three lines", [this] { return offer(places); }, TRUE, 3},
        {"one line replaces them", [this] { return offer({places[1]}); }, TRUE, 1},
        {"no lines close it", [this] { return offer({}); }, FALSE, 0},
        {"a null array closes it",
         [this] { return LONGFROMMR(WinSendDlgItemMsg(dlg, IDC_SEARCH, EM_SETCHOICES, MPFROMSHORT(2), MPVOID)); },
         FALSE, 0},
        {"the field without the focus opens none",
         [this] {
             WinSetFocus(HWND_DESKTOP, item(IDC_OTHER));
             return offer(places);
         },
         FALSE, 0},
    };
    focus(IDC_SEARCH);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.set(), row.open);
        EXPECT_EQ(shownLines(), row.lines);
    }
}

TEST_F(EntryChoices, ALineTextIsCopiedWholeCharactersOnly)
{
    focus(IDC_SEARCH);
    typeAndOffer("Sea");
    // "Seattle, Washington, United States " is 35 bytes; the dash takes 3.
    EXPECT_EQ(shownLine(0, 37), "Seattle, Washington, United States ");
    EXPECT_EQ(shownLine(0, 39), "Seattle, Washington, United States \xE2\x80\x94");
    EXPECT_EQ(shownLine(3), "") << "a line that is not shown";
    EXPECT_EQ(shownLine(-1), "");
}

// Up and Down move the highlight, Enter takes it; Enter without one and
// Escape after the list closed are the dialog's, as without a list.
TEST_F(EntryChoices, KeysChooseAndTakeALine)
{
    struct Row {
        const char* name;
        std::vector<Qt::Key> keys;
        std::vector<LONG> taken;
        std::vector<USHORT> commands;
        bool open;
    };
    const Row rows[] = {
        {"Down, Enter takes the first", {Qt::Key_Down, Qt::Key_Return}, {0}, {}, false},
        {"Down twice, keypad Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter}, {1}, {}, false},
        {"Down past the last stays there",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return},
         {2},
         {},
         false},
        {"Down, Down, Up, Enter", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, {0}, {}, false},
        {"Up from the first leaves none: Enter is OK", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, {}, {DID_OK}, false},
        {"Enter without a choice is OK", {Qt::Key_Return}, {}, {DID_OK}, false},
        {"arrows alone keep it open", {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}, {}, {}, true},
        {"Escape closes only the list", {Qt::Key_Down, Qt::Key_Escape}, {}, {}, false},
        {"a second Escape is Cancel", {Qt::Key_Escape, Qt::Key_Escape}, {}, {DID_CANCEL}, false},
    };
    focus(IDC_SEARCH);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinSetDlgItemText(dlg, IDC_SEARCH, "");
        typeAndOffer("Sea");
        ASSERT_EQ(shownLines(), places.size());
        seen.clear();
        for (Qt::Key key : row.keys) QTest::keyClick(edit(), key);
        settle();
        EXPECT_EQ(taken(), row.taken);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(shownLines() != 0, row.open);
        EXPECT_EQ(text(), "Sea") << "choosing leaves the text to the owner";
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_SEARCH));
    }
}

// The dialog's own test keys go the same way as the keyboard's.
TEST_F(EntryChoices, SimulatedKeysReachTheList)
{
    focus(IDC_SEARCH);
    typeAndOffer("Sea");
    seen.clear();
    WinSimulateKey(NULLHANDLE, 0, VK_ESC, 0x1B);
    EXPECT_EQ(shownLines(), 0u);
    typeAndOffer("");
    WinSimulateKey(NULLHANDLE, 0, VK_DOWN, 0);
    WinSimulateKey(NULLHANDLE, 0, VK_NEWLINE, '\r');
    settle();
    EXPECT_EQ(taken(), std::vector<LONG>{0});
    EXPECT_EQ(commands(), std::vector<USHORT>{});
}

TEST_F(EntryChoices, ThePointerChoosesAndAClickTakes)
{
    focus(IDC_SEARCH);
    typeAndOffer("Sea");
    seen.clear();
    // The pointer moving over the list without a button, told to the list
    // itself: the off-screen desktop has no pointer to move over it.
    QMouseEvent move(QEvent::MouseMove, centreOfLine(2), list()->viewport()->mapToGlobal(centreOfLine(2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list()->viewport(), &move);
    settle();
    EXPECT_EQ(list()->currentRow(), 2) << "the line under the pointer is highlighted";
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(taken(), std::vector<LONG>{2});

    typeAndOffer("Sea");
    seen.clear();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centreOfLine(1));
    settle();
    EXPECT_EQ(taken(), std::vector<LONG>{1});
    EXPECT_EQ(shownLines(), 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), item(IDC_SEARCH)) << "the click leaves the focus in the field";
    EXPECT_EQ(commands(), std::vector<USHORT>{});
}

// The owner may set the field's text when a line is taken; the list is
// closed by then, so the change does not run into it.
TEST_F(EntryChoices, TheListHasClosedWhenTheOwnerHearsOfTheChoice)
{
    focus(IDC_SEARCH);
    typeAndOffer("Sea");
    ULONG linesSeen = 99;
    onControl = [&](HWND hwndDlg, USHORT id, USHORT code) {
        if (id == IDC_SEARCH && code == EN_CHOICE) {
            linesSeen = LONGFROMMR(WinSendDlgItemMsg(hwndDlg, IDC_SEARCH, EM_QUERYCHOICECOUNT, MPVOID, MPVOID));
            WinSetDlgItemText(hwndDlg, IDC_SEARCH, "Seattle");
        }
    };
    QTest::keyClick(edit(), Qt::Key_Down);
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_EQ(linesSeen, 0u);
    EXPECT_EQ(text(), "Seattle");
}

TEST_F(EntryChoices, TheListClosesWhenTheFieldIsLeft)
{
    struct Row {
        const char* name;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"the focus moves to another field", [this] { WinSetFocus(HWND_DESKTOP, item(IDC_OTHER)); }},
        {"Tab", [this] { WinSimulateKey(NULLHANDLE, 0, VK_TAB, 0); }},
        {"the dialog moves", [this] { WinSetWindowPos(dlg, NULLHANDLE, 40, 40, 0, 0, SWP_MOVE); }},
        {"the field is hidden", [this] { WinShowWindow(item(IDC_SEARCH), FALSE); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WinShowWindow(item(IDC_SEARCH), TRUE);
        WinSetWindowPos(dlg, NULLHANDLE, 10, 10, 0, 0, SWP_MOVE);
        focus(IDC_SEARCH);
        typeAndOffer("Sea");
        ASSERT_EQ(shownLines(), places.size());
        seen.clear();
        row.act();
        settle();
        EXPECT_EQ(shownLines(), 0u);
        EXPECT_EQ(list(), nullptr);
        EXPECT_EQ(taken(), std::vector<LONG>{});
    }
}

// Without a list Escape is still Cancel and Enter OK.
TEST_F(EntryChoices, WithoutLinesEnterAndEscapeReachTheDialog)
{
    expectEnterAndEscapeReachTheDialog(IDC_SEARCH);
}

}  // namespace
