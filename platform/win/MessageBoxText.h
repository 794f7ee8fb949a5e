// The parts of a message box that need no desktop: its buttons and what it
// answers, and the line it prints when there is no desktop to show it on.
#pragma once

#include <string>
#include <vector>

#include "platform/win/pmwin.h"

namespace pmwin {

struct BoxButton {
    const char* text;  // PM's label, "~" before the mnemonic
    ULONG mbid;
};

// The buttons of a style, left to right; empty for an unknown button set.
std::vector<BoxButton> boxButtonsOf(ULONG flStyle);

// The index of the default button (MB_DEFBUTTON1..3; the first when the
// style names a button that is not there).
size_t defaultButtonOf(ULONG flStyle, size_t cButtons);

// What closing the box (or Escape) answers: Cancel where there is one, else
// No, else the only button; MBID_ERROR when the box cannot be closed without
// a choice.
ULONG closingAnswerOf(ULONG flStyle);

// "<caption>: <text>" and a newline, for stderr.
std::string consoleMessageText(PCSZ pszCaption, PCSZ pszText);

// The answer without a desktop: MBID_CANCEL when the box has a Cancel
// button, else MBID_OK.
ULONG consoleAnswerOf(ULONG flStyle);

}  // namespace pmwin
