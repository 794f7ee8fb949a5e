// Colour and font drops on a window.
#include "platform/win/controls/PaletteDrop.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QMimeData>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

#include "platform/gpi/FontName.h"

namespace pmwin {
namespace {

const QString colourMime = QStringLiteral("application/x-color");

LONG rgbOf(const QColor& c) { return LONG(c.rgb() & 0x00FFFFFF); }

// Takes GTK's form of application/x-color, red, green, blue and alpha as
// 16-bit values in the machine's order; nothing when it is shorter.
std::optional<LONG> colourFromShorts(const QByteArray& bytes)
{
    if (bytes.size() < qsizetype(3 * sizeof(quint16))) return std::nullopt;
    quint16 rgb[3];
    std::memcpy(rgb, bytes.constData(), sizeof rgb);
    return rgbOf(QColor(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8));
}

// Takes a text that is exactly "#rrggbb" (blanks around it allowed).
std::optional<LONG> colourFromText(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch()) return std::nullopt;
    return LONG(t.mid(1).toUInt(nullptr, 16));
}

// The point size of hwnd's own PP_FONTNAMESIZE ("9." of "9.WarpSans"), or
// 0 when it has none.
long ownPointSize(HWND hwnd)
{
    CHAR sz[64] = "";
    ULONG id = 0;
    if (!WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &id, sizeof sz - 1, sz, QPF_NOINHERIT)) return 0;
    if (!std::strchr(sz, '.')) return 0;
    char* end = nullptr;
    const long points = std::strtol(sz, &end, 10);
    return end && *end == '.' && points > 0 ? points : 0;
}

// The desktop's font palette offers the dialog face at 9 points and every
// other face at 10.
long paletteSizeOf(const std::string& face) { return face.rfind("WarpSans", 0) == 0 ? 9 : 10; }

// A face name: one line that fits a face field and resolves to an installed
// family (through the alias table for the OS/2 desktop's faces).
bool namesInstalledFace(const QString& face)
{
    if (face.isEmpty() || face.contains(QLatin1Char('\n')) || !faceNameFits(face.toStdString())) return false;
    const QFont font = fontFromNameSize(("10." + face).toUtf8().constData());
    return QFontDatabase::hasFamily(font.family());
}

}  // namespace

std::optional<LONG> droppedColour(const QMimeData* data)
{
    if (!data) return std::nullopt;
    if (data->hasColor()) {
        const QColor c = qvariant_cast<QColor>(data->colorData());
        if (c.isValid()) return rgbOf(c);
        if (auto rgb = colourFromShorts(data->data(colourMime))) return rgb;
    }
    if (data->hasText()) return colourFromText(data->text());
    return std::nullopt;
}

std::optional<std::string> droppedFontNameSize(HWND hwnd, const QMimeData* data)
{
    if (!data || !data->hasText()) return std::nullopt;
    const QString face = data->text().trimmed();
    if (!namesInstalledFace(face)) return std::nullopt;
    const std::string faceUtf8 = face.toStdString();
    const long points = ownPointSize(hwnd);
    return std::to_string(points ? points : paletteSizeOf(faceUtf8)) + "." + faceUtf8;
}

bool isPaletteDrag(HWND hwnd, const QMimeData* data)
{
    return droppedColour(data) || droppedFontNameSize(hwnd, data);
}

bool acceptPaletteDrop(HWND hwnd, const QMimeData* data)
{
    if (auto rgb = droppedColour(data)) return WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof *rgb, &*rgb);
    if (auto font = droppedFontNameSize(hwnd, data))
        return WinSetPresParam(hwnd, PP_FONTNAMESIZE, ULONG(font->size() + 1), font->data());
    return false;
}

}  // namespace pmwin
