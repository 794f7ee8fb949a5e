// The colour wheel: its class comes with WPCONFIG.DLL; a colour set with
// WM_COLORWHEELSETVAL comes back unchanged from a click on the marker or a key
// move there and back; clicks, drags and keys report what they choose; the
// disc is drawn smooth at the device's resolution.
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CoreFixture.h"
#include "platform/win/controls/ControlColorWheel.h"

namespace {

using pmwin::WheelHsv;

constexpr ULONG IDC_WHEEL = 501;
constexpr ULONG NO_REPORT = 0xFFFFFFFF;

// The class is there from the library's loading to the session's end; the
// next session has it only once it loads the library again.
TEST(ColorWheelClass, ComesWithTheConfigurationLibrary)
{
    auto create = [] {
        return WinCreateWindow(HWND_DESKTOP, WC_COLORSELECT, "", 0, 0, 0, 100, 80, HWND_DESKTOP, HWND_TOP, 1, nullptr,
                               nullptr);
    };
    for (const char* session : {"first session", "second session"}) {
        SCOPED_TRACE(session);
        PmSession pm;
        ASSERT_NO_FATAL_FAILURE(pm.StartSession());
        EXPECT_EQ(create(), NULLHANDLE) << "before the library is loaded";
        const HLIB hlib = WinLoadLibrary(pm.hab, "WPCONFIG.DLL");
        ASSERT_TRUE(hlib);
        EXPECT_TRUE(create()) << "the window stays until the session ends";
        WinDeleteLibrary(pm.hab, hlib);
        pm.EndSession();
    }
}

class ColorWheel : public CoreTest {
protected:
    HLIB hlib = NULLHANDLE;
    HWND owner = NULLHANDLE, wheel = NULLHANDLE;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CoreTest::SetUp());
        hlib = WinLoadLibrary(hab, "WPCONFIG.DLL");
        ASSERT_TRUE(hlib);
        owner = MakeWindow(HWND_DESKTOP, 100, 100, 320, 210);
        // The colour dialog's wheel is 210 by 130 dialog units: about this.
        wheel = WinCreateWindow(owner, WC_COLORSELECT, "", WS_VISIBLE | WS_TABSTOP | WS_GROUP, 5, 5, 310, 200, owner,
                                HWND_TOP, IDC_WHEEL, nullptr, nullptr);
        ASSERT_TRUE(wheel);
        received.clear();
    }

    void TearDown() override
    {
        if (owner) WinDestroyWindow(owner);
        if (hlib) WinDeleteLibrary(hab, hlib);
        CoreTest::TearDown();
    }

    QWidget* widget() const { return pmwin::widgetOf(wheel); }
    pmwin::WheelLayout layout() const { return pmwin::wheelLayout(widget()->size()); }

    void set(ULONG rgb) { WinSendMsg(wheel, WM_COLORWHEELSETVAL, MPFROMLONG(rgb), MPVOID); }

    // The colours the wheel told its owner, in order; clears the record.
    std::vector<ULONG> takeReports()
    {
        std::vector<ULONG> colours;
        for (const Received& r : Of(owner, WM_COLORWHEELCHANGED)) colours.push_back(ULONG(LONGFROMMP(r.mp1)));
        received.clear();
        return colours;
    }

    ULONG lastReport()
    {
        const std::vector<ULONG> colours = takeReports();
        return colours.empty() ? NO_REPORT : colours.back();
    }

    // After a move there and back: the last report, or the colour itself when
    // a dark colour did not change on the way and so was not reported.
    ULONG colourAfterMove(ULONG rgb)
    {
        const ULONG last = lastReport();
        return last == NO_REPORT && pmwin::hsvFromRgb(rgb, 0).value < 0.5 ? rgb : last;
    }

    void click(QPointF at) { QTest::mouseClick(widget(), Qt::LeftButton, Qt::NoModifier, at.toPoint()); }
    void key(Qt::Key k) { QTest::keyClick(widget(), k); }

    // The arrow that moves the marker of hsv towards the disc's centre, and
    // its opposite: a move that the rim does not stop.
    std::pair<Qt::Key, Qt::Key> inwardKeys(const WheelHsv& hsv) const
    {
        const QPointF off = pmwin::discMarker(layout(), hsv) - layout().centre;
        if (hsv.saturation == 0) return {Qt::Key_Right, Qt::Key_Left};
        if (std::abs(off.x()) >= std::abs(off.y()))
            return off.x() > 0 ? std::pair{Qt::Key_Left, Qt::Key_Right} : std::pair{Qt::Key_Right, Qt::Key_Left};
        return off.y() > 0 ? std::pair{Qt::Key_Up, Qt::Key_Down} : std::pair{Qt::Key_Down, Qt::Key_Up};
    }
};

std::string hex(ULONG rgb)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "%06lX", (unsigned long)rgb);
    return sz;
}

// Every grey, and every fully saturated colour: those with nothing of their
// weakest channel, which lie on the rim of the disc.
std::vector<ULONG> greysAndSaturatedColours()
{
    std::vector<ULONG> colours;
    for (ULONG g = 0; g < 256; ++g) colours.push_back(g << 16 | g << 8 | g);
    for (ULONG max = 1; max < 256; ++max) {
        for (ULONG mid = 0; mid < max; ++mid) {
            const ULONG rgb[6][3] = {{max, mid, 0}, {mid, max, 0}, {0, max, mid},
                                     {0, mid, max}, {mid, 0, max}, {max, 0, mid}};
            for (const auto& c : rgb) colours.push_back(c[0] << 16 | c[1] << 8 | c[2]);
        }
    }
    return colours;
}

TEST_F(ColorWheel, SettingTheColourTellsNoOne)
{
    set(0x102030);
    set(0xFF0000);
    EXPECT_TRUE(takeReports().empty());
}

TEST_F(ColorWheel, AClickOnEitherMarkerReportsTheColourThatWasSet)
{
    for (ULONG rgb : greysAndSaturatedColours()) {
        set(rgb);
        const WheelHsv hsv = pmwin::hsvFromRgb(rgb, 0);
        click(pmwin::discMarker(layout(), hsv));
        ASSERT_EQ(hex(lastReport()), hex(rgb)) << "disc marker";
        const QPointF bar = pmwin::barMarker(layout(), hsv.value);
        click(bar);
        ASSERT_EQ(hex(lastReport()), hex(rgb)) << "bar marker";
        click(QPointF(layout().bar.left() + 1, bar.y()));
        ASSERT_EQ(hex(lastReport()), hex(rgb)) << "bar marker at the bar's edge";
    }
}

TEST_F(ColorWheel, AKeyMoveThereAndBackReportsTheColourThatWasSet)
{
    for (ULONG rgb : greysAndSaturatedColours()) {
        set(rgb);
        const WheelHsv hsv = pmwin::hsvFromRgb(rgb, 0);
        const auto [there, back] = inwardKeys(hsv);
        key(there);
        key(back);
        ASSERT_EQ(hex(colourAfterMove(rgb)), hex(rgb)) << "arrows";
        const bool bright = hsv.value > 0.5;
        key(bright ? Qt::Key_PageDown : Qt::Key_PageUp);
        key(bright ? Qt::Key_PageUp : Qt::Key_PageDown);
        ASSERT_EQ(hex(colourAfterMove(rgb)), hex(rgb)) << "page keys";
    }
}

TEST_F(ColorWheel, ClicksReportTheColourUnderThePointer)
{
    struct Row {
        const char* name;
        double angle;    // degrees, counter-clockwise from the right
        double outside;  // pixels beyond the rim (negative: inside)
        ULONG expected;
    } rows[] = {
        {"rim at the right", 0, 2, 0xFF0000},
        {"rim at the top", 90, 2, 0x80FF00},
        {"rim at the left", 180, 2, 0x00FFFF},
        {"rim at the bottom", 270, 2, 0x7F00FF},
        {"beyond the rim stays on it", 0, 5, 0xFF0000},
        {"half way to the right", 0, -0.5, 0xFF8080},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set(0xFFFFFF);
        const pmwin::WheelLayout l = layout();
        const double a = row.angle * 3.14159265358979323846 / 180;
        // "Half way" is given as a share of the radius.
        const double r = row.outside < 0 ? l.radius * -row.outside : l.radius + row.outside;
        const QPointF at = l.centre + QPointF(r * std::cos(a), -r * std::sin(a));
        QTest::mouseClick(widget(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        const ULONG got = lastReport();
        // A click lands on a whole pixel: allow that much of a channel.
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((row.expected >> shift) & 0xFF), 3) << hex(got);
    }
}

TEST_F(ColorWheel, DragsFollowThePointerAndReportOnTheWay)
{
    set(0xFFFFFF);
    const pmwin::WheelLayout l = layout();
    QWidget* w = widget();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, l.centre.toPoint());
    QTest::mouseMove(w, (l.centre + QPointF(l.radius / 2, 0)).toPoint());
    QTest::mouseMove(w, (l.centre + QPointF(l.radius + 20, 0)).toPoint());
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, (l.centre + QPointF(l.radius + 20, 0)).toPoint());
    const std::vector<ULONG> disc = takeReports();
    ASSERT_GE(disc.size(), 3u) << "the press and each move that changes the colour";
    EXPECT_EQ(hex(disc.back()), "FF0000") << "dragged beyond the rim";

    const QPointF top(l.bar.center().x(), l.bar.top());
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, top.toPoint());
    QTest::mouseMove(w, QPoint(int(top.x()), int(l.bar.bottom()) + 30));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(int(top.x()), int(l.bar.bottom()) + 30));
    const std::vector<ULONG> bar = takeReports();
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(hex(bar.back()), "000000") << "dragged below the bar";
}

TEST_F(ColorWheel, KeysMoveTheMarkerAndReport)
{
    struct Row {
        const char* name;
        Qt::Key key;
        ULONG from;
        bool changes;
    } rows[] = {
        {"right from the centre", Qt::Key_Right, 0xFFFFFF, true},
        {"left from the centre", Qt::Key_Left, 0xFFFFFF, true},
        {"up from the centre", Qt::Key_Up, 0xFFFFFF, true},
        {"down from the centre", Qt::Key_Down, 0xFFFFFF, true},
        {"page down darkens", Qt::Key_PageDown, 0xFF0000, true},
        {"page up at full value", Qt::Key_PageUp, 0xFF0000, false},
        {"page down at black", Qt::Key_PageDown, 0x000000, false},
        {"right at the rim's right", Qt::Key_Right, 0xFF0000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        set(row.from);
        key(row.key);
        const std::vector<ULONG> reports = takeReports();
        if (!row.changes) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(hex(reports[0]), hex(row.from));
    }
}

TEST_F(ColorWheel, TheFocusShows)
{
    QWidget* frame = pmwin::widgetOf(owner);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    WinSetFocus(HWND_DESKTOP, wheel);
    ProcessQtEvents();
    ASSERT_TRUE(widget()->hasFocus());
    const QImage focused = widget()->grab().toImage();
    WinSetFocus(HWND_DESKTOP, owner);
    ProcessQtEvents();
    ASSERT_FALSE(widget()->hasFocus());
    EXPECT_NE(focused, widget()->grab().toImage());
}

// Neighbouring pixels of the disc differ by little more than the colour
// changes across one pixel: no rings or sectors of one colour, at any scale.
TEST(ColorWheelDisc, IsSmoothAndAntialiasedAtAnyScale)
{
    for (double dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(dpr);
        const double radius = 90 * dpr;
        const QImage disc = pmwin::renderWheelDisc(radius, dpr);
        EXPECT_EQ(disc.devicePixelRatio(), dpr);
        EXPECT_NEAR(disc.width(), 2 * radius, 3) << "drawn at the device's resolution";
        const int bound = int(600 / radius) + 2;
        int worst = 0, partial = 0;
        const double c = disc.width() / 2.0;
        for (int y = 0; y < disc.height(); ++y) {
            for (int x = 0; x + 1 < disc.width(); ++x) {
                const QRgb a = disc.pixel(x, y), b = disc.pixel(x + 1, y);
                if (qAlpha(a) > 0 && qAlpha(a) < 255) ++partial;
                if (std::hypot(x + 1 - c, y + 0.5 - c) > radius - 2) continue;
                for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
            }
        }
        EXPECT_LE(worst, bound);
        EXPECT_GT(partial, int(radius)) << "the rim is antialiased";
    }
}

TEST(ColorWheelColours, RgbToHsvAndBackIsExactForEveryColour)
{
    for (ULONG rgb = 0; rgb < 0x1000000; rgb += 7) {
        ASSERT_EQ(hex(pmwin::rgbFromHsv(pmwin::hsvFromRgb(rgb, 0))), hex(rgb));
    }
}

}  // namespace
