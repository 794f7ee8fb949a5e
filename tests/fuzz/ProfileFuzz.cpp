// A whole settings file: the input is written as the file and opened as the
// program opens its profile, both ways: for reading, with every clock made
// and ticked as --print does, and for writing, as the window does at start,
// with every item of every clock read. Nothing is saved.
#include <cstring>

#include "app/Horaveld.h"
#include "app/PrintClocks.h"
#include "app/SettingsProfile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr int64_t kAt = 1719835200;  // 2024-07-01 12:00 UTC

void ReadEveryItem(const FuzzSession& session)
{
    static AppData app;
    InitAppData(&app, session.hab, session.hmq);
    OpenSettingsProfile(&app);
    if (!app.hini) return;
    ReadPreferences(&app);
    ReadClockCount(&app);
    FUZZ_CHECK(app.count <= MAX_CLOCKS);
    for (USHORT i = 0; i < MAX_CLOCKS + 1; ++i) {
        WTDPANELDATA record;
        if (ReadClockRecord(app.hini, i, &record) && (record.flFlags & WTDF_COORDS))
            FUZZ_CHECK(CoordsInRange(&record.coords));
        WTDLOOK look;
        if (ReadClockLook(app.hini, i, &look)) FUZZ_CHECK(std::strlen(look.szFaceName) <= WTD_FACENAME_MAX);
    }
    SWP swp;
    if (ReadWindowPosition(app.hini, &swp)) FUZZ_CHECK(swp.cx > 0 && swp.cy > 0);
    ForgetSettingsProfile(&app);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzSession& session = TheFuzzSession();
    static std::FILE* const devnull = std::fopen("/dev/null", "w");
    static const std::string path = FuzzScratchFile(PROFILE_FILENAME);
    SetSettingsProfileFile(path.c_str());

    FuzzRemoveProfile(path);
    FUZZ_CHECK(FuzzWriteFile(path, data, size));
    PrintClocks(kAt, devnull);
    DrainFuzzQueue();

    FuzzRemoveProfile(path);
    FUZZ_CHECK(FuzzWriteFile(path, data, size));
    ReadEveryItem(session);
    DrainFuzzQueue();
    FuzzRemoveProfile(path);
    return 0;
}
