// Helpers for the Unicode and locale service tests.
#pragma once

#include <ctime>

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/uni/unidef.h"
#include "tests/support/RequireLocale.h"

namespace unitest {

// A terminated UCS-2 copy of a u"" text.
inline std::vector<UniChar> Ucs(const std::u16string& s)
{
    std::vector<UniChar> out(s.begin(), s.end());
    out.push_back(0);
    return out;
}

// A table row's name as a test name.
inline std::string RowName(const char* row)
{
    std::string name;
    for (const char* p = row; *p; ++p)
        name.push_back((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ? *p : '_');
    return name;
}

inline std::u16string Text(const UniChar* s)
{
    std::u16string out;
    for (; s && *s; ++s) out.push_back(static_cast<char16_t>(*s));
    return out;
}

// The locales these tests read. The test script generates them as root:
//   localedef -i de_DE -f UTF-8 de_DE.UTF-8
//   localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
//   localedef -i en_US -f UTF-8 en_US.UTF-8
//   localedef -i fr_FR -f UTF-8 fr_FR.UTF-8
//   localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
//   localedef -i th_TH -f UTF-8 th_TH.UTF-8
inline const std::vector<std::string>& RequiredLocales()
{
    static const std::vector<std::string> names{"de_DE.UTF-8", "de_DE.ISO-8859-1", "en_US.UTF-8",
                                                "fr_FR.UTF-8", "ja_JP.UTF-8",      "th_TH.UTF-8"};
    return names;
}

// Fails the test, never skips it, when a locale it reads is missing.
inline void RequireLocales()
{
    for (const std::string& name : RequiredLocales()) ASSERT_NO_FATAL_FAILURE(RequireLocale(name.c_str()));
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// Clears the locale variables for the life of the object and sets the
// given ones; restores everything afterwards.
class ScopedLocaleEnvironment {
public:
    explicit ScopedLocaleEnvironment(const Environment& settings = {})
    {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        for (const auto& [name, value] : settings) setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedLocaleEnvironment()
    {
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }
    ScopedLocaleEnvironment(const ScopedLocaleEnvironment&) = delete;
    ScopedLocaleEnvironment& operator=(const ScopedLocaleEnvironment&) = delete;

private:
    static constexpr const char* kVariables[] = {"LC_ALL",     "LC_CTYPE",    "LC_TIME",  "LC_NUMERIC",
                                                 "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES", "LANG",
                                                 "LANGUAGE",   "LOCPATH"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A locale object released at the end of the scope.
class ScopedLocale {
public:
    explicit ScopedLocale(const std::string& name)
    {
        result_ = UniCreateLocaleObject(UNI_MBS_STRING_POINTER, name.c_str(), &locale_);
    }
    ~ScopedLocale()
    {
        if (locale_) UniFreeLocaleObject(locale_);
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    LocaleObject get() const { return locale_; }
    int result() const { return result_; }

private:
    LocaleObject locale_ = nullptr;
    int result_ = -1;
};

// Thursday 4 July 2024, 13:05:09 UTC.
inline struct tm SampleTime()
{
    struct tm t {};
    t.tm_year = 124;
    t.tm_mon = 6;
    t.tm_mday = 4;
    t.tm_hour = 13;
    t.tm_min = 5;
    t.tm_sec = 9;
    t.tm_wday = 4;
    t.tm_yday = 185;
    t.tm_zone = "UTC";
    return t;
}

}  // namespace unitest
