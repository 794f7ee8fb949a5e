// The clipboard over QClipboard: texts in the process code page (CF_TEXT)
// and in UTF-8 (CF_TEXTUTF8), gathered while the program holds the
// clipboard open and handed to the desktop when it closes it.
#include <QClipboard>
#include <QGuiApplication>

#include <cstring>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/PmError.h"
#include "platform/uni/unidef.h"
#include "platform/win/WinInternal.h"
#include "platform/win/pmext.h"

namespace pmwin {
namespace {

struct ClipboardState {
    bool open = false;
    bool emptied = false;
    std::map<ULONG, QString> set;  // the formats set since the open, by format
    std::list<std::string> answers;  // the texts queried since the open; a list keeps them in place
};

ClipboardState& clipboardState()
{
    static ClipboardState s;
    return s;
}

bool isTextFormat(ULONG fmt) { return fmt == CF_TEXT || fmt == CF_TEXTUTF8; }

// A conversion between UCS-2 and the process code page, released with it.
class DisplayConversion {
public:
    DisplayConversion()
    {
        if (UniCreateUconvObject(u"@map=display,path=no,subuni=\\x003F", &uconv_) != ULS_SUCCESS) uconv_ = nullptr;
    }
    ~DisplayConversion()
    {
        if (uconv_) UniFreeUconvObject(uconv_);
    }
    DisplayConversion(const DisplayConversion&) = delete;
    DisplayConversion& operator=(const DisplayConversion&) = delete;

    std::optional<QString> toQString(const char* psz) const
    {
        // No byte of a code page makes more than one UTF-16 unit, and no
        // character more units than bytes.
        std::vector<UniChar> ucs(std::strlen(psz) + 1);
        if (!uconv_ || UniStrToUcs(uconv_, ucs.data(), psz, static_cast<int>(ucs.size())) != ULS_SUCCESS)
            return std::nullopt;
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(ucs.data()));
    }

    std::optional<std::string> fromQString(const QString& text) const
    {
        std::vector<UniChar> ucs(text.utf16(), text.utf16() + text.size() + 1);
        std::vector<char> bytes(4 * ucs.size() + 1);
        if (!uconv_ || UniStrFromUcs(uconv_, bytes.data(), ucs.data(), static_cast<int>(bytes.size())) != ULS_SUCCESS)
            return std::nullopt;
        return std::string(bytes.data());
    }

private:
    UconvObject uconv_ = nullptr;
};

std::optional<QString> textOfData(const char* psz, ULONG fmt)
{
    if (fmt == CF_TEXTUTF8) return QString::fromUtf8(psz);
    return DisplayConversion().toQString(psz);
}

std::optional<std::string> dataOfText(const QString& text, ULONG fmt)
{
    if (fmt == CF_TEXTUTF8) return text.toUtf8().toStdString();
    return DisplayConversion().fromQString(text);
}

QClipboard* desktopClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// What the clipboard holds as the program sees it while it has it open: what
// it set itself, else what the desktop has.
std::optional<QString> currentText()
{
    const ClipboardState& s = clipboardState();
    for (ULONG fmt : {ULONG(CF_TEXTUTF8), ULONG(CF_TEXT)})
        if (auto it = s.set.find(fmt); it != s.set.end()) return it->second;
    if (s.emptied) return std::nullopt;
    QClipboard* clipboard = desktopClipboard();
    if (!clipboard || clipboard->text().isEmpty()) return std::nullopt;
    return clipboard->text();
}

// The desktop gets the fullest text set: UTF-8 carries every character.
void publish()
{
    ClipboardState& s = clipboardState();
    QClipboard* clipboard = desktopClipboard();
    if (!clipboard) return;
    if (std::optional<QString> text = currentText(); text && !s.set.empty())
        clipboard->setText(*text);
    else if (s.emptied)
        clipboard->clear();
}

bool checkOpen(HAB hab)
{
    if (!hab || hab != currentHab()) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return false;
    }
    if (!clipboardState().open) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return false;
    }
    return true;
}

}  // namespace
}  // namespace pmwin

using namespace pmwin;

BOOL WinOpenClipbrd(HAB hab)
{
    // One thread: a second open before the close would wait for itself.
    if (!hab || hab != currentHab() || clipboardState().open || !desktopClipboard()) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    clipboardState() = ClipboardState{};
    clipboardState().open = true;
    return TRUE;
}

BOOL WinEmptyClipbrd(HAB hab)
{
    if (!checkOpen(hab)) return FALSE;
    clipboardState().set.clear();
    clipboardState().emptied = true;
    return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, PVOID pData, ULONG fmt, ULONG rgfFmtInfo)
{
    if (!checkOpen(hab)) return FALSE;
    // Rendering on request is not offered: the data come with the call.
    if (!isTextFormat(fmt) || rgfFmtInfo != CFI_POINTER || !pData) {
        setLastError(!isTextFormat(fmt) || !pData ? PMERR_INVALID_PARAMETERS : PMERR_INVALID_FLAG);
        return FALSE;
    }
    std::optional<QString> text = textOfData(static_cast<const char*>(pData), fmt);
    if (!text) {
        setLastError(PMERR_INVALID_PARAMETERS);
        return FALSE;
    }
    clipboardState().set[fmt] = *text;
    return TRUE;
}

PVOID WinQueryClipbrdData(HAB hab, ULONG fmt)
{
    if (!checkOpen(hab) || !isTextFormat(fmt)) return nullptr;
    std::optional<QString> text = currentText();
    if (!text) return nullptr;
    std::optional<std::string> data = dataOfText(*text, fmt);
    if (!data) return nullptr;
    std::list<std::string>& answers = clipboardState().answers;
    answers.push_back(std::move(*data));
    return answers.back().data();
}

BOOL WinCloseClipbrd(HAB hab)
{
    if (!checkOpen(hab)) return FALSE;
    publish();
    clipboardState() = ClipboardState{};
    return TRUE;
}
