#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/PrintClocks.h"
#include "app/SettingsProfile.h"
#include "panel/PanelData.h"
#include "resources/Resources.h"
#include "tests/platform/prf/ProfileTestSupport.h"

namespace {

// A description of more characters than the panel's 8-bit field holds in
// UTF-8 still prints whole.
TEST(PrintClocks, LongDescriptionsInWideScriptsPrintWhole)
{
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    WinBindModuleResources(NULLHANDLE, &ProgramResources);
    prftest::ScratchDir dir;
    const std::string path = dir.File("horaveld.ini");

    WTDPANELDATA d;
    InitDefaultPanelData(&d, "Asia/Tokyo", nullptr);
    d.flFlags = WTDF_LINES | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
    std::strcpy(d.szLocale, "univ");
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        d.uniDesc[i] = 0x6642;  // 時, three bytes in UTF-8
        expected += "\xE6\x99\x82";
    }
    BYTE record[WTD_RECORD_SIZE];
    PackPanelData(&d, record);
    const USHORT count = 1;
    HINI hini = PrfOpenProfile(NULLHANDLE, path.c_str());
    ASSERT_NE(hini, NULLHANDLE);
    PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, "Count", &count, sizeof count);
    PrfWriteProfileData(hini, PRF_APP_CLOCKDATA, "WTDPanel00", record, sizeof record);
    ASSERT_TRUE(PrfCloseProfile(hini));
    SetSettingsProfileFile(path.c_str());

    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(PrintClocks(1719835200, out), 0);
    std::rewind(out);
    char line[2048] = "";
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    std::fclose(out);
    EXPECT_EQ(std::string(line), "1\t" + expected + "\t21:00:00\t2024-07-01\t\t\t\n");
}

}  // namespace
