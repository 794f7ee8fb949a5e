// The main window of AppFixture with real clock panels and a settings
// profile of its own in a scratch directory, with short forms for writing
// the profile as another program would and for starting the clocks again.
#pragma once

#include <optional>
#include <string>

#include "AppFixture.h"
#include "app/Appearance.h"
#include "app/ClockCollection.h"
#include "app/SettingsProfile.h"
#include "tests/platform/prf/PrfFixture.h"

class ProfileFixture : public AppFixture {
protected:
    prftest::ScratchDir dir;
    std::string path;

    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
        std::snprintf(app.envTZ, sizeof app.envTZ, "EST5EDT");
        path = dir.File("horaveld.ini");
        SetSettingsProfileFile(path.c_str());
    }

    void TearDown() override
    {
        if (app.hini) PrfCloseProfile(app.hini);
        app.hini = NULLHANDLE;
        SetSettingsProfileFile(nullptr);
        AppFixture::TearDown();
    }

    // Writes items as one save of another program.
    void Put(std::initializer_list<std::pair<std::string, std::string>> items, const char* pszApp = PRF_APP_CLOCKDATA)
    {
        HINI hini = PrfOpenProfile(hab, path.c_str());
        ASSERT_NE(hini, NULLHANDLE);
        for (const auto& [key, bytes] : items) ASSERT_TRUE(prftest::Put(hini, pszApp, key.c_str(), bytes));
        ASSERT_TRUE(PrfCloseProfile(hini));
    }

    std::optional<std::string> Get(const char* pszApp, const char* pszKey)
    {
        HINI hini = PrfOpenProfileReadOnly(hab, path.c_str());
        if (!hini) return std::nullopt;
        std::optional<std::string> value = prftest::Get(hini, pszApp, pszKey);
        PrfCloseProfile(hini);
        return value;
    }

    // Opens the profile and creates the clocks as the start does, answering
    // the reset prompt with boxAnswer.
    BOOL StartClocks()
    {
        OpenSettingsProfile(&app);
        return CreateClocks(&app, client, frame, TRUE);
    }

    // The clocks go and the record returns to its state before the profile
    // was read, as in a new run of the program.
    void Restart()
    {
        ForgetClocks();
        ASSERT_TRUE(StartClocks());
        app.columns = ColumnCount(app.count, app.perColumn);
    }

    void ForgetClocks()
    {
        for (HWND& h : app.panels) {
            if (h) WinDestroyWindow(h);
            h = NULLHANDLE;
        }
        if (app.hini) PrfCloseProfile(app.hini);
        app.hini = NULLHANDLE;
        app.count = 0;
        app.flags = 0;
        app.perColumn = 0;
        app.compactThreshold = DEFAULT_COMPACT_THRESHOLD;
        app.descWidth = DEFAULT_DESC_WIDTH;
        app.fDayMark = TRUE;
        app.atHand = 0;
        boxes.clear();
    }

    static std::string Key(const char* pszPrefix, USHORT i)
    {
        CHAR sz[16];
        ClockKey(pszPrefix, i, sz, sizeof sz);
        return sz;
    }

    static std::string Bytes(const WTDPANELDATA& data)
    {
        BYTE ab[WTD_RECORD_SIZE];
        PackPanelData(&data, ab);
        return std::string(reinterpret_cast<const char*>(ab), sizeof ab);
    }

    static std::string Bytes(const WTDLOOK& look)
    {
        BYTE ab[WTD_LOOK_SIZE];
        PackLook(&look, ab);
        return std::string(reinterpret_cast<const char*>(ab), sizeof ab);
    }

    static std::string Number(ULONG v, int cb)
    {
        std::string s;
        for (int i = 0; i < cb; ++i) s += char(v >> (8 * i));
        return s;
    }

    // A record as the clock setup page leaves one: own zone, locale,
    // description and formats, coordinates, lines as the shell gives them.
    static WTDPANELDATA Record(USHORT i, const char* tz, const char16_t* desc, ULONG flExtra = 0)
    {
        WTDPANELDATA d{};
        d.cb = WTD_RECORD_SIZE;
        d.flFlags = WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM | WTDF_COORDS | flExtra |
                    (i ? WTDF_LINES & ~WTDF_LINEBOTTOM : WTDF_LINES);
        std::snprintf(d.szTZ, sizeof d.szTZ, "%s", tz);
        std::snprintf(d.szLocale, sizeof d.szLocale, "univ");
        d.coords = {48, 51, 0, 2, 20, 0};
        UniStrcpy(d.uniDesc, desc);
        UniStrcpy(d.uniTimeFormat, u"%H.%M.%S");
        UniStrcpy(d.uniDateFormat, u"%d/%m/%Y");
        d.bDescWidth = static_cast<UCHAR>(40 + i);
        return d;
    }

    static WTDLOOK Look(const char* face, ULONG bg, ULONG fg, ULONG border, ULONG sep)
    {
        WTDLOOK l{};
        std::snprintf(l.szFaceName, sizeof l.szFaceName, "%s", face);
        l.clrBackground = bg;
        l.clrForeground = fg;
        l.clrBorder = border;
        l.clrSeparator = sep;
        return l;
    }

    static WTDPANELDATA QueryRecord(HWND hwndPanel)
    {
        WTDPANELDATA d{};
        d.cb = WTD_RECORD_SIZE;
        EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwndPanel, WTDM_QUERYRECORD, MPFROMP(&d), MPVOID)));
        return d;
    }

    static std::u16string Desc(const WTDPANELDATA& d)
    {
        std::u16string s;
        for (const UniChar* p = d.uniDesc; *p; ++p) s += char16_t(*p);
        return s;
    }
};
