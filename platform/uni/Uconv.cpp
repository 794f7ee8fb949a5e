// Conversion objects between UCS-2 and 8-bit code sets, over iconv.
#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/uni/LocaleLoad.h"
#include "platform/uni/UniInternal.h"
#include "platform/uni/unidef.h"

namespace {

using uni_detail::ToUcs2Unit;

// glibc's name for its own wchar_t encoding (UCS-4 in host order).
constexpr const char* kWide = "WCHAR_T";

// Owns one iconv descriptor.
class Iconv {
public:
    static std::optional<Iconv> Open(const std::string& to, const std::string& from)
    {
        iconv_t cd = iconv_open(to.c_str(), from.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        return Iconv(cd);
    }
    ~Iconv()
    {
        if (cd_ != kNone) iconv_close(cd_);
    }
    Iconv(Iconv&& other) noexcept : cd_(std::exchange(other.cd_, kNone)) {}
    Iconv& operator=(Iconv&&) = delete;
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    iconv_t get() const { return cd_; }

private:
    explicit Iconv(iconv_t cd) : cd_(cd) {}
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    iconv_t cd_;
};

}  // namespace

struct UniUconvObject_ {
    Iconv toUcs;     // code set -> wchar_t
    Iconv fromUcs;   // wchar_t -> code set
    std::optional<wchar_t> subUni;        // for bytes that are no character
    std::optional<std::string> subChar;   // for characters the code set lacks
};

namespace {

uni_detail::ObjectTable<UniUconvObject_>& Objects()
{
    static uni_detail::ObjectTable<UniUconvObject_> table;
    return table;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool AllDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The code set that setlocale(LC_ALL, "") would give LC_CTYPE.
std::string DisplayCodeSet()
{
    uni_detail::LocaleHandle loc = uni_detail::LoadEnvironmentLocale();
    const char* codeset = loc ? nl_langinfo_l(CODESET, loc.get()) : nullptr;
    return codeset && *codeset ? codeset : "ANSI_X3.4-1968";
}

// The iconv names to try for a code set as the program names it.
std::vector<std::string> IconvNames(const std::string& codeset)
{
    if (codeset.empty()) return {DisplayCodeSet()};
    const std::string lower = Lower(codeset);
    if (lower == "ibm-1208") return {"UTF-8"};
    if (lower.rfind("ibm-", 0) == 0 && AllDigits(lower.substr(4)))
        return {"IBM" + lower.substr(4), "CP" + lower.substr(4)};
    return {codeset};
}

// Takes a modifier value "\xH…" (one to four hex digits) or one character;
// returns the code point, or nothing when it is neither.
std::optional<unsigned> ParseCharacterValue(const std::wstring& value)
{
    if (value.size() == 1) return static_cast<unsigned>(value[0]);
    if (value.size() < 3 || value.size() > 6 || value[0] != L'\\' || (value[1] != L'x' && value[1] != L'X'))
        return std::nullopt;
    unsigned result = 0;
    for (size_t i = 2; i < value.size(); ++i) {
        const wchar_t c = value[i];
        unsigned digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<unsigned>(c - L'0');
        else if (c >= L'a' && c <= L'f') digit = static_cast<unsigned>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F') digit = static_cast<unsigned>(c - L'A' + 10);
        else return std::nullopt;
        result = result * 16 + digit;
    }
    return result;
}

struct ConversionName {
    std::string codeset;
    std::optional<wchar_t> subUni;
    std::optional<char> subChar;
};

std::string Narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) out.push_back(static_cast<char>(c));
    return out;
}

// Takes "codeset@key=value,…" with the code set part printable ASCII; returns
// its parts, or nothing for a non-ASCII code set, an unknown key or a bad value.
std::optional<ConversionName> ParseConversionName(const std::wstring& name)
{
    ConversionName result;
    const size_t at = name.find(L'@');
    const std::wstring codeset = name.substr(0, at);
    for (wchar_t c : codeset)
        if (c < 0x21 || c > 0x7E || c == L'/' || c == L',') return std::nullopt;
    result.codeset = Narrow(codeset);
    if (at == std::wstring::npos) return result;

    const std::wstring modifiers = name.substr(at + 1);
    size_t start = 0;
    while (start <= modifiers.size()) {
        size_t end = modifiers.find(L',', start);
        if (end == std::wstring::npos) end = modifiers.size();
        const std::wstring item = modifiers.substr(start, end - start);
        start = end + 1;
        if (item.empty()) continue;
        const size_t eq = item.find(L'=');
        if (eq == std::wstring::npos) return std::nullopt;
        const std::wstring key = item.substr(0, eq);
        const std::wstring value = item.substr(eq + 1);
        if (key == L"map") {
            if (value != L"display" && value != L"data" && value != L"cdra" && value != L"crlf" && value != L"lf")
                return std::nullopt;
        } else if (key == L"path") {
            if (value != L"yes" && value != L"no") return std::nullopt;
        } else if (key == L"subuni") {
            const auto c = ParseCharacterValue(value);
            if (!c || *c == 0 || *c > 0xFFFF || uni_detail::IsHighSurrogate(*c) || uni_detail::IsLowSurrogate(*c))
                return std::nullopt;
            result.subUni = static_cast<wchar_t>(*c);
        } else if (key == L"subchar") {
            const auto c = ParseCharacterValue(value);
            if (!c || *c == 0 || *c > 0xFF) return std::nullopt;
            result.subChar = static_cast<char>(*c);
        } else {
            return std::nullopt;
        }
    }
    return result;
}

enum class Outcome { Done, Unconvertible, Failed };

// Runs `cd` over `input`, appending to `output`. At each input unit it
// cannot take, `onBad` either appends a substitute and answers how many
// input bytes to skip, or answers 0 to give up.
template <class OnBad>
Outcome RunIconv(iconv_t cd, const char* input, size_t inputBytes, std::string& output, OnBad onBad)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    char chunk[1024];
    for (;;) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        const bool flushing = inLeft == 0;
        const size_t r = flushing ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                  : iconv(cd, &in, &inLeft, &out, &outLeft);
        const int error = errno;
        output.append(chunk, static_cast<size_t>(out - chunk));
        if (r != static_cast<size_t>(-1)) {
            if (flushing) return Outcome::Done;
            continue;
        }
        if (error == E2BIG) continue;
        if ((error == EILSEQ || error == EINVAL) && !flushing) {
            const size_t skip = onBad(output, inLeft);
            if (skip == 0) return Outcome::Unconvertible;
            in += skip;
            inLeft -= skip;
            continue;
        }
        return Outcome::Failed;
    }
}

int FailureCode(Outcome outcome)
{
    return outcome == Outcome::Unconvertible ? ULS_ILLEGALSEQUENCE : ULS_OTHER;
}

// An 8-bit text must not hold NUL bytes, so code sets such as UTF-16 are out.
bool IsEightBitCodeSet(UniUconvObject_& object)
{
    const wchar_t letter = L'A';
    std::string bytes;
    const Outcome outcome =
        RunIconv(object.fromUcs.get(), reinterpret_cast<const char*>(&letter), sizeof letter, bytes,
                 [](std::string&, size_t) { return size_t{0}; });
    return outcome == Outcome::Done && bytes.size() == 1 && bytes[0] != '\0';
}

// The substitute for the code set side: subchar, else subuni in the code set.
std::optional<std::string> CodeSetSubstitute(UniUconvObject_& object, const ConversionName& name)
{
    if (name.subChar) return std::string(1, *name.subChar);
    if (!name.subUni) return std::nullopt;
    std::string bytes;
    const wchar_t c = *name.subUni;
    const Outcome outcome = RunIconv(object.fromUcs.get(), reinterpret_cast<const char*>(&c), sizeof c, bytes,
                                     [](std::string&, size_t) { return size_t{0}; });
    if (outcome != Outcome::Done || bytes.empty() || bytes.find('\0') != std::string::npos) return std::nullopt;
    return bytes;
}

std::unique_ptr<UniUconvObject_> OpenConversion(const ConversionName& name)
{
    for (const std::string& iconvName : IconvNames(name.codeset)) {
        auto to = Iconv::Open(kWide, iconvName);
        auto from = Iconv::Open(iconvName, kWide);
        if (!to || !from) continue;
        auto object = std::unique_ptr<UniUconvObject_>(
            new UniUconvObject_{std::move(*to), std::move(*from), name.subUni, std::nullopt});
        if (!IsEightBitCodeSet(*object)) return nullptr;
        object->subChar = CodeSetSubstitute(*object, name);
        return object;
    }
    return nullptr;
}

template <class Unit>
int CreateConversion(const Unit* name, UconvObject* uobj)
{
    if (!uobj) return ULS_INVALID;
    *uobj = nullptr;
    if (!name) return ULS_INVALID;
    try {
        const auto parsed = ParseConversionName(uni_detail::DecodeUcs2(name));
        if (!parsed) return ULS_INVALID;
        auto object = OpenConversion(*parsed);
        if (!object) return ULS_INVALID;
        *uobj = Objects().Add(std::move(object));
        return ULS_SUCCESS;
    } catch (...) {
        return ULS_NOMEMORY;
    }
}

}  // namespace

int UniCreateUconvObject(const UniChar* name, UconvObject* uobj) { return CreateConversion(name, uobj); }
int UniCreateUconvObject(const char16_t* name, UconvObject* uobj) { return CreateConversion(name, uobj); }

int UniFreeUconvObject(UconvObject uobj)
{
    return Objects().Remove(uobj) ? ULS_SUCCESS : ULS_BADOBJECT;
}

int UniStrToUcs(UconvObject uobj, UniChar* target, const char* source, int len)
{
    if (!target || len <= 0) return ULS_INVALID;
    target[0] = 0;
    UniUconvObject_* object = Objects().Find(uobj);
    if (!object) return ULS_BADOBJECT;
    if (!source) return ULS_INVALID;
    try {
        std::string wide;
        const Outcome outcome = RunIconv(object->toUcs.get(), source, std::strlen(source), wide,
                                         [object](std::string& out, size_t) -> size_t {
                                             if (!object->subUni) return 0;
                                             const wchar_t c = *object->subUni;
                                             out.append(reinterpret_cast<const char*>(&c), sizeof c);
                                             return 1;
                                         });
        if (outcome != Outcome::Done) return FailureCode(outcome);
        const size_t units = wide.size() / sizeof(wchar_t);
        if (units >= static_cast<size_t>(len)) return ULS_BUFFERFULL;
        for (size_t i = 0; i < units; ++i) {
            wchar_t c;
            std::memcpy(&c, wide.data() + i * sizeof c, sizeof c);
            target[i] = ToUcs2Unit(c);
        }
        target[units] = 0;
        return ULS_SUCCESS;
    } catch (...) {
        target[0] = 0;
        return ULS_NOMEMORY;
    }
}

int UniStrFromUcs(UconvObject uobj, char* target, const UniChar* source, int len)
{
    if (!target || len <= 0) return ULS_INVALID;
    target[0] = '\0';
    UniUconvObject_* object = Objects().Find(uobj);
    if (!object) return ULS_BADOBJECT;
    if (!source) return ULS_INVALID;
    try {
        const std::wstring text = uni_detail::DecodeUcs2(source);
        std::string bytes;
        const Outcome outcome = RunIconv(object->fromUcs.get(), reinterpret_cast<const char*>(text.data()),
                                         text.size() * sizeof(wchar_t), bytes,
                                         [object](std::string& out, size_t left) -> size_t {
                                             if (!object->subChar || left < sizeof(wchar_t)) return 0;
                                             out += *object->subChar;
                                             return sizeof(wchar_t);
                                         });
        if (outcome != Outcome::Done) return FailureCode(outcome);
        if (bytes.size() >= static_cast<size_t>(len)) return ULS_BUFFERFULL;
        std::memcpy(target, bytes.data(), bytes.size());
        target[bytes.size()] = '\0';
        return ULS_SUCCESS;
    } catch (...) {
        target[0] = '\0';
        return ULS_NOMEMORY;
    }
}
