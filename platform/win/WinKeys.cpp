#include "platform/win/WinKeys.h"

#include <Qt>

namespace pmwin {
namespace {

struct KeyPair {
    USHORT vk;
    Qt::Key qtKey;
};

// Return is PM's new-line key, the keypad's Enter its enter key; Pause
// stands for Break, which Linux keyboards have no key of its own for.
constexpr KeyPair keyPairs[] = {
    {VK_BREAK, Qt::Key_Pause},     {VK_BACKSPACE, Qt::Key_Backspace}, {VK_TAB, Qt::Key_Tab},
    {VK_BACKTAB, Qt::Key_Backtab}, {VK_NEWLINE, Qt::Key_Return},      {VK_SHIFT, Qt::Key_Shift},
    {VK_CTRL, Qt::Key_Control},    {VK_ALT, Qt::Key_Alt},             {VK_ESC, Qt::Key_Escape},
    {VK_SPACE, Qt::Key_Space},     {VK_PAGEUP, Qt::Key_PageUp},       {VK_PAGEDOWN, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},         {VK_HOME, Qt::Key_Home},           {VK_LEFT, Qt::Key_Left},
    {VK_UP, Qt::Key_Up},           {VK_RIGHT, Qt::Key_Right},         {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},   {VK_DELETE, Qt::Key_Delete},       {VK_ENTER, Qt::Key_Enter},
    {VK_F1, Qt::Key_F1},           {VK_F2, Qt::Key_F2},               {VK_F3, Qt::Key_F3},
    {VK_F4, Qt::Key_F4},           {VK_F5, Qt::Key_F5},               {VK_F6, Qt::Key_F6},
    {VK_F7, Qt::Key_F7},           {VK_F8, Qt::Key_F8},               {VK_F9, Qt::Key_F9},
    {VK_F10, Qt::Key_F10},         {VK_F11, Qt::Key_F11},             {VK_F12, Qt::Key_F12},
};

}  // namespace

USHORT virtualKeyOfQtKey(int qtKey)
{
    for (const KeyPair& k : keyPairs)
        if (k.qtKey == qtKey) return k.vk;
    return 0;
}

int qtKeyOfVirtualKey(USHORT vk)
{
    for (const KeyPair& k : keyPairs)
        if (k.vk == vk) return k.qtKey;
    return 0;
}

}  // namespace pmwin
