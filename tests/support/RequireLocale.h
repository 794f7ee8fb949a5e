// The locales the tests read must be generated on the test machine, e.g.
// `localedef -i th_TH -f UTF-8 th_TH.UTF-8` (scripts/deps.sh does it for
// ./test); a missing one fails the test, never skips it.
#pragma once

#include <gtest/gtest.h>
#include <locale.h>

inline void RequireLocale(const char* name)
{
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t{});
    ASSERT_NE(loc, locale_t{}) << "locale " << name << " is not installed (generate it with localedef)";
    freelocale(loc);
}
