// A clock's appearance record as the settings profile holds it: the input is
// the value of the item "WTDLook00", read as the shell reads it at start and
// set on a default clock, which then runs and paints in that font and those
// colours. What was set must be what the next save collects.
#include <cstring>

#include "app/SettingsProfile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const HINI hini = WriteFuzzClockItem(PRF_KEY_LOOK, data, size);

    WTDLOOK look;
    if (!ReadClockLook(hini, 0, &look)) {
        FUZZ_CHECK(size != WTD_LOOK_SIZE);
        return 0;
    }
    FUZZ_CHECK(size == WTD_LOOK_SIZE);
    FUZZ_CHECK(std::strlen(look.szFaceName) <= WTD_FACENAME_MAX);

    WTDPANELDATA record;
    const UniChar uniDesc[] = {'F', 'u', 'z', 'z', 0};
    InitDefaultPanelData(&record, "CET-1CEST", uniDesc);
    const HWND hwndPanel = CreateFuzzPanel(&record);
    FUZZ_CHECK(hwndPanel);
    ApplyLook(hwndPanel, &look);
    ExerciseFuzzPanel(hwndPanel);

    WTDLOOK collected;
    CollectLook(hwndPanel, &collected);
    FUZZ_CHECK(std::strcmp(collected.szFaceName, look.szFaceName) == 0);
    const ULONG WTDLOOK::*colours[] = {&WTDLOOK::clrBackground, &WTDLOOK::clrForeground, &WTDLOOK::clrBorder,
                                       &WTDLOOK::clrSeparator};
    for (auto colour : colours)
        if (look.*colour <= 0x00FFFFFF) FUZZ_CHECK(collected.*colour == look.*colour);
    WinDestroyWindow(hwndPanel);
    DrainFuzzQueue();
    return 0;
}
