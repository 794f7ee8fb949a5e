// GPI fonts: GpiQueryFonts with the OS/2 face aliases, logical fonts, the
// character box and the metrics the panel painters build their layout on.
#include "GpiFixture.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <set>
#include <string>
#include <vector>

namespace {

class GpiFonts : public GpiTest {
protected:
    HPS hps = NULLHANDLE;

    void SetUp() override
    {
        GpiTest::SetUp();
        hps = WinGetPS(hwnd);
        ASSERT_TRUE(hps);
    }

    void TearDown() override
    {
        if (hps) WinReleasePS(hps);
        GpiTest::TearDown();
    }

    // Every public font of a face, asked the way the font matcher asks:
    // first the count, then the records.
    std::vector<FONTMETRICS> Query(const char* face)
    {
        LONG req = 0;
        LONG n = GpiQueryFonts(hps, QF_PUBLIC, face, &req, sizeof(FONTMETRICS), nullptr);
        EXPECT_GE(n, 0) << face;
        EXPECT_EQ(req, 0);
        std::vector<FONTMETRICS> fonts(size_t(std::max<LONG>(n, 0)));
        req = n;
        EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, face, &req, sizeof(FONTMETRICS), fonts.data()), 0) << face;
        EXPECT_EQ(req, n);
        return fonts;
    }

    FONTMETRICS Metrics()
    {
        FONTMETRICS fm = {};
        EXPECT_TRUE(GpiQueryFontMetrics(hps, sizeof fm, &fm));
        return fm;
    }
};

QString DesktopFamily(const QFont& font) { return QFontInfo(font).family(); }

TEST_F(GpiFonts, DesktopFaceNamesResolveToInstalledOutlineFonts)
{
    const QString sans = DesktopFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    const QString serif = DesktopFamily(QFont(QStringLiteral("serif")));
    const QString mono = DesktopFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    struct Row {
        const char* face;
        QString family;
        bool fixed;
    } rows[] = {
        {"WarpSans", sans, false},      {"Helv", sans, false},    {"Times New Roman MT 30", serif, false},
        {"Tms Rmn", serif, false},      {"System VIO", mono, true}, {"Courier", mono, true},
        {"DejaVu Sans", QStringLiteral("DejaVu Sans"), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.face);
        const std::vector<FONTMETRICS> fonts = Query(r.face);
        ASSERT_GE(fonts.size(), 1u);
        const FONTMETRICS& fm = fonts.front();
        EXPECT_STREQ(fm.szFacename, r.face) << "the program's face name comes back";
        EXPECT_EQ(QString::fromUtf8(fm.szFamilyname), r.family);
        EXPECT_TRUE(fm.fsDefn & FM_DEFN_OUTLINE);
        EXPECT_TRUE(fm.fsType & FM_TYPE_UNICODE);
        EXPECT_EQ(bool(fm.fsType & FM_TYPE_FIXED), r.fixed);
        EXPECT_GT(fm.lMatch, 0);
        EXPECT_GE(fm.lMaxBaselineExt, fm.lEmHeight);
    }
}

TEST_F(GpiFonts, UnknownAndEmptyFacesHaveNoFonts)
{
    for (const char* face : {"No Such Face 1234", "", "WarpSansX"}) {
        LONG req = 0;
        EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, face, &req, sizeof(FONTMETRICS), nullptr), 0) << face;
    }
}

// A family that several foundries make is one face, named as a user knows
// it, and that name finds it again.
TEST_F(GpiFonts, EveryFaceIsListedByItsPlainNameOnce)
{
    LONG req = 0;
    req = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &req, sizeof(FONTMETRICS), nullptr);
    std::vector<FONTMETRICS> all(static_cast<size_t>(req));
    GpiQueryFonts(hps, QF_PUBLIC, nullptr, &req, sizeof(FONTMETRICS), all.data());
    std::set<std::string> faces;
    for (const FONTMETRICS& fm : all) faces.insert(fm.szFacename);
    const QStringList qtFamilies = QFontDatabase::families();
    for (const std::string& face : faces) {
        SCOPED_TRACE(face);
        EXPECT_FALSE(face.ends_with("]")) << "no foundry in brackets";
        LONG n = 0;
        EXPECT_GT(GpiQueryFonts(hps, QF_PUBLIC, face.c_str(), &n, sizeof(FONTMETRICS), nullptr), 0);
    }
    for (const QString& family : qtFamilies) {
        const QString plain = family.section(QStringLiteral(" ["), 0, 0);
        const bool named = QFontDatabase::hasFamily(plain) && plain.toUtf8().size() < FACESIZE;
        if (named && !QFontDatabase::isPrivateFamily(family)) {
            EXPECT_TRUE(faces.count(plain.toStdString())) << family.toStdString();
        }
    }
}

TEST_F(GpiFonts, QueriesCopyWhatFitsAndCountTheRest)
{
    LONG req = 0;
    const LONG all = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &req, sizeof(FONTMETRICS), nullptr);
    ASSERT_GT(all, 1) << "a null face asks for every font";

    FONTMETRICS two[2];
    std::memset(two, 0x5A, sizeof two);
    req = 1;
    EXPECT_EQ(GpiQueryFonts(hps, QF_PUBLIC, nullptr, &req, sizeof(FONTMETRICS), two), all - 1);
    EXPECT_EQ(req, 1);
    EXPECT_NE(two[0].szFacename[0], 0x5A);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&two[1])[0], 0x5A) << "nothing beyond the records asked for";

    // A shorter record takes the start of each font's metrics.
    const LONG shortLength = offsetof(FONTMETRICS, usCodePage);
    std::vector<BYTE> packed(size_t(shortLength) * 2 + 1, 0x5A);
    req = 2;
    GpiQueryFonts(hps, QF_PUBLIC, nullptr, &req, shortLength, reinterpret_cast<PFONTMETRICS>(packed.data()));
    EXPECT_EQ(req, 2);
    EXPECT_NE(packed[size_t(shortLength)], 0x5A) << "the second record starts right after the first";
    EXPECT_EQ(packed.back(), 0x5A);

    req = 0;
    EXPECT_EQ(GpiQueryFonts(hps, QF_PRIVATE, "WarpSans", &req, sizeof(FONTMETRICS), nullptr), 0)
        << "no font is loaded privately";

    struct Row {
        const char* name;
        HPS hps;
        bool withCount;
        LONG request;
        bool withBuffer;
    } bad[] = {
        {"no presentation space", 0x7777, true, 0, false},
        {"no count", hps, false, 0, false},
        {"negative count", hps, true, -1, false},
        {"records without a buffer", hps, true, 3, false},
    };
    for (const Row& r : bad) {
        LONG count = r.request;
        EXPECT_EQ(GpiQueryFonts(r.hps, QF_PUBLIC, "WarpSans", r.withCount ? &count : nullptr, sizeof(FONTMETRICS),
                                r.withBuffer ? two : nullptr),
                  GPI_ALTERROR)
            << r.name;
    }
}

TEST_F(GpiFonts, MetricsFollowTheCharacterBoxInPixels)
{
    for (LONG box : {8, 12, 19, 33, 100}) {
        SCOPED_TRACE(box);
        UseFont(hps, 1, "WarpSans", box);
        const FONTMETRICS fm = Metrics();
        EXPECT_EQ(fm.lEmHeight, box);
        EXPECT_EQ(fm.lEmInc, box);
        EXPECT_GE(fm.lMaxBaselineExt, fm.lEmHeight);
        EXPECT_EQ(fm.lMaxAscender + fm.lMaxDescender, fm.lMaxBaselineExt);
        EXPECT_EQ(fm.lInternalLeading, fm.lMaxBaselineExt - fm.lEmHeight);
        EXPECT_GT(fm.lMaxDescender, 0);
        EXPECT_GT(fm.lXHeight, 0);
        EXPECT_LT(fm.lXHeight, fm.lMaxAscender);
        EXPECT_GT(fm.lAveCharWidth, 0);
        EXPECT_GE(fm.lMaxCharInc, fm.lAveCharWidth);
        EXPECT_STREQ(fm.szFacename, "WarpSans");
        EXPECT_TRUE(fm.fsDefn & FM_DEFN_OUTLINE);
        EXPECT_TRUE(fm.fsType & FM_TYPE_UNICODE);
        // The face's proportions stay as the box grows.
        EXPECT_NEAR(double(fm.lMaxAscender) / box, 0.93, 0.12);
        GpiSetCharSet(hps, LCID_DEFAULT);
        ASSERT_TRUE(GpiDeleteSetId(hps, 1));
    }
}

TEST_F(GpiFonts, LogicalFontIdentifiersAreChecked)
{
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "WarpSans");
    struct Row {
        const char* name;
        LONG lcid;
        LONG result;
    } rows[] = {
        {"the lowest", 1, FONT_MATCH},   {"the highest", 254, FONT_MATCH}, {"the default's", 0, GPI_ERROR},
        {"beyond the highest", 255, GPI_ERROR}, {"negative", -1, GPI_ERROR}, {"already in use", 1, GPI_ERROR},
    };
    for (const Row& r : rows) EXPECT_EQ(GpiCreateLogFont(hps, nullptr, r.lcid, &fat), r.result) << r.name;
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 2, nullptr), GPI_ERROR);

    EXPECT_TRUE(GpiSetCharSet(hps, 1));
    EXPECT_FALSE(GpiSetCharSet(hps, 3)) << "no font has that identifier";
    EXPECT_TRUE(GpiDeleteSetId(hps, 1));
    EXPECT_FALSE(GpiDeleteSetId(hps, 1));
    EXPECT_FALSE(GpiSetCharSet(hps, 1)) << "a deleted font cannot be selected";
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fat), FONT_MATCH) << "a freed identifier is free";

    std::strcpy(fat.szFacename, "No Such Face 1234");
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 3, &fat), FONT_DEFAULT) << "an unknown face draws in the default font";
    EXPECT_TRUE(GpiSetCharSet(hps, 3));
}

TEST_F(GpiFonts, SelectionAndMatchCarryOverToTheFont)
{
    const std::vector<FONTMETRICS> fonts = Query("DejaVu Serif");
    ASSERT_FALSE(fonts.empty());
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, "DejaVu Serif");
    fat.lMatch = fonts.front().lMatch;
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fat), FONT_MATCH);
    fat.lMatch = 0;
    fat.fsSelection = FATTR_SEL_BOLD | FATTR_SEL_ITALIC;
    ASSERT_EQ(GpiCreateLogFont(hps, nullptr, 2, &fat), FONT_MATCH);
    SIZEF box = {MAKEFIXED(20, 0), MAKEFIXED(20, 0)};
    GpiSetCharBox(hps, &box);

    GpiSetCharSet(hps, 1);
    const FONTMETRICS plain = Metrics();
    GpiSetCharSet(hps, 2);
    const FONTMETRICS bold = Metrics();
    EXPECT_STREQ(plain.szFamilyname, "DejaVu Serif");
    EXPECT_STREQ(bold.szFamilyname, "DejaVu Serif");
    EXPECT_GT(bold.usWeightClass, plain.usWeightClass);
    EXPECT_EQ(bold.fsSelection & 0x0021, 0x0021) << "bold and italic";
    EXPECT_EQ(plain.fsSelection & 0x0021, 0);
    EXPECT_GT(bold.lAveCharWidth, plain.lAveCharWidth);
}

// What a font dialog is started from: the first public font of a face name,
// its weight on PM's scale of 1 to 9 (5 normal, 7 bold) and its italic bit.
TEST_F(GpiFonts, AFaceNameAnswersItsWeightClassAndSlant)
{
    constexpr USHORT normal = 5, bold = 7;
    struct Row {
        const char* face;
        USHORT weightClass;
        bool italic;
    } rows[] = {
        {"DejaVu Sans", normal, false},          {"DejaVu Sans Bold", bold, false},
        {"DejaVu Serif Italic", normal, true},   {"DejaVu Serif Bold Italic", bold, true},
        {"WarpSans", normal, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.face);
        const std::vector<FONTMETRICS> fonts = Query(r.face);
        ASSERT_FALSE(fonts.empty());
        EXPECT_EQ(fonts.front().usWeightClass, r.weightClass);
        EXPECT_EQ(bool(fonts.front().fsSelection & 0x0001), r.italic);
        EXPECT_TRUE(fonts.front().fsDefn & FM_DEFN_OUTLINE);
    }
}

TEST_F(GpiFonts, TheDefaultFontFollowsTheCharacterBoxToo)
{
    SIZEF box = {MAKEFIXED(40, 0), MAKEFIXED(40, 0)};
    GpiSetCharBox(hps, &box);
    EXPECT_EQ(Metrics().lEmHeight, 40);
    box = {MAKEFIXED(10, 0x8000), MAKEFIXED(10, 0x8000)};
    GpiSetCharBox(hps, &box);
    EXPECT_EQ(Metrics().lEmHeight, 11) << "10.5 pixels round to 11";
}

// What the font calls found is kept between paints; a font installed
// later and a new application font still show at once.
TEST_F(GpiFonts, AnswersFollowNewFontsAndTheApplicationFont)
{
    EXPECT_TRUE(Query("Horaveld Test Bitmap").empty());
    ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(10)), -1);
    EXPECT_EQ(Query("Horaveld Test Bitmap").size(), 1u) << "a font installed later is found";

    const std::vector<FONTMETRICS> before = Query("WarpSans");
    ASSERT_FALSE(before.empty());
    const QFont saved = QGuiApplication::font();
    QFont bigger = saved;
    bigger.setPixelSize(int(before[0].lEmHeight) + 7);
    QGuiApplication::setFont(bigger);
    const std::vector<FONTMETRICS> after = Query("WarpSans");
    QGuiApplication::setFont(saved);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].lEmHeight, before[0].lEmHeight + 7) << "outline fonts report the application font's size";
}

// --- bitmap faces ---------------------------------------------------------------------------

class GpiBitmapFaces : public GpiFonts {
protected:
    static constexpr int sizes[] = {10, 16, 24};

    void SetUp() override
    {
        GpiFonts::SetUp();
        for (int px : sizes) ASSERT_NE(QFontDatabase::addApplicationFontFromData(BitmapFont(px)), -1) << px;
    }
};

TEST_F(GpiBitmapFaces, ReportOneFontPerFixedSize)
{
    const std::vector<FONTMETRICS> fonts = Query("Horaveld Test Bitmap");
    ASSERT_EQ(fonts.size(), std::size(sizes));
    for (size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(fonts[i].fsDefn & FM_DEFN_OUTLINE, 0);
        EXPECT_EQ(fonts[i].fsType & FM_TYPE_UNICODE, 0) << "bitmap faces draw the 8-bit texts";
        EXPECT_EQ(fonts[i].lMaxBaselineExt, sizes[i]);
        EXPECT_EQ(fonts[i].lEmHeight, sizes[i]);
        EXPECT_STREQ(fonts[i].szFacename, "Horaveld Test Bitmap");
        // Tenths of a point at the device's resolution.
        EXPECT_NEAR(fonts[i].sNominalPointSize, sizes[i] * 720.0 / fonts[i].sYDeviceRes, 0.5);
        EXPECT_GT(fonts[i].lMatch, 0);
        if (i > 0) {
            EXPECT_NE(fonts[i].lMatch, fonts[i - 1].lMatch);
        }
    }
}

TEST_F(GpiBitmapFaces, AMatchedSizeKeepsItsSizeWhateverTheBox)
{
    const std::vector<FONTMETRICS> fonts = Query("Horaveld Test Bitmap");
    ASSERT_EQ(fonts.size(), std::size(sizes));
    for (size_t i = 0; i < fonts.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        FATTRS fat = {};
        fat.usRecordLength = sizeof fat;
        std::strcpy(fat.szFacename, fonts[i].szFacename);
        fat.lMatch = fonts[i].lMatch;
        fat.lMaxBaselineExt = fonts[i].lMaxBaselineExt;
        LONG lcid = LONG(i) + 1;
        ASSERT_EQ(GpiCreateLogFont(hps, nullptr, lcid, &fat), FONT_MATCH);
        GpiSetCharSet(hps, lcid);
        SIZEF box = {MAKEFIXED(50, 0), MAKEFIXED(50, 0)};
        GpiSetCharBox(hps, &box);
        const FONTMETRICS fm = Metrics();
        EXPECT_EQ(fm.lMaxBaselineExt, sizes[i]);
        EXPECT_EQ(fm.fsDefn & FM_DEFN_OUTLINE, 0);
    }
}

TEST_F(GpiBitmapFaces, AFaceNameAloneTakesTheSizeNearestTheWantedExtent)
{
    struct Row {
        const char* name;
        LONG wanted;
        LONG got;
    } rows[] = {
        {"nothing wanted: the smallest", 0, 10},
        {"exactly a size", 16, 16},
        {"between two sizes", 19, 16},
        {"above all sizes", 40, 24},
        {"below all sizes", 3, 10},
    };
    LONG lcid = 1;
    for (const Row& r : rows) {
        FATTRS fat = {};
        fat.usRecordLength = sizeof fat;
        std::strcpy(fat.szFacename, "Horaveld Test Bitmap");
        fat.lMaxBaselineExt = r.wanted;
        ASSERT_EQ(GpiCreateLogFont(hps, nullptr, lcid, &fat), FONT_MATCH) << r.name;
        GpiSetCharSet(hps, lcid++);
        EXPECT_EQ(Metrics().lMaxBaselineExt, r.got) << r.name;
    }
}

}  // namespace
