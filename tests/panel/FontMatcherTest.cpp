#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panel/FontMatcher.h"
#include "platform/os2.h"
#include "tests/support/PmSessionFixture.h"

namespace {

// One font of a face as the system lists it: a bitmap size (extent > 0), or
// outline forms with or without Unicode coverage.
struct Font {
    LONG ext;  // lMaxBaselineExt; 0 for an outline font
    bool outline;
    bool unicode;
    LONG match;  // lMatch, which tells the bitmap sizes apart
};

FONTMETRICS Metrics(const Font& f)
{
    FONTMETRICS fm;
    std::memset(&fm, 0, sizeof fm);
    std::strcpy(fm.szFacename, f.outline ? "Outline" : "Bitmap");
    fm.lMaxBaselineExt = f.ext;
    fm.lAveCharWidth = f.ext / 2;
    fm.idRegistry = static_cast<USHORT>(f.match + 100);
    fm.lMatch = f.match;
    if (f.outline) fm.fsDefn = FM_DEFN_OUTLINE;
    if (f.unicode) fm.fsType = FM_TYPE_UNICODE | FM_TYPE_KERNING;
    return fm;
}

FATTRS ClearedAttrs()
{
    FATTRS fat;
    std::memset(&fat, 0, sizeof fat);
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "Asked");
    return fat;
}

struct MatchCase {
    const char* name;
    std::vector<Font> fonts;
    LONG size;
    LONG result;
    LONG takenMatch;  // lMatch of the bitmap size copied into FATTRS; 0: none copied
};

const MatchCase kCases[] = {
    // bitmap faces
    {"LargestThatFits", {{12, false, false, 1}, {16, false, false, 2}, {20, false, false, 3}}, 18, FONTMATCH_BITMAP, 2},
    {"OrderOfListingDoesNotMatter",
     {{20, false, false, 1}, {12, false, false, 2}, {16, false, false, 3}},
     18,
     FONTMATCH_BITMAP,
     3},
    {"ExtentEqualToSizeFits", {{12, false, false, 1}, {18, false, false, 2}}, 18, FONTMATCH_BITMAP, 2},
    {"FirstOfEqualFittingSizesStays", {{14, false, false, 1}, {14, false, false, 2}}, 18, FONTMATCH_BITMAP, 1},
    {"NoneFitsTakesTheSmallest",
     {{24, false, false, 1}, {20, false, false, 2}, {30, false, false, 3}},
     10,
     FONTMATCH_BITMAP,
     2},
    {"FirstOfEqualSmallestStays", {{24, false, false, 1}, {20, false, false, 2}, {20, false, false, 3}}, 10,
     FONTMATCH_BITMAP, 2},
    // outline faces are left for scaling
    {"OutlineWithUnicode", {{0, true, true, 1}}, 18, FONTMATCH_UNICODE, 0},
    {"OutlineWithoutUnicode", {{0, true, false, 1}}, 18, FONTMATCH_OUTLINE, 0},
    {"AnyUnicodeOutlineCounts", {{0, true, false, 1}, {0, true, true, 2}}, 18, FONTMATCH_UNICODE, 0},
    {"OutlineKeepsTheSmallestBitmapUnused", {{24, false, false, 1}, {0, true, false, 2}}, 10, FONTMATCH_OUTLINE, 0},
    {"OutlineBesideAFittingBitmapTakesIt", {{0, true, true, 1}, {12, false, false, 2}}, 18, FONTMATCH_UNICODE, 2},
    // nothing
    {"NoFonts", {}, 18, FONTMATCH_NONE, 0},
};

TEST(FontMatcher, RecordsOfOneFace)
{
    for (const MatchCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<FONTMETRICS> fms;
        for (const Font& f : c.fonts) fms.push_back(Metrics(f));
        FATTRS fat = ClearedAttrs();
        EXPECT_EQ(MatchFontMetrics(fms.data(), LONG(fms.size()), &fat, c.size), c.result);
        if (c.takenMatch == 0) {
            EXPECT_STREQ(fat.szFacename, "Asked") << "nothing is copied";
            EXPECT_EQ(fat.lMatch, 0);
            EXPECT_EQ(fat.lMaxBaselineExt, 0);
            continue;
        }
        LONG takenExt = -1;
        for (const Font& f : c.fonts)
            if (f.match == c.takenMatch) takenExt = f.ext;
        EXPECT_STREQ(fat.szFacename, "Bitmap");
        EXPECT_EQ(fat.lMatch, c.takenMatch);
        EXPECT_EQ(fat.idRegistry, USHORT(c.takenMatch + 100));
        EXPECT_EQ(fat.lMaxBaselineExt, takenExt);
        EXPECT_EQ(fat.lAveCharWidth, takenExt / 2);
        EXPECT_EQ(fat.usRecordLength, sizeof fat) << "the rest of the attributes stays";
    }
}

class FontMatcherSystem : public PmSessionFixture {
protected:
    HWND hwnd = NULLHANDLE;
    HPS hps = NULLHANDLE;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PmSessionFixture::SetUp());
        ASSERT_TRUE(WinRegisterClass(hab, "FontMatcherWindow", WinDefWindowProc, 0, 0));
        hwnd = WinCreateWindow(HWND_DESKTOP, "FontMatcherWindow", "", 0, 0, 0, 50, 50, NULLHANDLE, HWND_TOP, 1,
                               nullptr, nullptr);
        ASSERT_TRUE(hwnd);
        hps = WinGetPS(hwnd);
        ASSERT_TRUE(hps);
    }
    void TearDown() override
    {
        WinReleasePS(hps);
        WinDestroyWindow(hwnd);
        PmSessionFixture::TearDown();
    }
};

TEST_F(FontMatcherSystem, InstalledFacesAndUnknownOnes)
{
    const struct {
        const char* name;
        PCSZ face;
        LONG result;
    } rows[] = {
        {"OutlineUnicodeFace", "DejaVu Sans", FONTMATCH_UNICODE},
        {"DesktopFaceThroughItsAlias", "WarpSans", FONTMATCH_UNICODE},
        {"FallbackFaceThroughItsAlias", "Times New Roman MT 30", FONTMATCH_UNICODE},
        {"UnknownFace", "No Such Face 1234", FONTMATCH_NONE},
    };
    for (const auto& r : rows) {
        FATTRS fat = ClearedAttrs();
        EXPECT_EQ(MatchFont(hps, r.face, &fat, 19), r.result) << r.name;
        EXPECT_STREQ(fat.szFacename, "Asked") << r.name << ": an outline face is not rewritten";
    }
}

}  // namespace
