// The separators of PM_Default_National read from a locale's formats; not
// for the program.
#pragma once

#include <string>
#include <string_view>

namespace prf_detail {

// Takes a locale's time (date) format with %T, %R and %r written out;
// returns the literal text that stands between each two neighbouring hour,
// minute and second fields (date fields) when it is the same everywhere and
// made of punctuation and spaces, else ":" ("/").
std::wstring TimeSeparatorOf(std::wstring_view timeFormat);
std::wstring DateSeparatorOf(std::wstring_view dateFormat);

}  // namespace prf_detail
