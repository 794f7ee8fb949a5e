// glibc's newlocale leaks its copy of LOCPATH on every call while LOCPATH is
// set; a test that sets it holds one of these while it looks locales up.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
using GlibcLocpathLeak = __lsan::ScopedDisabler;
#else
struct GlibcLocpathLeak {};
#endif
