// A dialog of one's own for a control's tests: the test gives the template's
// items, the fixture loads it from a module of its own and records what the
// controls tell the dialog (WM_CONTROL, WM_COMMAND) without ending it.
#pragma once

#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <vector>

#include "DialogFixture.h"

namespace ctltest {

constexpr HMODULE NOTICE_MODULE = 0x61;
constexpr ULONG IDD_NOTICE = 1;

struct Notice {
    ULONG msg;
    USHORT id;
    USHORT code;  // WM_CONTROL: the notification; WM_COMMAND: the source
    HWND hwnd;    // WM_CONTROL: mp2
};

inline std::vector<Notice>* notices = nullptr;

// What the dialog does on a WM_CONTROL after recording it, if anything.
inline std::function<void(HWND hwndDlg, USHORT id, USHORT code)> onControl;

// Types text into w one character at a time, as a keyboard with those keys
// would (QTest's own clicks know ASCII only).
inline void typeText(QWidget* w, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
        QApplication::sendEvent(w, &release);
        i += n - 1;
    }
}

inline MRESULT EXPENTRY NoticeDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
    case WM_CONTROL:
        if (notices) notices->push_back({msg, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), HWNDFROMMP(mp2)});
        if (onControl) onControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        return 0;
    case WM_COMMAND:
        if (notices) notices->push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), NULLHANDLE});
        return 0;
    default:
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

class ControlDialog : public dlgtest::DialogSession {
protected:
    std::vector<Notice> seen;
    HWND dlg = NULLHANDLE;

    // Loads a dialog holding items; the fixture keeps them for the dialog's life.
    void load(std::vector<RESDLGITEM> items)
    {
        items_ = std::move(items);
        dialog_ = {IDD_NOTICE, "Controls", 10, 10, 200, 100, WS_VISIBLE | FS_DLGBORDER, FCF_TITLEBAR,
                   "9.WarpSans", 850, items_.data(), ULONG(items_.size())};
        module_ = {nullptr, 0, nullptr, 0, nullptr, 0, &dialog_, 1, nullptr, 0, nullptr, 0};
        WinBindModuleResources(NOTICE_MODULE, &module_);
        notices = &seen;
        dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, NoticeDlgProc, NOTICE_MODULE, IDD_NOTICE, nullptr);
        ASSERT_TRUE(dlg);
        seen.clear();
    }

    void TearDown() override
    {
        notices = nullptr;
        onControl = nullptr;
        if (dlg) WinDestroyWindow(dlg);
        WinBindModuleResources(NOTICE_MODULE, nullptr);
        dlgtest::DialogSession::TearDown();
    }

    HWND item(ULONG id) const { return WinWindowFromID(dlg, id); }
    QWidget* widget(ULONG id) const { return pmwin::widgetOf(item(id)); }

    // The notification codes that control id sent, in order.
    std::vector<USHORT> codesFrom(ULONG id) const
    {
        std::vector<USHORT> codes;
        for (const Notice& n : seen)
            if (n.msg == WM_CONTROL && n.id == id) codes.push_back(n.code);
        return codes;
    }

    // Shows the dialog and gives the control the focus, so keys reach it.
    void focus(ULONG id)
    {
        QWidget* frame = pmwin::widgetOf(dlg);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        WinSetFocus(HWND_DESKTOP, item(id));
    }

    // Enter and Escape pressed in control id act as the dialog's OK and
    // Cancel, as a user expects anywhere but in a list.
    void expectEnterAndEscapeReachTheDialog(ULONG id)
    {
        struct Row {
            const char* name;
            Qt::Key key;
            USHORT command;
        };
        const Row rows[] = {{"Enter", Qt::Key_Return, DID_OK}, {"Escape", Qt::Key_Escape, DID_CANCEL}};
        focus(id);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            seen.clear();
            QTest::keyClick(widget(id), row.key);
            pumpUntil([this] { return !seen.empty() && seen.back().msg == WM_COMMAND; });
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.back().msg, ULONG(WM_COMMAND));
            EXPECT_EQ(seen.back().id, row.command);
        }
    }

private:
    std::vector<RESDLGITEM> items_;
    RESDIALOG dialog_{};
    RESMODULE module_{};
};

}  // namespace ctltest
