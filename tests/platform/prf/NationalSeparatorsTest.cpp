// The time and date separators that PM_Default_National takes from a
// locale's formats: only real separators, else ":" and "/".
#include <gtest/gtest.h>

#include <string>

#include "platform/prf/NationalSeparators.h"

namespace {

struct SeparatorRow {
    const char* name;
    const wchar_t* format;
    const wchar_t* expected;
};

TEST(NationalSeparators, SeparatorIsTheSameTextOfPunctuationBetweenAllFields)
{
    const SeparatorRow timeRows[] = {
        // separators
        {"colon", L"%H:%M:%S", L":"},
        {"full stop", L"%H.%M.%S", L"."},
        {"12-hour with its suffix", L"%I:%M:%S %p", L":"},
        {"suffix first", L"%p %I:%M:%S", L":"},
        {"text around the fields does not count", L"kl. %H.%M %z", L"."},
        {"several characters", L"%H - %M - %S", L" - "},
        {"fullwidth colon", L"%H：%M：%S", L"："},
        {"escaped percent", L"%H%%%M%%%S", L"%"},
        {"flags and modifiers", L"%-H:%OM:%_S", L":"},
        // units or no separator: the colon
        {"japanese units", L"%H時%M分%S秒", L":"},
        {"korean units and spaces", L"%H시 %M분 %S초", L":"},
        {"the same letter everywhere", L"%Hh%Mh%S", L":"},
        {"letters and punctuation", L"%Hh.%Mh.%S", L":"},
        {"different punctuation", L"%H:%M.%S", L":"},
        {"nothing between", L"%H%M%S", L":"},
        {"another conversion between two fields", L"%H:%p:%M", L":"},
        {"one field only", L"%H Uhr", L":"},
        {"no field", L"%p", L":"},
        {"empty format", L"", L":"},
    };
    const SeparatorRow dateRows[] = {
        // separators
        {"slash", L"%m/%d/%Y", L"/"},
        {"full stop", L"%d.%m.%Y", L"."},
        {"hyphen", L"%Y-%m-%d", L"-"},
        {"full stop and space", L"%Y. %m. %d.", L". "},
        {"era year", L"%d/%m/%Ey", L"/"},
        {"month name", L"%d %B %Y", L" "},
        // units or no separator: the slash
        {"japanese units", L"%Y年%m月%d日", L"/"},
        {"korean units and spaces", L"%Y년 %m월 %d일", L"/"},
        {"different punctuation", L"%d. %b %Y", L"/"},
        {"weekday between two fields", L"%d %a %m", L"/"},
        {"one field only", L"%d", L"/"},
        {"empty format", L"", L"/"},
    };
    for (const SeparatorRow& row : timeRows)
        EXPECT_EQ(prf_detail::TimeSeparatorOf(row.format), std::wstring(row.expected)) << "time, " << row.name;
    for (const SeparatorRow& row : dateRows)
        EXPECT_EQ(prf_detail::DateSeparatorOf(row.format), std::wstring(row.expected)) << "date, " << row.name;
}

}  // namespace
