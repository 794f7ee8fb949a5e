// UCS-2 string functions with the C library's str* meaning. The templates
// read UniChar and char16_t sources unit by unit, never one through the
// other's type.
#include <cstddef>

#include "platform/uni/unidef.h"

namespace {

template <class Unit>
size_t Length(const Unit* s)
{
    if (!s) return 0;
    size_t n = 0;
    while (s[n] != 0) ++n;
    return n;
}

template <class Unit>
UniChar* Copy(UniChar* target, const Unit* source)
{
    const size_t n = Length(source);
    for (size_t i = 0; i < n; ++i) target[i] = static_cast<UniChar>(source[i]);
    target[n] = 0;
    return target;
}

template <class Unit>
UniChar* CopyN(UniChar* target, const Unit* source, size_t n)
{
    size_t i = 0;
    for (; i < n && source && source[i] != 0; ++i) target[i] = static_cast<UniChar>(source[i]);
    for (; i < n; ++i) target[i] = 0;
    return target;
}

template <class Unit>
UniChar* AppendN(UniChar* target, const Unit* source, size_t n)
{
    UniChar* end = target + Length(target);
    size_t i = 0;
    for (; i < n && source && source[i] != 0; ++i) end[i] = static_cast<UniChar>(source[i]);
    end[i] = 0;
    return target;
}

// Code units compare as unsigned values; a null string is empty.
template <class Unit>
int CompareN(const UniChar* a, const Unit* b, size_t n)
{
    static const UniChar kEmpty = 0;
    static const Unit kEmptyUnit = 0;
    if (!a) a = &kEmpty;
    if (!b) b = &kEmptyUnit;
    for (size_t i = 0; i < n; ++i) {
        const unsigned ua = a[i];
        const unsigned ub = static_cast<unsigned>(b[i]);
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua == 0) return 0;
    }
    return 0;
}

template <class Unit>
UniChar* Find(const UniChar* haystack, const Unit* needle)
{
    if (!haystack) return nullptr;
    const size_t n = Length(needle);
    for (const UniChar* p = haystack;; ++p) {
        if (CompareN(p, needle, n) == 0) return const_cast<UniChar*>(p);
        if (*p == 0) return nullptr;
    }
}

constexpr size_t kUnbounded = static_cast<size_t>(-1);

}  // namespace

size_t UniStrlen(const UniChar* ucs) { return Length(ucs); }
size_t UniStrlen(const char16_t* ucs) { return Length(ucs); }

UniChar* UniStrcpy(UniChar* target, const UniChar* source) { return Copy(target, source); }
UniChar* UniStrcpy(UniChar* target, const char16_t* source) { return Copy(target, source); }

UniChar* UniStrncpy(UniChar* target, const UniChar* source, size_t n) { return CopyN(target, source, n); }
UniChar* UniStrncpy(UniChar* target, const char16_t* source, size_t n) { return CopyN(target, source, n); }

UniChar* UniStrcat(UniChar* target, const UniChar* source) { return AppendN(target, source, kUnbounded); }
UniChar* UniStrcat(UniChar* target, const char16_t* source) { return AppendN(target, source, kUnbounded); }

UniChar* UniStrncat(UniChar* target, const UniChar* source, size_t n) { return AppendN(target, source, n); }
UniChar* UniStrncat(UniChar* target, const char16_t* source, size_t n) { return AppendN(target, source, n); }

int UniStrcmp(const UniChar* ucs1, const UniChar* ucs2) { return CompareN(ucs1, ucs2, kUnbounded); }
int UniStrcmp(const UniChar* ucs1, const char16_t* ucs2) { return CompareN(ucs1, ucs2, kUnbounded); }

int UniStrncmp(const UniChar* ucs1, const UniChar* ucs2, size_t n) { return CompareN(ucs1, ucs2, n); }
int UniStrncmp(const UniChar* ucs1, const char16_t* ucs2, size_t n) { return CompareN(ucs1, ucs2, n); }

UniChar* UniStrchr(const UniChar* ucs, UniChar uc)
{
    if (!ucs) return nullptr;
    for (const UniChar* p = ucs;; ++p) {
        if (*p == uc) return const_cast<UniChar*>(p);
        if (*p == 0) return nullptr;
    }
}

UniChar* UniStrrchr(const UniChar* ucs, UniChar uc)
{
    if (!ucs) return nullptr;
    const UniChar* last = nullptr;
    for (const UniChar* p = ucs;; ++p) {
        if (*p == uc) last = p;
        if (*p == 0) return const_cast<UniChar*>(last);
    }
}

UniChar* UniStrstr(const UniChar* ucs1, const UniChar* ucs2) { return Find(ucs1, ucs2); }
UniChar* UniStrstr(const UniChar* ucs1, const char16_t* ucs2) { return Find(ucs1, ucs2); }
