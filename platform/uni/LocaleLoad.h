// Loading glibc locales by the names the program passes; internal.
#pragma once

#include <locale.h>

#include <string>
#include <utility>
#include <vector>

namespace uni_detail {

// Owns one locale_t.
class LocaleHandle {
public:
    LocaleHandle() = default;
    explicit LocaleHandle(locale_t loc) : loc_(loc) {}
    ~LocaleHandle() { Reset(); }
    LocaleHandle(LocaleHandle&& other) noexcept : loc_(std::exchange(other.loc_, locale_t{})) {}
    LocaleHandle& operator=(LocaleHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            loc_ = std::exchange(other.loc_, locale_t{});
        }
        return *this;
    }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;

    locale_t get() const { return loc_; }
    locale_t release() { return std::exchange(loc_, locale_t{}); }
    explicit operator bool() const { return loc_ != locale_t{}; }

private:
    void Reset()
    {
        if (loc_) freelocale(loc_);
        loc_ = locale_t{};
    }
    locale_t loc_{};
};

// The names tried for a locale name: the name, then for a name without a
// code set the name with ".UTF-8" and ".utf8" before any "@modifier".
std::vector<std::string> CandidateLocaleNames(const std::string& name);

// True for a name that may be handed to newlocale: at most 255 printable
// ASCII characters without "/" (which would make it a file path).
bool IsAcceptableLocaleName(const std::string& name);

// The first candidate of `name` that loads for every category; empty when
// none does.
LocaleHandle LoadNamedLocale(const std::string& name);

// The locale setlocale(LC_ALL, "") would choose: from LC_ALL, LC_<category>
// and LANG per category. A category whose name cannot be loaded tries its
// candidates, then stays "C", so this always yields a locale unless memory
// runs out.
LocaleHandle LoadEnvironmentLocale();

// True when newlocale loads `name` as it is written.
bool LoadsAsWritten(const std::string& name);

}  // namespace uni_detail
