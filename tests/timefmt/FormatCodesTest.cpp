// The conversions of a custom format that a clock would show as typed.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/RequireLocale.h"
#include "timefmt/FormatCodes.h"

namespace {

std::u16string Unknown(LocaleObject locale, const std::u16string& format)
{
    size_t start = 99, length = 99;
    if (!FindUnknownCode(locale, reinterpret_cast<const UniChar*>(format.c_str()), &start, &length)) return u"none";
    return format.substr(start, length);
}

std::string Narrow(const std::u16string& s)
{
    return std::string(s.begin(), s.end());
}

TEST(FormatCodes, TheFirstCodeTheFormatterDoesNotKnowIsFound)
{
    ASSERT_NO_FATAL_FAILURE(RequireLocale("de_DE.UTF-8"));
    struct Row {
        const char* group;
        std::u16string format, unknown;
    } rows[] = {
        {"known", u"%H:%M:%S", u"none"},
        {"known", u"%-I:%M %p", u"none"},
        {"known", u"%a %-d %b %Y", u"none"},
        {"known", u"%Ey %EY %Ex %OH %Om", u"none"},
        {"known", u"%_5d %^a %#Z %010Y", u"none"},
        {"known", u"100%% sure", u"none"},
        {"known", u"%s%n%t%z", u"none"},
        {"known", u"", u"none"},
        {"known", u"no codes at all", u"none"},
        {"unknown", u"%Q", u"%Q"},
        {"unknown", u"%H:%M %q", u"%q"},
        {"unknown", u"%-5Q and %K", u"%-5Q"},
        {"unknown", u"%%%Q", u"%Q"},
        {"unknown, padded or in capitals as typed", u"%05Q", u"%05Q"},
        {"unknown, padded or in capitals as typed", u"%^q", u"%^q"},
        {"modifier on the wrong letter", u"%Ed", u"%Ed"},
        {"modifier on the wrong letter", u"%Oa", u"%Oa"},
        {"at the end", u"%H:%M %", u"%"},
        {"at the end", u"%H %E", u"%E"},
    };
    for (const char* name : {"univ", "de_DE.UTF-8"}) {
        LocaleObject locale = nullptr;
        ASSERT_EQ(UniCreateLocaleObject(UNI_MBS_STRING_POINTER, name, &locale), ULS_SUCCESS) << name;
        for (const Row& r : rows)
            EXPECT_EQ(Narrow(Unknown(locale, r.format)), Narrow(r.unknown)) << name << ", " << r.group << ": \""
                                                                            << Narrow(r.format) << '"';
        UniFreeLocaleObject(locale);
    }
}

}  // namespace
