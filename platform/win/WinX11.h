// What the X11 parts of the window layer share: the display's connection
// and xcb's replies, which are malloc'ed.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace pmwin {

// The connection Qt holds to the X11 display; nullptr on any other desktop.
xcb_connection_t* displayConnection();

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace pmwin
