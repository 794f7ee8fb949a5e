// PM's virtual keys and Qt's keys, both ways from one table. Private to
// platform/win.
#pragma once

#include "platform/win/pmwin.h"

namespace pmwin {

// The virtual key of a Qt key (Qt::Key), or 0 for a key without one.
USHORT virtualKeyOfQtKey(int qtKey);

// The Qt key of a virtual key, or 0 for one that is no key (the mouse
// buttons).
int qtKeyOfVirtualKey(USHORT vk);

}  // namespace pmwin
