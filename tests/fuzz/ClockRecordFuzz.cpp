// A clock's record as the settings profile holds it: the input is the value
// of the item "WTDPanel00", read as the shell reads it at start. A record
// that is accepted becomes a panel, which runs on it as the window would;
// the record the panel gives back for the next save must keep what was
// read.
#include <cstring>

#include "app/SettingsProfile.h"
#include "panel/DisplayPanel.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool SameText(const UniChar* a, const UniChar* b, size_t cMax)
{
    for (size_t i = 0; i < cMax; ++i) {
        if (a[i] != b[i]) return false;
        if (a[i] == 0) return true;
    }
    return true;
}

// The format of a custom style stays as it was; the others the panel
// resolves from its locale.
bool IsOwnFormat(ULONG flFlags, ULONG flCustom, ULONG flAlt, const UniChar* puniFormat)
{
    return (flFlags & flCustom) && !(flFlags & flAlt) && puniFormat[0] != 0;
}

void CheckKept(HWND hwndPanel, const WTDPANELDATA& read)
{
    WTDPANELDATA saved;
    std::memset(&saved, 0, sizeof saved);
    saved.cb = WTD_RECORD_SIZE;
    FUZZ_CHECK(LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&saved), MPVOID)));
    FUZZ_CHECK(saved.flFlags == read.flFlags);
    FUZZ_CHECK(std::memcmp(&saved.coords, &read.coords, sizeof saved.coords) == 0);
    FUZZ_CHECK(saved.bDescWidth == read.bDescWidth);
    FUZZ_CHECK(std::strcmp(saved.szTZ, read.szTZ) == 0);
    FUZZ_CHECK(SameText(saved.uniDesc, read.uniDesc, WTD_DESC_MAX + 1));
    if (IsOwnFormat(read.flFlags, WTDF_TIME_CUSTOM, WTDF_TIME_ALT, read.uniTimeFormat))
        FUZZ_CHECK(SameText(saved.uniTimeFormat, read.uniTimeFormat, WTD_FORMAT_MAX + 1));
    if (IsOwnFormat(read.flFlags, WTDF_DATE_CUSTOM, WTDF_DATE_ALT, read.uniDateFormat))
        FUZZ_CHECK(SameText(saved.uniDateFormat, read.uniDateFormat, WTD_FORMAT_MAX + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const HINI hini = WriteFuzzClockItem(PRF_KEY_PANEL, data, size);
    WTDPANELDATA record;
    if (!ReadClockRecord(hini, 0, &record)) {
        FUZZ_CHECK(size != WTD_RECORD_SIZE);
        return 0;
    }
    FUZZ_CHECK(size == WTD_RECORD_SIZE);
    if (record.flFlags & WTDF_COORDS) FUZZ_CHECK(CoordsInRange(&record.coords));
    // A place read into range stays as it is, so the next start reads what
    // this one saves.
    WTDCOORDS again = record.coords;
    if (NormaliseCoords(&again)) FUZZ_CHECK(std::memcmp(&again, &record.coords, sizeof again) == 0);
    const HWND hwndPanel = CreateFuzzPanel(&record);
    if (!hwndPanel) return 0;
    ExerciseFuzzPanel(hwndPanel);
    CheckKept(hwndPanel, record);
    WinDestroyWindow(hwndPanel);
    DrainFuzzQueue();
    return 0;
}
