// Pieces shared by the Unicode and locale services; not for the program.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/uni/unidef.h"

namespace uni_detail {

static_assert(sizeof(wchar_t) == 4, "wide characters are UCS-4 here");

constexpr wchar_t kReplacement = 0xFFFD;

inline bool IsHighSurrogate(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLowSurrogate(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The one code unit that stands for a character in UCS-2.
inline UniChar ToUcs2Unit(wchar_t c)
{
    const auto u = static_cast<unsigned long>(c);
    if (u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) return kReplacement;
    return static_cast<UniChar>(u);
}

// Reads a terminated UCS-2 string (UniChar or char16_t units) into
// characters: a surrogate pair gives the character it encodes, a lone
// surrogate U+FFFD. A null string reads as empty.
template <class Unit>
std::wstring DecodeUcs2(const Unit* s)
{
    std::wstring out;
    if (!s) return out;
    for (size_t i = 0; s[i] != 0; ++i) {
        const unsigned u = static_cast<unsigned>(s[i]);
        if (IsHighSurrogate(u) && IsLowSurrogate(static_cast<unsigned>(s[i + 1]))) {
            const unsigned low = static_cast<unsigned>(s[++i]);
            out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            out.push_back(kReplacement);
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    return out;
}

// A copy in memory from malloc, as UniFreeMem releases it; null when out of
// memory.
char* MallocCopy(const std::string& s);
UniChar* MallocUcs2Copy(const std::wstring& s);

// The live objects of one kind. A handle is the object's address, looked up
// here before it is used, so a null, released or foreign handle is refused
// instead of followed.
template <class Object>
class ObjectTable {
public:
    Object* Add(std::unique_ptr<Object> object)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Object* handle = object.get();
        live_.emplace(handle, std::move(object));
        return handle;
    }

    Object* Find(const void* handle)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(handle);
        return it == live_.end() ? nullptr : it->second.get();
    }

    bool Remove(const void* handle)
    {
        std::unique_ptr<Object> doomed;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(handle);
        if (it == live_.end()) return false;
        doomed = std::move(it->second);
        live_.erase(it);
        return true;
    }

private:
    std::mutex mutex_;
    std::unordered_map<const void*, std::unique_ptr<Object>> live_;
};

}  // namespace uni_detail
