// Copy times: Ctrl+C and the pop-up menu put one line per clock on the
// clipboard, at the instant the panels show, in columns that line up.
#include "AppFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <cstring>
#include <string>

#include "app/ClockCollection.h"
#include "app/CopyTimes.h"
#include "platform/win/WinInternal.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/UtcTime.h"

namespace {

struct Clock {
    const char* zone;
    std::u16string desc;
};

class CopyTimesTest : public AppFixture {
protected:
    ScopedEnv lang{"LANG", "C.UTF-8"};
    ScopedEnv all{"LC_ALL", "C.UTF-8"};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(AppFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, WC_WTDISPLAYPANEL, WTDisplayPanel, CS_SIZEREDRAW, sizeof(PVOID)));
        QGuiApplication::clipboard()->setText("before");
    }

    // Real clocks with the universal locale, one above the other.
    void AddClocks(std::initializer_list<Clock> clocks)
    {
        for (const Clock& c : clocks) {
            WTDPANELDATA d;
            InitDefaultPanelData(&d, c.zone, nullptr);
            d.flFlags = WTDF_LINES | WTDF_TIME_CUSTOM | WTDF_DATE_CUSTOM;
            std::strcpy(d.szLocale, "univ");
            std::memset(d.uniDesc, 0, sizeof d.uniDesc);
            std::memcpy(d.uniDesc, c.desc.data(), c.desc.size() * sizeof(char16_t));
            UniStrcpy(d.uniTimeFormat, u"%H:%M:%S");
            UniStrcpy(d.uniDateFormat, u"%Y-%m-%d");
            const USHORT i = app.count;
            HWND p = WinCreateWindow(client, WC_WTDISPLAYPANEL, "", WS_VISIBLE, 0, i * 50, 300, 50, client, HWND_TOP,
                                     PANEL_ID_BASE + i, &d, nullptr);
            ASSERT_TRUE(p);
            app.panels[app.count++] = p;
        }
    }

    void Command(USHORT id) { WinSendMsg(client, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE)); }

    static std::string Clipboard()
    {
        return QGuiApplication::clipboard()->text().toUtf8().toStdString();
    }

    // What Copy times puts on the clipboard once the clocks showed t.
    std::string CopiedAt(int64_t t)
    {
        TickClocks(&app, static_cast<ULONG>(t));
        Command(IDM_COPYTIMES);
        EXPECT_TRUE(boxes.empty()) << boxes[0].text;
        return Clipboard();
    }
};

const int64_t kThursdayMorning = Utc(2029, 1, 11, 6, 4, 30);

TEST_F(CopyTimesTest, CtrlCCopiesEveryClockInColumns)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"Asia/Tokyo", u"Tokyo"}, {"Asia/Kolkata", u"Kolkata"},
                                       {"Europe/Berlin", u"Berlin"}}));
    TickClocks(&app, static_cast<ULONG>(kThursdayMorning));
    QWidget* w = pmwin::widgetOf(frame);
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
    Drain();
    EXPECT_EQ(Clipboard(),
              "Berlin   Thu 2029-01-11 07:04  CET (UTC+01:00)\n"
              "Kolkata  Thu 2029-01-11 11:34  IST (UTC+05:30)\n"
              "Tokyo    Thu 2029-01-11 15:04  JST (UTC+09:00)\n");
}

// The panels' instant, not the system clock's: after the clocks were moved
// to another time the copy follows them.
TEST_F(CopyTimesTest, TheMenuCommandCopiesTheInstantThePanelsShow)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"Asia/Tokyo", u"Tokyo"}}));
    EXPECT_EQ(CopiedAt(Utc(2031, 5, 6, 23, 59, 59)), "Tokyo  Wed 2031-05-07 08:59  JST (UTC+09:00)\n");
    EXPECT_EQ(CopiedAt(Utc(2031, 5, 7, 0, 0, 0)), "Tokyo  Wed 2031-05-07 09:00  JST (UTC+09:00)\n");
}

struct ZoneRow {
    const char* name;
    const char* zone;
    int64_t at;
    const char* line;  // with the description "X"
};

void PrintTo(const ZoneRow& r, std::ostream* os) { *os << r.name; }

const ZoneRow kZoneRows[] = {
    // Daylight saving time on both sides of its change, in both rule forms.
    {"iana_before_spring_change", "Europe/Berlin", Utc(2027, 3, 28, 0, 59, 59),
     "X  Sun 2027-03-28 01:59  CET (UTC+01:00)\n"},
    {"iana_after_spring_change", "Europe/Berlin", Utc(2027, 3, 28, 1, 0, 0),
     "X  Sun 2027-03-28 03:00  CEST (UTC+02:00)\n"},
    {"iana_before_autumn_change", "Europe/Berlin", Utc(2027, 10, 31, 0, 59, 59),
     "X  Sun 2027-10-31 02:59  CEST (UTC+02:00)\n"},
    {"iana_after_autumn_change", "Europe/Berlin", Utc(2027, 10, 31, 1, 0, 0),
     "X  Sun 2027-10-31 02:00  CET (UTC+01:00)\n"},
    {"os2_rule_before_change", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", Utc(2027, 3, 28, 0, 59, 59),
     "X  Sun 2027-03-28 01:59  CET (UTC+01:00)\n"},
    {"os2_rule_after_change", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", Utc(2027, 3, 28, 1, 0, 0),
     "X  Sun 2027-03-28 03:00  CEST (UTC+02:00)\n"},
    {"southern_summer", "Australia/Adelaide", kThursdayMorning, "X  Thu 2029-01-11 16:34  ACDT (UTC+10:30)\n"},
    // Offsets that are not whole hours, both sides of Greenwich.
    {"half_hour_west", "America/St_Johns", kThursdayMorning, "X  Thu 2029-01-11 02:34  NST (UTC-03:30)\n"},
    {"quarter_hour_without_abbreviation", "Asia/Kathmandu", kThursdayMorning,
     "X  Thu 2029-01-11 11:49  +0545 (UTC+05:45)\n"},
    // Either side of the date line.
    {"first_day", "Pacific/Kiritimati", kThursdayMorning, "X  Thu 2029-01-11 20:04  +14 (UTC+14:00)\n"},
    {"last_day", "Pacific/Pago_Pago", kThursdayMorning, "X  Wed 2029-01-10 19:04  SST (UTC-11:00)\n"},
    {"empty_rule_is_utc", "", kThursdayMorning, "X  Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"},
};

class CopyTimesZones : public CopyTimesTest, public ::testing::WithParamInterface<ZoneRow> {};

TEST_P(CopyTimesZones, GiveTheLocalTimeAbbreviationAndOffset)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{GetParam().zone, u"X"}}));
    EXPECT_EQ(CopiedAt(GetParam().at), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(CopyTimes, CopyTimesZones, ::testing::ValuesIn(kZoneRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Descriptions come over whole in UTF-8, a character beyond the first plane
// included; wide characters take two columns, and what would break a line
// becomes a space.
TEST_F(CopyTimesTest, DescriptionsKeepEveryCharacterAndTheColumnsLineUp)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"UTC0", u"Z\u00FCrich"}, {"UTC0", u"\u6771\u4EAC"},
                                       {"UTC0", u"\U0001D11E\tMusic\n"}}));
    EXPECT_EQ(CopiedAt(kThursdayMorning),
              "\xF0\x9D\x84\x9E Music  Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"
              "\xE6\x9D\xB1\xE4\xBA\xAC     Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"
              "Z\xC3\xBCrich   Thu 2029-01-11 06:04  UTC (UTC+00:00)\n");
}

// The window is read column by column from the left, each from the top,
// while the layout fills each column from the bottom.
TEST_F(CopyTimesTest, LinesFollowTheWindowAsItIsRead)
{
    ASSERT_NO_FATAL_FAILURE(
        AddClocks({{"UTC0", u"first"}, {"UTC0", u"second"}, {"UTC0", u"third"}, {"UTC0", u"fourth"}}));
    app.perColumn = 2;
    app.columns = 2;
    LayoutPanels(client);
    EXPECT_EQ(CopiedAt(kThursdayMorning),
              "second  Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"
              "first   Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"
              "fourth  Thu 2029-01-11 06:04  UTC (UTC+00:00)\n"
              "third   Thu 2029-01-11 06:04  UTC (UTC+00:00)\n");
}

TEST_F(CopyTimesTest, AClockThatShowedNoTimeYetIsLeftOut)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"Asia/Tokyo", u"Tokyo"}}));
    TickClocks(&app, static_cast<ULONG>(kThursdayMorning));
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"Asia/Kolkata", u"Kolkata"}}));
    Command(IDM_COPYTIMES);
    EXPECT_EQ(Clipboard(), "Tokyo  Thu 2029-01-11 15:04  JST (UTC+09:00)\n");
}

// A clipboard that cannot be had is said, and what it held stays.
TEST_F(CopyTimesTest, AClipboardInUseIsReported)
{
    ASSERT_NO_FATAL_FAILURE(AddClocks({{"Asia/Tokyo", u"Tokyo"}}));
    TickClocks(&app, static_cast<ULONG>(kThursdayMorning));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    Command(IDM_COPYTIMES);
    EXPECT_TRUE(WinCloseClipbrd(hab));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The times could not be put on the clipboard.");
    EXPECT_EQ(Clipboard(), "before");
}

// What a zone without an abbreviation is called, and offsets with seconds,
// as old local mean times have them.
TEST(FormatCopyText, NamesZonesWithoutAbbreviationsByTheirOffset)
{
    struct Row {
        const char* name;
        const char* zone;
        long gmtoff;
        const char16_t* expected;
    } rows[] = {
        {"no name", nullptr, 19800, u"Thu 2029-01-11 06:04  +0530 (UTC+05:30)\n"},
        {"empty name", "", -12600, u"Thu 2029-01-11 06:04  -0330 (UTC-03:30)\n"},
        {"whole hours", "", 32400, u"Thu 2029-01-11 06:04  +09 (UTC+09:00)\n"},
        {"seconds", "LMT", -1521, u"Thu 2029-01-11 06:04  LMT (UTC-00:25:21)\n"},
    };
    for (const Row& r : rows) {
        COPYCLOCK clock{nullptr, {}};
        clock.local.tm_year = 129;
        clock.local.tm_mday = 11;
        clock.local.tm_wday = 4;
        clock.local.tm_hour = 6;
        clock.local.tm_min = 4;
        clock.local.tm_gmtoff = r.gmtoff;
        clock.local.tm_zone = r.zone;
        const auto text = FormatCopyText(&clock, 1);
        EXPECT_EQ(std::u16string(text.begin(), text.end()), r.expected) << r.name;
    }
}

}  // namespace
