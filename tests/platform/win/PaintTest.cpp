// Painting: update areas, presentation spaces, GPI lines, boxes, fills and
// clipping, checked pixel by pixel.
#include "CoreFixture.h"

#include <QBuffer>
#include <QScreen>
#include <QDir>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

constexpr QRgb WHITE = 0xFFFFFF, RED = 0xFF0000, GREEN = 0x00FF00, BLUE = 0x0000FF;

class Painting : public CoreTest {
protected:
    std::vector<RECTL> paints;
    std::function<void(HPS)> painter;
    HWND hwnd = NULLHANDLE;

    void SetUp() override
    {
        CoreTest::SetUp();
        answer = [this](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
            if (msg != WM_PAINT || h != hwnd) return false;
            RECTL rcl{};
            HPS hps = WinBeginPaint(h, NULLHANDLE, &rcl);
            paints.push_back(rcl);
            // Every paint starts from white so that only what is drawn shows.
            WinFillRect(hps, &rcl, CLR_WHITE);
            if (painter) painter(hps);
            WinEndPaint(hps);
            r = 0;
            return true;
        };
        hwnd = MakeWindow(HWND_DESKTOP, 50, 50, 60, 40);
        ProcessQtEvents();
        paints.clear();
        WinTakeInvalidatedRects(hwnd, nullptr, 0);
    }

    QImage Draw(std::function<void(HPS)> f)
    {
        painter = std::move(f);
        return Grab(hwnd);
    }
};

TEST_F(Painting, InvalidatedRectanglesAreRecordedAndRepaintedExactly)
{
    const RECTL area = {10, 20, 50, 35};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &area, FALSE));
    RECTL got[4];
    ASSERT_EQ(WinTakeInvalidatedRects(hwnd, got, 4), 1u);
    EXPECT_EQ(got[0], area);
    EXPECT_EQ(WinTakeInvalidatedRects(hwnd, got, 4), 0u) << "taking clears the record";

    ProcessQtEvents();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], area) << "WinBeginPaint reports the update area in PM coordinates";

    paints.clear();
    ASSERT_TRUE(WinInvalidateRect(hwnd, nullptr, FALSE));
    ASSERT_EQ(WinTakeInvalidatedRects(hwnd, got, 4), 1u);
    EXPECT_EQ(got[0], (RECTL{0, 0, 60, 40})) << "no rectangle is the whole window";
    ASSERT_TRUE(WinUpdateWindow(hwnd));
    ASSERT_EQ(paints.size(), 1u) << "WinUpdateWindow paints at once";
    EXPECT_EQ(paints[0], (RECTL{0, 0, 60, 40}));

    paints.clear();
    WinInvalidateRect(hwnd, &area, FALSE);
    ASSERT_TRUE(WinUpdateWindow(hwnd));
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], area);
    ProcessQtEvents();
    EXPECT_EQ(paints.size(), 1u) << "nothing was left to paint";
}

TEST_F(Painting, DrawingOutsideTheUpdateAreaLeavesTheWindowAlone)
{
    auto fill = [](LONG color) {
        return [color](HPS hps) {
            RECTL all = {0, 0, 60, 40};
            WinFillRect(hps, &all, color);
        };
    };
    painter = fill(CLR_RED);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    ProcessQtEvents();
    paints.clear();
    painter = fill(CLR_BLUE);
    const RECTL area = {0, 0, 10, 10};
    WinInvalidateRect(hwnd, &area, FALSE);
    ProcessQtEvents();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], area);
    // What the desktop shows now, without painting it again.
    QWidget* w = pmwin::widgetOf(hwnd);
    QImage shown = QGuiApplication::primaryScreen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 40));
    EXPECT_EQ(PmPixel(shown, 5, 5), BLUE);
    EXPECT_EQ(PmPixel(shown, 10, 5), RED);
    EXPECT_EQ(PmPixel(shown, 5, 10), RED);
}

TEST_F(Painting, AWindowDestroyedWhilePaintingLeavesPaintingIntact)
{
    HWND victim = MakeWindow(HWND_DESKTOP, 200, 50, 30, 30);
    Answer painting = answer;
    answer = [&](HWND h, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT& r) {
        if (h != victim || msg != WM_PAINT) return painting(h, msg, mp1, mp2, r);
        RECTL rcl;
        WinBeginPaint(h, NULLHANDLE, &rcl);  // never ended: the window goes first
        WinDestroyWindow(h);
        return true;
    };
    WinInvalidateRect(victim, nullptr, FALSE);
    ProcessQtEvents();
    ASSERT_FALSE(WinIsWindow(hab, victim));
    Drain();
    paints.clear();
    const RECTL area = {5, 5, 15, 15};
    WinInvalidateRect(hwnd, &area, FALSE);
    ProcessQtEvents();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], area) << "other windows still paint in their paint events";
}

// The first frame is ready as the window maps: a window shown for the first
// time is painted before its widget becomes visible, its children with it.
TEST_F(Painting, AWindowShownForTheFirstTimeIsPaintedBeforeItMaps)
{
    HWND top = MakeWindow(HWND_DESKTOP, 100, 100, 80, 60, 0);
    HWND child = MakeWindow(top, 10, 10, 30, 20);
    ProcessQtEvents();
    std::vector<std::pair<HWND, bool>> paintedWhileVisible;
    answer = [&](HWND h, ULONG msg, MPARAM, MPARAM, MRESULT& r) {
        if (msg != WM_PAINT) return false;
        paintedWhileVisible.emplace_back(h, pmwin::widgetOf(top)->isVisible());
        HPS hps = WinBeginPaint(h, NULLHANDLE, nullptr);
        WinEndPaint(hps);
        r = 0;
        return true;
    };
    WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    auto before = [&](HWND h) {
        for (const auto& [painted, visible] : paintedWhileVisible)
            if (painted == h && !visible) return true;
        return false;
    };
    EXPECT_TRUE(before(top));
    EXPECT_TRUE(before(child));
    EXPECT_TRUE(pmwin::widgetOf(top)->isVisible());

    // Shown again later, it is painted as usual, on the desktop's request.
    WinShowWindow(top, FALSE);
    ProcessQtEvents();
    paintedWhileVisible.clear();
    WinSetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_SHOW);
    EXPECT_FALSE(before(top));
}

TEST_F(Painting, LinesIncludeBothEndsAndLandOnPmPixels)
{
    QImage img = Draw([](HPS hps) {
        GpiSetColor(hps, CLR_RED);
        POINTL a = {2, 3}, b = {10, 3};
        GpiMove(hps, &a);
        GpiLine(hps, &b);
        POINTL c = {40, 5}, d = {40, 20};
        GpiMove(hps, &c);
        GpiLine(hps, &d);
        POINTL e = {20, 30}, f = {25, 35};
        GpiMove(hps, &e);
        GpiLine(hps, &f);
    });
    struct Row {
        const char* name;
        int x, y;
        QRgb rgb;
    } rows[] = {
        {"horizontal start", 2, 3, RED},   {"horizontal end", 10, 3, RED},   {"before the start", 1, 3, WHITE},
        {"after the end", 11, 3, WHITE},   {"row above", 5, 4, WHITE},       {"vertical bottom", 40, 5, RED},
        {"vertical top", 40, 20, RED},     {"above the top", 40, 21, WHITE}, {"diagonal start", 20, 30, RED},
        {"diagonal middle", 23, 33, RED},  {"diagonal end", 25, 35, RED},    {"beside the diagonal", 24, 33, WHITE},
    };
    for (const Row& r : rows) EXPECT_EQ(PmPixel(img, r.x, r.y), r.rgb) << r.name;
}

TEST_F(Painting, DottedLinesAlternatePixels)
{
    QImage img = Draw([](HPS hps) {
        GpiSetColor(hps, CLR_BLUE);
        GpiSetLineType(hps, LINETYPE_DOT);
        POINTL a = {0, 10}, b = {9, 10};
        GpiMove(hps, &a);
        GpiLine(hps, &b);
    });
    for (int x = 0; x <= 9; ++x) EXPECT_EQ(PmPixel(img, x, 10), x % 2 ? WHITE : BLUE) << "x = " << x;
}

TEST_F(Painting, BoxesCoverBothCornersInRgbMode)
{
    QImage img = Draw([](HPS hps) {
        ASSERT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
        GpiSetColor(hps, 0x00FF00);
        POINTL from = {2, 2}, to = {12, 8};
        GpiMove(hps, &from);
        EXPECT_EQ(GpiBox(hps, DRO_OUTLINE, &to, 0, 0), GPI_OK);
        GpiSetColor(hps, 0x0000FF);
        POINTL fillFrom = {30, 10}, fillTo = {35, 15};
        GpiMove(hps, &fillFrom);
        GpiBox(hps, DRO_FILL, &fillTo, 0, 0);
        POINTL pos;
        GpiQueryCurrentPosition(hps, &pos);
        EXPECT_EQ(pos.x, 30) << "a box leaves the current position where it was";
        EXPECT_EQ(GpiQueryColor(hps), 0x0000FF);
    });
    struct Row {
        const char* name;
        int x, y;
        QRgb rgb;
    } rows[] = {
        {"outline first corner", 2, 2, GREEN},    {"outline far corner", 12, 8, GREEN},
        {"outline bottom edge", 7, 2, GREEN},     {"outline left edge", 2, 5, GREEN},
        {"outline inside stays", 7, 5, WHITE},    {"right of the outline", 13, 8, WHITE},
        {"filled corner", 30, 10, BLUE},          {"filled far corner", 35, 15, BLUE},
        {"filled inside", 33, 12, BLUE},          {"beyond the fill", 36, 15, WHITE},
    };
    for (const Row& r : rows) EXPECT_EQ(PmPixel(img, r.x, r.y), r.rgb) << r.name;
}

TEST_F(Painting, RoundedBoxesCutTheirCorners)
{
    QImage img = Draw([](HPS hps) {
        GpiSetColor(hps, CLR_RED);
        POINTL from = {2, 2}, to = {40, 30};
        GpiMove(hps, &from);
        GpiBox(hps, DRO_OUTLINEFILL, &to, 10, 10);
    });
    EXPECT_EQ(PmPixel(img, 2, 2), WHITE) << "the corner itself is cut";
    EXPECT_EQ(PmPixel(img, 20, 2), RED) << "the straight bottom edge";
    EXPECT_EQ(PmPixel(img, 2, 16), RED) << "the straight left edge";
    EXPECT_EQ(PmPixel(img, 20, 16), RED) << "filled";
    EXPECT_EQ(PmPixel(img, 40, 30), WHITE);
}

TEST_F(Painting, FillRectTakesSystemColoursInEitherMode)
{
    LONG dialog = WinQuerySysColor(HWND_DESKTOP, SYSCLR_DIALOGBACKGROUND, 0);
    QImage img = Draw([](HPS hps) {
        RECTL left = {0, 0, 30, 40}, right = {30, 0, 60, 40};
        WinFillRect(hps, &left, SYSCLR_DIALOGBACKGROUND);
        GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
        WinFillRect(hps, &right, SYSCLR_DIALOGBACKGROUND);
        RECTL spot = {30, 0, 31, 1};
        WinFillRect(hps, &spot, 0x123456);
    });
    EXPECT_EQ(PmPixel(img, 5, 5), QRgb(dialog));
    EXPECT_EQ(PmPixel(img, 45, 5), QRgb(dialog));
    EXPECT_EQ(PmPixel(img, 30, 0), 0x123456u) << "in RGB mode a positive colour is RGB";
}

TEST_F(Painting, ClipRectanglesKeepTheFillOffOrInside)
{
    QImage img = Draw([](HPS hps) {
        RECTL hole = {10, 10, 20, 20}, all = {0, 0, 60, 40};
        EXPECT_EQ(GpiExcludeClipRectangle(hps, &hole), RGN_COMPLEX);
        WinFillRect(hps, &all, CLR_RED);
    });
    struct Row {
        const char* name;
        int x, y;
        QRgb rgb;
    } excluded[] = {
        {"inside the hole", 15, 15, WHITE},   {"hole's bottom-left", 10, 10, WHITE},
        {"hole's top-right, inside", 19, 19, WHITE}, {"right of the hole", 20, 15, RED},
        {"above the hole", 15, 20, RED},      {"below-left", 9, 9, RED},
    };
    for (const Row& r : excluded) EXPECT_EQ(PmPixel(img, r.x, r.y), r.rgb) << r.name;

    img = Draw([](HPS hps) {
        RECTL keep = {10, 10, 20, 20}, all = {0, 0, 60, 40};
        EXPECT_EQ(GpiIntersectClipRectangle(hps, &keep), RGN_RECT);
        WinFillRect(hps, &all, CLR_GREEN);
    });
    EXPECT_EQ(PmPixel(img, 15, 15), GREEN);
    EXPECT_EQ(PmPixel(img, 20, 15), WHITE);
    EXPECT_EQ(PmPixel(img, 9, 15), WHITE);
}

TEST_F(Painting, PaintMessagesSentByHandDrawIntoAScratchImage)
{
    paints.clear();
    painter = [](HPS hps) {
        POINTL a = {0, 0}, b = {59, 39};
        GpiMove(hps, &a);
        EXPECT_EQ(GpiLine(hps, &b), GPI_OK);
    };
    WinSendMsg(hwnd, WM_PAINT, MPVOID, MPVOID);
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints[0], (RECTL{0, 0, 60, 40}));

    HPS hps = WinGetPS(hwnd);
    ASSERT_TRUE(hps);
    EXPECT_TRUE(GpiSetColor(hps, CLR_PINK));
    EXPECT_FALSE(GpiSetColor(hps, 0x123456)) << "an index table knows no such index";
    POINTL p = {3, 4};
    GpiMove(hps, &p);
    POINTL q;
    ASSERT_TRUE(GpiQueryCurrentPosition(hps, &q));
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 4);
    EXPECT_TRUE(WinReleasePS(hps));
    EXPECT_FALSE(WinReleasePS(hps));
    EXPECT_FALSE(GpiMove(hps, &p)) << "a released space is gone";
}

QByteArray SquarePng(int size, Qt::GlobalColor colour)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

TEST_F(Painting, PointersAreDrawnFromTheirBottomLeftCorner)
{
    static QByteArray png = SquarePng(32, Qt::red);
    static const RESIMAGE images[] = {{reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())}};
    static const RESPOINTER pointers[] = {{7, images, 1}};
    static RESMODULE module = {};
    module.pointers = pointers;
    module.cPointers = 1;
    WinBindModuleResources(0x77, &module);
    HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0x77, 7);
    ASSERT_TRUE(hptr);
    QImage img = Draw([hptr](HPS hps) {
        WinDrawPointer(hps, 2, 3, hptr, DP_NORMAL);
        WinDrawPointer(hps, 40, 3, hptr, DP_MINI);
    });
    EXPECT_EQ(PmPixel(img, 2, 3), RED);
    EXPECT_EQ(PmPixel(img, 33, 34), RED) << "32 pixels wide and high";
    EXPECT_EQ(PmPixel(img, 34, 3), WHITE);
    EXPECT_EQ(PmPixel(img, 2, 35), WHITE);
    EXPECT_EQ(PmPixel(img, 55, 18), RED) << "the mini form is half as large";
    EXPECT_EQ(PmPixel(img, 56, 3), WHITE);
    EXPECT_EQ(PmPixel(img, 40, 19), WHITE);
    WinDestroyPointer(hptr);
    WinBindModuleResources(0x77, nullptr);
}

// Each size is drawn from the pointer's image of that size, or from the
// smallest larger one made smaller.
TEST_F(Painting, PointersAreDrawnFromTheImageOfTheirSize)
{
    static const QByteArray red32 = SquarePng(32, Qt::red), blue16 = SquarePng(16, Qt::blue),
                            green64 = SquarePng(64, Qt::green);
    auto image = [](const QByteArray& png) {
        return RESIMAGE{reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size())};
    };
    static const RESIMAGE both[] = {image(red32), image(blue16)};
    static const RESIMAGE large[] = {image(green64)};
    static const RESPOINTER pointers[] = {{1, both, 2}, {2, large, 1}};
    static RESMODULE module = {};
    module.pointers = pointers;
    module.cPointers = 2;
    WinBindModuleResources(0x78, &module);
    const struct {
        const char* name;
        ULONG id;
        ULONG fs;
        QRgb colour;
        LONG cx;  // the width drawn
    } rows[] = {
        {"NormalFromItsOwnImage", 1, DP_NORMAL, RED, 32},
        {"MiniFromItsOwnImage", 1, DP_MINI, BLUE, 16},
        {"NormalMadeSmaller", 2, DP_NORMAL, GREEN, 32},
        {"MiniMadeSmaller", 2, DP_MINI, GREEN, 16},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0x78, r.id);
        ASSERT_TRUE(hptr);
        QImage img = Draw([&](HPS hps) { WinDrawPointer(hps, 2, 3, hptr, r.fs); });
        EXPECT_EQ(PmPixel(img, 2, 3), r.colour);
        EXPECT_EQ(PmPixel(img, 2 + r.cx - 1, 3), r.colour);
        EXPECT_EQ(PmPixel(img, 2 + r.cx, 3), WHITE);
        WinDestroyPointer(hptr);
    }
    WinBindModuleResources(0x78, nullptr);
}

TEST_F(Painting, WindowImagesAreSavedAsPng)
{
    painter = [](HPS hps) {
        RECTL corner = {0, 0, 5, 5};
        WinFillRect(hps, &corner, CLR_BLUE);
    };
    QTemporaryDir dir;
    QByteArray file = QDir(dir.path()).filePath("window.png").toLocal8Bit();
    ASSERT_TRUE(WinSaveWindowImage(hwnd, file.constData()));
    QImage img(QString::fromLocal8Bit(file));
    ASSERT_EQ(img.size(), QSize(60, 40));
    EXPECT_EQ(PmPixel(img.convertToFormat(QImage::Format_RGB32), 0, 0), BLUE);
    EXPECT_FALSE(WinSaveWindowImage(hwnd, "/nonexistent-dir/window.png"));
}

}  // namespace
