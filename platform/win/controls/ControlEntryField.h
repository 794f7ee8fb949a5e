// What the entry field shares with the rest of the window layer.
#pragma once

#include <QString>

#include <cstddef>

namespace pmwin {

// Takes a text and a limit in bytes of UTF-8; returns its longest start of
// whole characters (code points) whose UTF-8 form fits the limit.
QString cutToByteLimit(const QString& text, size_t cbLimit);

}  // namespace pmwin
