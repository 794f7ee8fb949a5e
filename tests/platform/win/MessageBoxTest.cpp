// WinMessageBox: the buttons each style gives, the hook that answers instead
// of a person, a real box answered from a timer while timers keep running,
// and the line printed when there is no desktop.
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QScreen>
#include <QGuiApplication>

#include <cstdlib>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "platform/win/MessageBoxText.h"

namespace {

using namespace dlgtest;

// --- the buttons of a style ------------------------------------------------------

std::vector<std::string> labelsOf(ULONG flStyle)
{
    std::vector<std::string> labels;
    for (const pmwin::BoxButton& b : pmwin::boxButtonsOf(flStyle)) labels.push_back(b.text);
    return labels;
}

TEST(MessageBoxStyle, ButtonsAnswersAndClosing)
{
    struct Row {
        const char* name;
        ULONG style;
        std::vector<std::string> labels;
        std::vector<ULONG> answers;
        ULONG closing;
        ULONG console;
    };
    const Row rows[] = {
        {"OK", MB_OK, {"OK"}, {MBID_OK}, MBID_OK, MBID_OK},
        {"OK and Cancel", MB_OKCANCEL, {"OK", "Cancel"}, {MBID_OK, MBID_CANCEL}, MBID_CANCEL, MBID_CANCEL},
        {"Retry and Cancel", MB_RETRYCANCEL, {"~Retry", "Cancel"}, {MBID_RETRY, MBID_CANCEL}, MBID_CANCEL,
         MBID_CANCEL},
        {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, {"~Abort", "~Retry", "~Ignore"},
         {MBID_ABORT, MBID_RETRY, MBID_IGNORE}, MBID_ERROR, MBID_OK},
        {"Yes and No", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, {"~Yes", "~No"}, {MBID_YES, MBID_NO}, MBID_NO,
         MBID_OK},
        {"Yes, No, Cancel", MB_YESNOCANCEL, {"~Yes", "~No", "Cancel"}, {MBID_YES, MBID_NO, MBID_CANCEL}, MBID_CANCEL,
         MBID_CANCEL},
        {"Cancel alone, the start-up failure box", MB_CANCEL | MB_ICONHAND, {"Cancel"}, {MBID_CANCEL}, MBID_CANCEL,
         MBID_CANCEL},
        {"Enter", MB_ENTER, {"~Enter"}, {MBID_ENTER}, MBID_ENTER, MBID_OK},
        {"Enter and Cancel", MB_ENTERCANCEL, {"~Enter", "Cancel"}, {MBID_ENTER, MBID_CANCEL}, MBID_CANCEL,
         MBID_CANCEL},
        {"no such button set", 0x000C, {}, {}, MBID_ERROR, MBID_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(labelsOf(row.style), row.labels);
        std::vector<ULONG> answers;
        for (const pmwin::BoxButton& b : pmwin::boxButtonsOf(row.style)) answers.push_back(b.mbid);
        EXPECT_EQ(answers, row.answers);
        EXPECT_EQ(pmwin::closingAnswerOf(row.style), row.closing);
        EXPECT_EQ(pmwin::consoleAnswerOf(row.style), row.console);
    }
}

TEST(MessageBoxStyle, DefaultButtonIsTheNamedOneWhereItExists)
{
    struct Row {
        const char* name;
        ULONG style;
        size_t cButtons;
        size_t index;
    };
    const Row rows[] = {
        {"first by default", MB_YESNOCANCEL, 3, 0},
        {"second", MB_YESNOCANCEL | MB_DEFBUTTON2, 3, 1},
        {"third", MB_YESNOCANCEL | MB_DEFBUTTON3, 3, 2},
        {"third of two falls back to the first", MB_YESNO | MB_DEFBUTTON3, 2, 0},
        {"second of one", MB_OK | MB_DEFBUTTON2, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pmwin::defaultButtonOf(row.style, row.cButtons), row.index);
    }
}

TEST(MessageBoxConsole, CaptionThenText)
{
    EXPECT_EQ(pmwin::consoleMessageText("Program Initialization Error", "WinInitialize() failed."),
              "Program Initialization Error: WinInitialize() failed.\n");
    EXPECT_EQ(pmwin::consoleMessageText(nullptr, "text"), ": text\n");
    EXPECT_EQ(pmwin::consoleMessageText("Caption", nullptr), "Caption: \n");
}

// Without WinInitialize there is no application object: the box becomes a
// line on stderr and the answer of its Cancel button.
TEST(MessageBoxConsole, WithoutADesktopTheTextGoesToStderr)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(int(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "WinInitialize() failed.",
                                            "Program Initialization Error", 0, MB_CANCEL | MB_ICONHAND))),
                ::testing::ExitedWithCode(MBID_CANCEL), "Program Initialization Error: WinInitialize\\(\\) failed\\.");
    EXPECT_EXIT(std::exit(int(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Text", "Caption", 0, MB_YESNO))),
                ::testing::ExitedWithCode(MBID_OK), "Caption: Text");
}

// --- the hook -------------------------------------------------------------------------

struct HookCall {
    HWND owner;
    std::string text, caption;
    ULONG style;
};
std::vector<HookCall> hookCalls;
ULONG hookAnswer = MBID_OK;

ULONG RecordingHook(const MSGBOXINFO* info)
{
    hookCalls.push_back({info->hwndOwner, info->pszText, info->pszCaption, info->flStyle});
    return hookAnswer;
}

class MessageBoxSession : public DialogSession {
protected:
    HWND frame = NULLHANDLE, client = NULLHANDLE;

    void SetUp() override
    {
        DialogSession::SetUp();
        hookCalls.clear();
        ASSERT_TRUE(WinRegisterClass(hab, "BoxOwner", WinDefWindowProc, 0, 0));
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "BoxOwner", "Owner", 0, NULLHANDLE, 1, &client);
        ASSERT_TRUE(frame && client);
        WinSetWindowPos(frame, HWND_TOP, 40, 40, 320, 240, SWP_MOVE | SWP_SIZE | SWP_SHOW);
    }

    void TearDown() override
    {
        if (frame) WinDestroyWindow(frame);
        DialogSession::TearDown();
    }
};

bool anyMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w)) return true;
    return false;
}

TEST_F(MessageBoxSession, HookAnswersInsteadOfAPerson)
{
    struct Row {
        const char* name;
        ULONG style;
        ULONG answer;
    };
    const Row rows[] = {
        {"delete confirmation answered Yes", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, MBID_YES},
        {"delete confirmation answered No", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, MBID_NO},
        {"error box", MB_OK | MB_ERROR, MBID_OK},
    };
    EXPECT_EQ(WinSetMessageBoxHook(RecordingHook), nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        hookCalls.clear();
        hookAnswer = row.answer;
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Delete clock 3?", "Please Confirm", 0, row.style), row.answer);
        ASSERT_EQ(hookCalls.size(), 1u);
        EXPECT_EQ(hookCalls[0].owner, client);
        EXPECT_EQ(hookCalls[0].text, "Delete clock 3?");
        EXPECT_EQ(hookCalls[0].caption, "Please Confirm");
        EXPECT_EQ(hookCalls[0].style, row.style);
        EXPECT_FALSE(anyMessageBox());
    }
    EXPECT_EQ(WinSetMessageBoxHook(nullptr), RecordingHook) << "the previous hook is returned";
}

// --- a real box ------------------------------------------------------------------------

struct BoxStage {
    int ticks = 0;
    bool answered = false;
    QStringList labels;
    QString defaultLabel;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
    QRect geometry;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowFlags flags;
    QSize minimum, maximum;
    std::function<void(QMessageBox*)> answer;
};
BoxStage* boxStage = nullptr;

QMessageBox* openBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    return nullptr;
}

QAbstractButton* buttonLabelled(QMessageBox* box, const QString& label)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == label) return b;
    return nullptr;
}

constexpr ULONG ID_BOXTIMER = 3;

MRESULT EXPENTRY TickingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg != WM_TIMER || SHORT1FROMMP(mp1) != ID_BOXTIMER) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    ++boxStage->ticks;
    QMessageBox* box = openBox();
    if (boxStage->ticks < 2 || !box || boxStage->answered) return 0;
    boxStage->answered = true;
    for (QAbstractButton* b : box->buttons()) boxStage->labels << b->text();
    boxStage->defaultLabel = box->defaultButton() ? box->defaultButton()->text() : QString();
    boxStage->text = box->text();
    boxStage->title = box->windowTitle();
    boxStage->icon = box->icon();
    boxStage->parent = box->parentWidget();
    boxStage->geometry = box->geometry();
    boxStage->modality = box->windowModality();
    boxStage->flags = box->windowFlags();
    boxStage->minimum = box->minimumSize();
    boxStage->maximum = box->maximumSize();
    boxStage->answer(box);
    return 0;
}

class RealMessageBox : public DialogSession {
protected:
    HWND frame = NULLHANDLE, client = NULLHANDLE;
    BoxStage st;

    void SetUp() override
    {
        DialogSession::SetUp();
        boxStage = &st;
        ASSERT_TRUE(WinRegisterClass(hab, "TickingOwner", TickingProc, 0, 0));
        ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
        frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "TickingOwner", "Owner", 0, NULLHANDLE, 1, &client);
        ASSERT_TRUE(frame && client);
        WinSetWindowPos(frame, HWND_TOP, 40, 40, 320, 240, SWP_MOVE | SWP_SIZE | SWP_SHOW);
        ASSERT_TRUE(WinStartTimer(hab, client, ID_BOXTIMER, 20));
    }

    void TearDown() override
    {
        WinStopTimer(hab, client, ID_BOXTIMER);
        if (frame) WinDestroyWindow(frame);
        DialogSession::TearDown();
    }
};

auto click(const char* label)
{
    return [label](QMessageBox* box) {
        QAbstractButton* b = buttonLabelled(box, QString::fromUtf8(label));
        ASSERT_TRUE(b) << label;
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

auto key(Qt::Key k)
{
    return [k](QMessageBox* box) { QTest::keyClick(box, k); };
}

auto closeBox()
{
    return [](QMessageBox* box) { box->close(); };
}

// The action, and where it leaves the box open, a click on the button, so
// that an action the box ignores shows as that button's answer, not a hang.
auto orElseClick(std::function<void(QMessageBox*)> action, const char* label)
{
    return [action, label](QMessageBox* box) {
        QPointer<QMessageBox> guard(box);
        action(box);
        if (guard && guard->isVisible()) click(label)(box);
    };
}

TEST_F(RealMessageBox, AnsweredByItsButtonsWhileTimersRun)
{
    struct Row {
        const char* name;
        ULONG style;
        std::function<void(QMessageBox*)> answer;
        ULONG expected;
    };
    const Row rows[] = {
        {"Yes of Yes/No", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, click("&Yes"), MBID_YES},
        {"No of Yes/No", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, click("&No"), MBID_NO},
        {"OK of OK/Cancel", MB_OKCANCEL, click("OK"), MBID_OK},
        {"Cancel of OK/Cancel", MB_OKCANCEL, click("Cancel"), MBID_CANCEL},
        {"Esc is Cancel", MB_OKCANCEL, key(Qt::Key_Escape), MBID_CANCEL},
        {"Esc is Cancel where there are Yes and No too", MB_YESNOCANCEL, orElseClick(key(Qt::Key_Escape), "&Yes"),
         MBID_CANCEL},
        {"Esc is No without Cancel", MB_YESNO | MB_ICONQUESTION | MB_MOVEABLE, orElseClick(key(Qt::Key_Escape), "&Yes"),
         MBID_NO},
        {"closing a question without Cancel is No", MB_YESNO, orElseClick(closeBox(), "&Yes"), MBID_NO},
        {"Enter presses the second default", MB_YESNOCANCEL | MB_DEFBUTTON2, key(Qt::Key_Return), MBID_NO},
        {"closing a box with one button", MB_OK | MB_ERROR, closeBox(), MBID_OK},
        {"closing is Cancel where there is one", MB_RETRYCANCEL, closeBox(), MBID_CANCEL},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        st = BoxStage{};
        st.answer = row.answer;
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Delete clock 3?", "Please Confirm", 0, row.style),
                  row.expected);
        EXPECT_TRUE(st.answered);
        EXPECT_GE(st.ticks, 2) << "the owner's timer ran while the box was open";
        EXPECT_EQ(st.text, QStringLiteral("Delete clock 3?"));
        EXPECT_EQ(st.title, QStringLiteral("Please Confirm"));
        EXPECT_EQ(st.parent, pmwin::widgetOf(frame)) << "owned by the owner's frame";
        EXPECT_EQ(st.modality, Qt::WindowModal);
        EXPECT_EQ(openBox(), nullptr) << "the box is gone once answered";
    }
}

// Tab from the default button goes once round the buttons; Shift+Tab back.
// The keys go to the box's own focus, whichever window the desktop made active.
TEST_F(RealMessageBox, TabGoesRoundTheButtonsAndShiftTabRetracesIt)
{
    QStringList forward, backward;
    auto walk = [](QMessageBox* box, Qt::Key k, QStringList& seen) {
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(box->focusWidget(), k);
            auto* b = qobject_cast<QAbstractButton*>(box->focusWidget());
            seen << (b ? b->text() : QString());
        }
    };
    st.answer = [&](QMessageBox* box) {
        ASSERT_TRUE(box->focusWidget());
        walk(box, Qt::Key_Tab, forward);
        walk(box, Qt::Key_Backtab, backward);
        click("Cancel")(box);
    };
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Text", "Title", 0, MB_YESNOCANCEL), ULONG(MBID_CANCEL));
    EXPECT_EQ(forward, (QStringList{QStringLiteral("&No"), QStringLiteral("Cancel"), QStringLiteral("&Yes")}));
    EXPECT_EQ(backward, (QStringList{QStringLiteral("Cancel"), QStringLiteral("&No"), QStringLiteral("&Yes")}));
}

TEST_F(RealMessageBox, ShowsPmLabelsIconAndDefault)
{
    st.answer = click("Cancel");
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Text", "Title", 0, MB_YESNOCANCEL | MB_DEFBUTTON3 | MB_ICONHAND),
              ULONG(MBID_CANCEL));
    EXPECT_EQ(st.labels, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("Cancel")}));
    EXPECT_EQ(st.defaultLabel, QStringLiteral("Cancel"));
    EXPECT_EQ(st.icon, QMessageBox::Critical);
}

// As PM's: the desktop takes it for a dialog of one size, which it neither
// maximises nor lets the user resize.
TEST_F(RealMessageBox, IsADialogOfFixedSizeWithoutMaximising)
{
    const std::string longLine(300, 'x');
    struct Row {
        const char* name;
        HWND owner;
        const char* text;
    } rows[] = {
        {"owned by a window", client, "Delete clock 2?"},
        {"owned by the desktop", HWND_DESKTOP, "Error 4711"},
        {"a long line", client, longLine.c_str()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        st = BoxStage{};
        st.answer = click("OK");
        EXPECT_EQ(WinMessageBox(HWND_DESKTOP, r.owner, r.text, "Title", 0, MB_OK), ULONG(MBID_OK));
        EXPECT_EQ(st.flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_FALSE(st.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(st.minimum, st.geometry.size());
        EXPECT_EQ(st.maximum, st.geometry.size());
    }
}

TEST_F(RealMessageBox, DesktopOwnedBoxHasNoParent)
{
    st.answer = click("OK");
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Error 4711", "Error", 0, MB_OK | MB_ICONEXCLAMATION),
              ULONG(MBID_OK));
    EXPECT_EQ(st.parent, nullptr);
    EXPECT_EQ(st.icon, QMessageBox::Warning);
}

// The reset prompt comes before the main window was ever shown; after OK the
// window loses its title bar and appears.
TEST_F(RealMessageBox, AWindowNotYetShownOwnsABoxCentredOnTheScreenAndAppearsAfterIt)
{
    ULONG fl = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON;
    HWND hiddenClient = NULLHANDLE;
    HWND hidden = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "TickingOwner", "Hidden", 0, NULLHANDLE, 2, &hiddenClient);
    ASSERT_TRUE(hidden);
    st.answer = key(Qt::Key_Return);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, hidden, "Reset?", "Reset Configuration", 0,
                            MB_OKCANCEL | MB_WARNING | MB_MOVEABLE),
              ULONG(MBID_OK));
    ASSERT_TRUE(st.answered);
    EXPECT_EQ(st.parent, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((st.geometry.center() - screen.center()).manhattanLength(), 4)
        << "box at " << st.geometry.x() << "," << st.geometry.y();

    for (ULONG id : {FID_TITLEBAR, FID_SYSMENU, FID_MINMAX})
        WinSetParent(WinWindowFromID(hidden, id), HWND_OBJECT, FALSE);
    WinSendMsg(hidden, WM_UPDATEFRAME, MPFROMLONG(FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_MAXBUTTON),
               MPVOID);
    WinSetWindowPos(hidden, HWND_TOP, 50, 60, 250, 175, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    QWidget* w = pmwin::widgetOf(hidden);
    ASSERT_TRUE(w && w->windowHandle());
    EXPECT_TRUE(w->windowHandle()->isVisible()) << "the window reached the screen";
    WinDestroyWindow(hidden);
}

TEST_F(RealMessageBox, UnknownButtonSetShowsNothing)
{
    st.answer = click("OK");
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, client, "Text", "Title", 0, 0x000F), ULONG(MBID_ERROR));
    EXPECT_FALSE(st.answered);
}

}  // namespace
