// A clock's record as the settings profile holds it: the input is the value
// of the item "WTDPanel00", read as the shell reads it at start. A record
// that is accepted becomes a panel, which runs on it as the window would.
#include "app/SettingsProfile.h"
#include "tests/fuzz/FuzzSupport.h"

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
    const HWND hwndPanel = CreateFuzzPanel(&record);
    if (!hwndPanel) return 0;
    ExerciseFuzzPanel(hwndPanel);
    WinDestroyWindow(hwndPanel);
    DrainFuzzQueue();
    return 0;
}
