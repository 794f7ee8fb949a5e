// A clock's date as a screen reader hears it, in a translation whose date
// format holds more than ASCII.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "panel/DisplayPanel.h"
#include "platform/win/WinText.h"
#include "record/PanelData.h"
#include "resources/Resources.h"
#include "tests/panel/PainterFixture.h"
#include "tests/support/RequireLocale.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/UtcTime.h"

namespace {

class SpokenDate : public paintertest::PainterTest {
protected:
    void SetUp() override
    {
        WinBindModuleResources(NULLHANDLE, &ProgramResources);
        paintertest::PainterTest::SetUp();
    }
    void TearDown() override
    {
        paintertest::PainterTest::TearDown();
        WinBindModuleResources(NULLHANDLE, nullptr);
    }
};

TEST_F(SpokenDate, ATranslatedFormatBeyondAsciiIsHeardAsWritten)
{
    RequireLocale("zh_CN.UTF-8");
    std::string heard;
    {
        ScopedEnv language("LANGUAGE", "zh_CN"), locale("LC_ALL", "zh_CN.UTF-8");
        pmwin::rereadInterfaceLanguage();
        WTDPANELDATA d;
        InitDefaultPanelData(&d, "UTC0", reinterpret_cast<const UniChar*>(u"Here"));
        std::strncpy(d.szLocale, "univ", WTD_LOCALE_MAX);
        HWND h = WinCreateWindow(owner, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, 0, 200, 100, owner, HWND_TOP, 5000, &d,
                                 nullptr);
        ASSERT_TRUE(h);
        WinSendMsg(h, WTDM_TICK, MPFROMLONG(ULONG(UtcSeconds("2026-06-30 16:07:42"))), MPVOID);
        CHAR sz[512] = "";
        WinSendMsg(h, WM_QUERYACCTEXT, MPFROM2SHORT(ACCT_TEXT, sizeof sz), MPFROMP(sz));
        heard = sz;
        WinDestroyWindow(h);
    }
    pmwin::rereadInterfaceLanguage();
    EXPECT_NE(heard.find("2026年6月30日 Tuesday"), std::string::npos) << heard;
}

}  // namespace
