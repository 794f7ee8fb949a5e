// Clocks of one window read as a table: the time is the largest text of
// each panel, panels whose texts have the same shapes draw them at one size,
// a day marker makes no date smaller, and a compact column keeps its
// separator at one place.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/ClockCollection.h"
#include "tests/panel/PainterFixture.h"

namespace {

using namespace paintertest;

// 2024-03-20 17:30:05 UTC: already the 21st in the zone 9 hours east.
constexpr ULONG kEvening = 1710955805;

struct Clock {
    const char* zone;
    bool coords;
    const char* desc;  // digits, so that the texts' ink heights compare their sizes
};

// Times with and without the day/night symbol, which read as one column
// all the same, one date format, descriptions of every length, two clocks a day ahead.
const Clock kClocks[] = {
    {"UTC0", false, "1"},          {"JST-9", true, "22222222"},    {"EST5EDT", true, "333"},
    {"CET-1", false, "4444444"},   {"UTC0", true, "55"},           {"JST-9", false, "666666"},
    {"PST8PDT", true, "7777"},     {"IST-5:30", false, "88888"},   {"UTC0", true, "999999999"},
    {"EST5EDT", false, "10"},      {"CET-1", true, "111"},         {"PST8PDT", false, "1212121212"},
};

// A window of clocks: how many, how many per column, the client's size.
struct Window {
    const char* name;
    USHORT count, perColumn;
    LONG cx, cy;
};

class ClockTable : public PainterTest {
protected:
    HWND client = NULLHANDLE;
    AppData app{};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PainterTest::SetUp());
        WinSetWindowPos(owner, NULLHANDLE, 0, 0, 500, 500, SWP_SIZE);
        ASSERT_TRUE(WinRegisterClass(hab, "TableClient", WinDefWindowProc, 0, sizeof(PVOID)));
        client = WinCreateWindow(owner, "TableClient", "", WS_VISIBLE, 0, 0, 500, 500, owner, HWND_TOP, 2, nullptr,
                                 nullptr);
        ASSERT_TRUE(client);
        WinSetWindowPtr(client, QWL_USER, &app);
        app.compactThreshold = 50;
        app.fDayMark = TRUE;
        std::strcpy(app.envTZ, "UTC0");
    }

    // The clocks in the client, ticked, then laid out as the window does.
    void MakeClocks(USHORT count, USHORT perColumn, LONG cx, LONG cy)
    {
        for (USHORT i = 0; i < count; ++i) {
            WTDPANELDATA d = Record(kClocks[i].coords ? WTDF_COORDS : 0, 0);
            std::strcpy(d.szTZ, kClocks[i].zone);
            d.coords = {35, 41, 0, 139, 41, 0};
            for (size_t k = 0; kClocks[i].desc[k]; ++k) d.uniDesc[k] = static_cast<UniChar>(kClocks[i].desc[k]);
            HWND h = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", 0, 0, 0, 0, 0, client, HWND_TOP, 5000 + i, &d,
                                     nullptr);
            ASSERT_TRUE(h);
            SetColour(h, PP_BACKGROUNDCOLOR, kBack);
            SetColour(h, PP_FOREGROUNDCOLOR, kFore);
            SetColour(h, PP_SEPARATORCOLOR, kBack);  // so that ink is text
            app.panels[i] = h;
        }
        app.count = count;
        app.perColumn = perColumn;
        app.columns = ColumnCount(count, perColumn);
        SetClocksHome(&app);
        TickClocks(&app, kEvening);
        WinSetWindowPos(client, NULLHANDLE, 0, 0, cx, cy, SWP_SIZE | SWP_MOVE);
        LayoutPanels(client);
    }

    // What a panel shows, as ink heights of its texts (all digits) and the
    // time's character box.
    struct Shown {
        LONG desc, time, date;  // ink heights
        LONG timeBox;
        LONG xSeparator;
        bool dayMarker;
        bool compact;
    };

    Shown Look(USHORT i)
    {
        HWND h = app.panels[i];
        const Pixels px = Picture(h);
        const WTDPANELINST* p = Inst(h);
        const auto height = [&](RECTL r) {
            const RECTL box = px.InkBox(r);
            return std::max(LONG(0), box.yTop - box.yBottom);
        };
        RECTL time = p->rclTime;
        const bool compact = p->flFlags & WTDF_COMPACT;
        // Not the symbol at the right end.
        time.xRight -= compact ? 0 : 44;
        Shown s{};
        s.desc = height(p->rclDesc);
        s.time = height(time);
        s.date = compact ? 0 : height(p->rclAlt);
        s.timeBox = p->timeMarks.lSize;
        s.xSeparator = p->rclDesc.xRight;
        s.dayMarker = p->uniDayMark[0] != 0;
        s.compact = compact;
        return s;
    }

    // What every clock of the window shows; the clocks are gone afterwards.
    std::vector<Shown> LookAtWindow(const Window& w)
    {
        MakeClocks(w.count, w.perColumn, w.cx, w.cy);
        std::vector<Shown> shown;
        for (USHORT i = 0; i < w.count; ++i) shown.push_back(Look(i));
        for (USHORT i = 0; i < w.count; ++i) WinDestroyWindow(app.panels[i]);
        std::memset(app.panels, 0, sizeof app.panels);
        return shown;
    }

    void TearDown() override
    {
        WinDestroyWindow(client);
        PainterTest::TearDown();
    }
};

TEST_F(ClockTable, LargeClocksShareTheirSizesAndTheTimeIsTheLargest)
{
    const Window rows[] = {
        {"TwelveInThreeNarrowColumns", 12, 4, 360, 480},
        {"TwelveInThreeColumns", 12, 4, 480, 400},
        {"SixInThreeColumns", 6, 2, 480, 200},
        {"SixInOneColumn", 6, 0, 200, 480},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<Shown> shown = LookAtWindow(r);
        bool fMarker = false;
        for (USHORT i = 0; i < r.count; ++i) {
            SCOPED_TRACE("clock " + std::to_string(i));
            const Shown& s = shown[i];
            ASSERT_GT(s.time, 0) << "the time is drawn";
            // A pixel for the digits' overshoot: the texts differ.
            EXPECT_LE(s.date, s.time + 1) << "the date is not above the time";
            EXPECT_LE(s.desc, s.time + 1) << "the description is not above the time";
            fMarker = fMarker || s.dayMarker;
            for (USHORT j = 0; j < r.count; ++j) {
                EXPECT_EQ(shown[j].timeBox, s.timeBox) << "the time of clock " << j;
                EXPECT_EQ(shown[j].date, s.date) << "the date of clock " << j << (shown[j].dayMarker ? " (+1)" : "");
            }
        }
        EXPECT_TRUE(fMarker) << "some clock is a day ahead";
    }
}

TEST_F(ClockTable, CompactColumnsKeepOneSeparatorAndShareTheTimeSize)
{
    const Window rows[] = {
        {"TwelveInThreeColumns", 12, 4, 480, 160},
        {"TwelveInThreeNarrowColumns", 12, 4, 360, 160},
        {"SixInThreeColumns", 6, 2, 480, 80},
        {"TwelveInOneColumn", 12, 0, 250, 400},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const USHORT perColumn = r.perColumn ? r.perColumn : r.count;
        const std::vector<Shown> shown = LookAtWindow(r);
        for (USHORT i = 0; i < r.count; ++i) {
            SCOPED_TRACE("clock " + std::to_string(i));
            const Shown& s = shown[i];
            ASSERT_TRUE(s.compact);
            ASSERT_GT(s.time, 0) << "the time is drawn";
            EXPECT_LE(s.desc, s.time + 1) << "the description is not above the time";
            for (USHORT j = 0; j < r.count; ++j) {
                if (j / perColumn == i / perColumn) {
                    EXPECT_EQ(shown[j].xSeparator, s.xSeparator) << "clock " << j;
                }
                EXPECT_EQ(shown[j].timeBox, s.timeBox) << "clock " << j;
            }
        }
    }
}

}  // namespace
