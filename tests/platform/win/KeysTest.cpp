// PM's virtual keys and Qt's keys: every virtual key of pmwin.h, both ways.
#include <gtest/gtest.h>

#include <Qt>

#include "platform/win/WinKeys.h"

namespace {

using pmwin::qtKeyOfVirtualKey;
using pmwin::virtualKeyOfQtKey;

struct KeyRow {
    const char* name;
    USHORT vk;
    int qtKey;  // 0: no key of its own
};

const KeyRow keyRows[] = {
    // mouse buttons
    {"VK_BUTTON1", VK_BUTTON1, 0},
    {"VK_BUTTON2", VK_BUTTON2, 0},
    {"VK_BUTTON3", VK_BUTTON3, 0},
    // editing and moving
    {"VK_BREAK", VK_BREAK, Qt::Key_Pause},
    {"VK_BACKSPACE", VK_BACKSPACE, Qt::Key_Backspace},
    {"VK_TAB", VK_TAB, Qt::Key_Tab},
    {"VK_BACKTAB", VK_BACKTAB, Qt::Key_Backtab},
    {"VK_NEWLINE", VK_NEWLINE, Qt::Key_Return},
    {"VK_ENTER", VK_ENTER, Qt::Key_Enter},
    {"VK_ESC", VK_ESC, Qt::Key_Escape},
    {"VK_SPACE", VK_SPACE, Qt::Key_Space},
    {"VK_PAGEUP", VK_PAGEUP, Qt::Key_PageUp},
    {"VK_PAGEDOWN", VK_PAGEDOWN, Qt::Key_PageDown},
    {"VK_END", VK_END, Qt::Key_End},
    {"VK_HOME", VK_HOME, Qt::Key_Home},
    {"VK_LEFT", VK_LEFT, Qt::Key_Left},
    {"VK_UP", VK_UP, Qt::Key_Up},
    {"VK_RIGHT", VK_RIGHT, Qt::Key_Right},
    {"VK_DOWN", VK_DOWN, Qt::Key_Down},
    {"VK_INSERT", VK_INSERT, Qt::Key_Insert},
    {"VK_DELETE", VK_DELETE, Qt::Key_Delete},
    // modifiers, which come as keys of their own
    {"VK_SHIFT", VK_SHIFT, Qt::Key_Shift},
    {"VK_CTRL", VK_CTRL, Qt::Key_Control},
    {"VK_ALT", VK_ALT, Qt::Key_Alt},
    // function keys
    {"VK_F1", VK_F1, Qt::Key_F1},
    {"VK_F2", VK_F2, Qt::Key_F2},
    {"VK_F3", VK_F3, Qt::Key_F3},
    {"VK_F4", VK_F4, Qt::Key_F4},
    {"VK_F5", VK_F5, Qt::Key_F5},
    {"VK_F6", VK_F6, Qt::Key_F6},
    {"VK_F7", VK_F7, Qt::Key_F7},
    {"VK_F8", VK_F8, Qt::Key_F8},
    {"VK_F9", VK_F9, Qt::Key_F9},
    {"VK_F10", VK_F10, Qt::Key_F10},
    {"VK_MENU", VK_MENU, Qt::Key_F10},
    {"VK_F11", VK_F11, Qt::Key_F11},
    {"VK_F12", VK_F12, Qt::Key_F12},
};

TEST(Keys, EveryVirtualKeyGoesToItsQtKeyAndBack)
{
    for (const KeyRow& r : keyRows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(qtKeyOfVirtualKey(r.vk), r.qtKey);
        if (r.qtKey) {
            EXPECT_EQ(virtualKeyOfQtKey(r.qtKey), r.vk);
        }
    }
}

// Any virtual key the layer hands to Qt comes back as itself, so an
// accelerator and a WM_CHAR speak of the same key.
TEST(Keys, NoTwoVirtualKeysShareAQtKey)
{
    for (USHORT vk = 1; vk <= 0xFF; ++vk) {
        const int qtKey = qtKeyOfVirtualKey(vk);
        if (qtKey) {
            EXPECT_EQ(virtualKeyOfQtKey(qtKey), vk) << "virtual key " << vk;
        }
    }
}

TEST(Keys, KeysWithoutAVirtualKeyGetNone)
{
    for (int qtKey : {int(Qt::Key_A), int(Qt::Key_0), int(Qt::Key_Menu), int(Qt::Key_F13), int(Qt::Key_unknown)}) {
        SCOPED_TRACE(qtKey);
        EXPECT_EQ(virtualKeyOfQtKey(qtKey), 0);
    }
}

}  // namespace
