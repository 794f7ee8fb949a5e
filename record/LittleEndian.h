// Stored numbers are little-endian whatever the host: the settings profile's
// values and the clock record's fields.
#pragma once

#include "platform/os2def.h"

// The cb (1 … 4) bytes at ab as a number.
inline ULONG GetLittleEndian(const BYTE* ab, int cb)
{
    ULONG v = 0;
    for (int i = cb - 1; i >= 0; --i) v = v << 8 | ab[i];
    return v;
}

// Writes the low cb (1 … 4) bytes of v at ab.
inline void PutLittleEndian(ULONG v, BYTE* ab, int cb)
{
    for (int i = 0; i < cb; ++i) ab[i] = static_cast<BYTE>(v >> (8 * i));
}
