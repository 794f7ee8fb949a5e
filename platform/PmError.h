// The error of the last failed call, which WinGetLastError reads: the window
// layer and the graphics engine both record theirs here.
#pragma once

#include "platform/os2def.h"

namespace pmwin {

inline ERRORID& lastErrorRecord()
{
    static ERRORID error = 0;
    return error;
}

// Records a PM error (with PM's error severity) for WinGetLastError; 0 clears it.
inline void setLastError(ERRORID err)
{
    constexpr ULONG SEVERITY_ERROR = 0x0004;
    lastErrorRecord() = err ? ((SEVERITY_ERROR << 16) | (err & 0xFFFF)) : 0;
}

}  // namespace pmwin
