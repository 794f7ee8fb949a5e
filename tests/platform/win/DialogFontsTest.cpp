// Fonts from PP_FONTNAMESIZE texts: the size, the emphasis, and the OS/2
// desktop's faces resolved to this desktop's sans, serif and monospace faces.
#include <QFontInfo>
#include <QFontMetrics>

#include "DialogFixture.h"

namespace {

using namespace dlgtest;

enum class Face { Sans, Serif, Mono, AsGiven };

QString familyOf(const QFont& font)
{
    return QFontInfo(font).family();
}

QString resolvedGeneric(Face face)
{
    switch (face) {
    case Face::Serif: return familyOf(QFont(QStringLiteral("serif")));
    case Face::Mono: return familyOf(QFont(QStringLiteral("monospace")));
    default: return familyOf(QFont(QStringLiteral("sans-serif")));
    }
}

bool isMonospaced(const QFont& font)
{
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(QLatin1Char('i')) == metrics.horizontalAdvance(QLatin1Char('M'));
}

class FontNames : public DialogSession {};

TEST_F(FontNames, SizesFacesAndEmphasis)
{
    struct Row {
        const char* name;
        const char* text;
        double points;  // 0: the application's size
        Face face;
        bool bold, italic;
    };
    const Row rows[] = {
        {"dialog font", "9.WarpSans", 9, Face::Sans, false, false},
        {"bold dialog font", "9.WarpSans Bold", 9, Face::Sans, true, false},
        {"old sans face", "10.Helv", 10, Face::Sans, false, false},
        {"emphasis after a dot", "10.Helv.Bold", 10, Face::Sans, true, false},
        {"panel fallback face", "12.Times New Roman MT 30", 12, Face::Serif, false, false},
        {"old serif face, italic", "8.Tms Rmn Italic", 8, Face::Serif, false, true},
        {"bold and italic", "14.Tms Rmn Bold Italic", 14, Face::Serif, true, true},
        {"text mode face", "10.System VIO", 10, Face::Mono, false, false},
        {"typewriter face", "11.Courier Bold", 11, Face::Mono, true, false},
        {"no size", "WarpSans", 0, Face::Sans, false, false},
    };
    const double appPoints = QApplication::font().pointSizeF();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QFont font = pmwin::fontFromNameSize(row.text);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), row.points ? row.points : appPoints);
        EXPECT_EQ(familyOf(font), resolvedGeneric(row.face));
        EXPECT_EQ(font.bold(), row.bold);
        EXPECT_EQ(font.italic(), row.italic);
        EXPECT_EQ(isMonospaced(font), row.face == Face::Mono);
    }
}

TEST_F(FontNames, FacesOfThisDesktopStandAsTheyAre)
{
    const QFont font = pmwin::fontFromNameSize("13.DejaVu Serif Bold");
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 13.0);
    EXPECT_EQ(pmwin::fontFromNameSize("10.DejaVu Sans").family(), QStringLiteral("DejaVu Sans"))
        << "\"Sans\" is part of the face, no emphasis";
}

TEST_F(FontNames, EmptyOrMissingTextIsTheApplicationFont)
{
    for (PCSZ text : {static_cast<PCSZ>(nullptr), "", "   "}) {
        SCOPED_TRACE(text ? text : "null");
        EXPECT_EQ(pmwin::fontFromNameSize(text), QApplication::font());
    }
}

}  // namespace
